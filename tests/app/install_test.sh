#!/usr/bin/env bash
# The game installed as a user installs it: `cmake --install` into a scratch
# prefix (no root needed), the installed kerbside run from another folder
# without --content, the desktop entry validated, the icons at every size;
# then `cpack` builds the .deb, whose files and dependencies are read back
# with dpkg-deb. A tool that is not there skips its part, saying so.
#   install_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
  echo "FAILED: $*"
  failed=1
}

skip() { echo "skipped: $*"; }

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "cmake --install into $prefix"
  exit 1
fi

# From a folder with no content/ in it, with saves in the user's data folder.
mkdir -p "$work/elsewhere" "$work/data"
if ! (cd "$work/elsewhere" && XDG_DATA_HOME="$work/data" timeout 300 "$prefix/bin/kerbside" run --scene freeride \
      --frames 60 >"$work/run.log" 2>&1); then
  cat "$work/run.log"
  fail "the installed kerbside runs free ride from another folder"
fi
[ -f "$work/data/kerbside/prefs.db" ] || fail "the installed kerbside saves into \$XDG_DATA_HOME/kerbside/prefs.db"
[ -e "$work/elsewhere/content" ] && fail "the run made a content/ folder where it was started"
[ -f "$prefix/share/kerbside/game.json" ] || fail "the content is in share/kerbside"
[ -f "$prefix/share/kerbside/audio/horn.wav" ] || fail "the sounds are in share/kerbside/audio"

desktop=$prefix/share/applications/kerbside.desktop
[ -f "$desktop" ] || fail "the desktop entry is in share/applications"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
else
  skip "desktop-file-validate is not installed (Debian's desktop-file-utils)"
fi
for side in 16 22 24 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${side}x${side}/apps/kerbside.png" ] || fail "the ${side}x${side} icon is installed"
done

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  skip "dpkg-deb or dpkg-shlibdeps is not installed (Debian's dpkg-dev): no package built"
  exit $failed
fi
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack builds the package"
  exit 1
fi
deb=$(ls "$work"/package/kerbside_*.deb 2>/dev/null | head -1)
if [ -z "$deb" ]; then
  fail "cpack made a kerbside_*.deb"
  exit 1
fi
dpkg-deb -c "$deb" >"$work/files"
for file in ./usr/bin/kerbside ./usr/share/kerbside/game.json ./usr/share/kerbside/scenes/freeride.json \
            ./usr/share/applications/kerbside.desktop ./usr/share/icons/hicolor/48x48/apps/kerbside.png \
            ./usr/share/icons/hicolor/256x256/apps/kerbside.png; do
  grep -q " $file\$" "$work/files" || fail "the package holds $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 fonts-dejavu-core libsqlite3-0 libcurl4; do
  case ", $depends," in
    *", $package"[\ ,]*) ;;
    *) fail "the package depends on $package (Depends: $depends)" ;;
  esac
done
dpkg-deb -I "$deb" | grep -q "Package: kerbside" || fail "dpkg-deb -I names the package kerbside"
[ $failed = 0 ] && echo "installed, ran and packaged: $(basename "$deb")"
exit $failed
