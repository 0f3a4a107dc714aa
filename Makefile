# The two commands a new user needs: `make play` and `make test`.
# Every target first installs the Debian packages that are missing.

PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libsqlite3-dev libssl-dev nlohmann-json3-dev libcurl4-openssl-dev \
            libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev libgl-dev libgl1-mesa-dri \
            fonts-dejavu-core xvfb xauth
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)

.PHONY: deps build build-all debug test test-asan test-tsan bench play clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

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

bench: build-all
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

play: build
	@./app/play.sh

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
