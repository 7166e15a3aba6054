#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix, a headless session of the
# installed binary that reaches the main menu, the desktop file and metainfo validated, the
# .deb built, listed and checked by lintian. A validator that is not installed is skipped
# with a line saying so (scripts/setup installs them all).
#   tests/packaging/check.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
fail() { echo "packaging: FAILED: $*"; exit 1; }

# A staging root, as a package build does: /etc/tailwaggers lands inside it, not on this machine.
prefix="$tmp/root/usr"
DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }
[ -e "$tmp/root/etc/tailwaggers/parents.json" ] || fail "not installed: /etc/tailwaggers/parents.json"
app=org.tailwaggers.TailWaggers
for f in games/tailwaggers share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/icons/hicolor/48x48/apps/$app.png share/icons/hicolor/256x256/apps/$app.png \
         share/tailwaggers/assets/deploy.json share/man/man6/tailwaggers.6.gz \
         share/doc/tailwaggers/copyright share/doc/tailwaggers/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done

# The installed binary with the installed assets only, strict: every asset it needs is there.
printf 'wait 5\nquit\n' >"$tmp/menu.script"
for extra in "" "--assets $prefix/share/tailwaggers/assets"; do
  # shellcheck disable=SC2086
  "$prefix/games/tailwaggers" --headless --strict-assets $extra --script "$tmp/menu.script" \
      --trace "$tmp/trace.jsonl" --data-dir "$tmp/data" 2>"$tmp/run.log" || { cat "$tmp/run.log"; fail "session"; }
  grep -q '"name":"MainMenu"' "$tmp/trace.jsonl" || fail "the installed game never reached the main menu"
done
"$prefix/games/tailwaggers" --version | grep -q '^tailwaggers [0-9]' || fail "--version"
echo "packaging: installed game reaches the main menu"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop file"
  echo "packaging: desktop file valid"
else echo "packaging: SKIPPED desktop-file-validate (not installed)"; fi

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >"$tmp/as.log" 2>&1 ||
      { cat "$tmp/as.log"; fail "metainfo"; }
  echo "packaging: metainfo valid"
else echo "packaging: SKIPPED appstreamcli (not installed)"; fi

if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >"$tmp/cpack.log" 2>&1) ||
      { cat "$tmp/cpack.log"; fail "cpack"; }
  deb="$(ls "$tmp"/deb/tailwaggers_*.deb)"
  dpkg-deb -c "$deb" >"$tmp/contents.txt"
  for f in ./usr/games/tailwaggers ./usr/share/applications/$app.desktop ./usr/share/tailwaggers/assets/deploy.json \
           ./etc/tailwaggers/parents.json; do
    grep -q " $f\$" "$tmp/contents.txt" || fail "$f missing from the package"
  done
  # A reinstall keeps a parent's edits to the machine's settings: dpkg knows the file as a conffile.
  dpkg-deb -e "$deb" "$tmp/control"
  grep -qx /etc/tailwaggers/parents.json "$tmp/control/conffiles" || fail "parents.json is not a conffile"
  echo "packaging: /etc/tailwaggers/parents.json is a conffile"
  echo "packaging: $(basename "$deb"), $(wc -l <"$tmp/contents.txt") entries"
  if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" 2>&1 | grep -v 'root privileges' || true
    lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"
    echo "packaging: lintian clean of errors"
  else echo "packaging: SKIPPED lintian (not installed)"; fi
else echo "packaging: SKIPPED the .deb (dpkg-dev not installed)"; fi
