# The two commands a new user needs: `make play` and `make test`.
# Every target first installs the Debian packages that are missing (deps).

PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libsqlite3-dev libssl-dev nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev zlib1g-dev \
            libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev libgl-dev libgl1-mesa-dri \
            fonts-dejavu-core xvfb xauth xdotool matchbox-window-manager desktop-file-utils dpkg-dev \
            python3-pil fonts-material-design-icons-iconfont
JOBS ?= $(shell nproc)
# The sudo that deps tries (tests/app/make_deps_test.sh puts stand-ins here).
SUDO ?= sudo

.PHONY: deps build build-all debug test test-asan test-tsan test-libcxx bench play clean install package art

# Installs the missing packages as root, or through sudo when it needs no
# password; otherwise it prints the command to run and stops. SKIP_DEPS=1
# builds with what is installed.
deps:
ifeq ($(SKIP_DEPS),1)
	@echo "SKIP_DEPS=1: not looking for missing packages"
else
	@if ! command -v dpkg-query >/dev/null; then \
	  echo "make deps: no dpkg-query here (not Debian?): install the equivalents of" $(PACKAGES) "and run make again with SKIP_DEPS=1" >&2; \
	  exit 1; \
	fi; \
	missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	missing=$$(echo $$missing); \
	[ -n "$$missing" ] || exit 0; \
	if [ "$$(id -u)" = 0 ]; then as_root="env DEBIAN_FRONTEND=noninteractive"; \
	elif command -v $(SUDO) >/dev/null && $(SUDO) -n true 2>/dev/null; then as_root="$(SUDO) DEBIAN_FRONTEND=noninteractive"; \
	else \
	  echo "make deps: these Debian packages are missing: $$missing" >&2; \
	  if command -v $(SUDO) >/dev/null; then \
	    echo "make deps: installing them needs root; run this (sudo asks for your password), then make again:" >&2; \
	    echo "    sudo apt-get install -y --no-install-recommends $$missing" >&2; \
	  else \
	    echo "make deps: installing them needs root; run this as root, then make again:" >&2; \
	    echo "    apt-get install -y --no-install-recommends $$missing" >&2; \
	  fi; \
	  echo "make deps: or build with what is installed: make SKIP_DEPS=1 ..." >&2; \
	  exit 1; \
	fi; \
	echo "installing: $$missing"; \
	$$as_root apt-get update -qq && \
	$$as_root apt-get install -y -qq --no-install-recommends $$missing
endif

# The release runner at build/release/kerbside.
build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target kerbside

# Everything: the runner, the tests and the benchmarks.
build-all: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

test: build-all
	ctest --preset release -j $(JOBS)

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# clang with its own standard library, libc++ (its packages are installed
# only for this target): code that works only by luck under one standard
# library fails here. GoogleTest is built from Debian's sources for it; the
# benchmarks are not built.
LIBCXX_PACKAGES := clang-14 libc++-dev libc++abi-dev googletest

test-libcxx: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(LIBCXX_PACKAGES)"
	cmake --preset libcxx >/dev/null
	cmake --build --preset libcxx -j $(JOBS)
	ctest --preset libcxx -j $(JOBS)

# Bullet is a baseline for the benchmarks alone: installed for bench and
# bench-report, never for build or play.
BENCH_PACKAGES := libbullet-dev

bench-deps: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"

bench: bench-deps build-all
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

play: build
	@./app/play.sh

# Every picture of content/sprites and content/textures drawn again from
# tools/art (Debian's Python with python3-pil); `make test` checks them.
art: deps
	/usr/bin/python3 tools/art/make_art.py

# The program, its content, the desktop entry and the icons under PREFIX
# (PREFIX=$$HOME/.local needs no root).
PREFIX ?= /usr/local
install: build
	cmake --install build/release --prefix "$(PREFIX)"

# A .deb of the same in build/package/ (CPack), for apt-get install ./FILE.
package: build
	cpack --config build/release/CPackConfig.cmake -B build/package

# Fuzzing: each target in fuzz/ runs for FUZZ_SECONDS, built with clang 14
# (installed only when fuzzing is asked for). New inputs go to
# build/fuzz/corpus/NAME, reproducers of faults to fuzz/crashes/NAME, which
# `make test` replays.
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
FUZZ_TARGETS := scene scenario prefs
FUZZ_SECONDS ?= 60

.PHONY: fuzz

fuzz: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@failed=; for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t fuzz/crashes/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=fuzz/crashes/$$t/ build/fuzz/corpus/$$t fuzz/corpus/$$t || failed="$$failed $$t"; \
	done; \
	if [ -n "$$failed" ]; then echo "faults found by:$$failed (reproducers in fuzz/crashes/)"; exit 1; fi

clean:
	rm -rf build

# The browser build: build/web/ (index.html, .js, .wasm and the content as
# a preloaded .data file), with Debian's emscripten. The C libraries it needs
# are built once from Debian's source packages into ~/.cache/kerbside/web
# (tools/web/third_party.sh), so a second `make web` compiles only the game.
WEB_PACKAGES := emscripten dpkg-dev tcl make gcc cmake ninja-build fonts-dejavu-core nlohmann-json3-dev
SERVE_WEB_PACKAGES := python3 openssl
TEST_WEB_PACKAGES := chromium python3 python3-websocket
# Emscripten's own tools find their node modules in Debian's tree.
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: web serve-web test-web

web:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"
	@prefix="$$(tools/web/third_party.sh)" && \
	  $(WEB_ENV) cmake --preset web -DKB_WEB_PREFIX="$$prefix" >/dev/null && \
	  $(WEB_ENV) cmake --build --preset web -j $(JOBS)
	@du -ch build/web/index.wasm build/web/index.data build/web/index.js | tail -1 | sed 's/total/to download: build\/web/'

# Serves build/web/ over HTTPS on every address (a certificate made here) and
# over HTTP on localhost, and prints the addresses for a phone on the network.
serve-web: web
	@$(MAKE) --no-print-directory deps PACKAGES="$(SERVE_WEB_PACKAGES)"
	/usr/bin/python3 tools/web/serve.py

# The page played in headless chromium (WebGL through SwiftShader), with the
# download, first-frame and frame-rate budgets.
test-web: web
	@$(MAKE) --no-print-directory deps PACKAGES="$(TEST_WEB_PACKAGES)"
	/usr/bin/python3 tools/web/test_web.py $(if $(WEB_SCREENSHOTS),--screenshots $(WEB_SCREENSHOTS))

# Every release benchmark run three times with repetitions, and
# bench/REPORT.md written from them: each measure's spread over the runs with
# its baseline, ratio and goal, and the machine, date and commit; only from a
# committed tree (tools/bench_report/bench_report.py).
.PHONY: bench-report bench-deps

bench-report: bench-deps build-all
	python3 tools/bench_report/bench_report.py --build build/release --out bench/REPORT.md
