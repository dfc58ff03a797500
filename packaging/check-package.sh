#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what an installation would get: the
# desktop entry and the metainfo validate, the manual page renders without a warning and names
# every option of --help, the package holds the program, entry, icons, metainfo, manual and the
# Flash player's files but not the benchmark's build, and the program unpacked from it runs and
# carries no benchmark interface.
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
app_id=io.heronfarm.HeronFarm
fail() { echo "check-package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/heronfarm_*.deb)
echo "package: $(basename "$deb")"

dpkg-deb --contents "$deb" > "$scratch/contents"
for path in ./usr/bin/heronfarm \
    "./usr/share/applications/$app_id.desktop" \
    "./usr/share/metainfo/$app_id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "./usr/share/icons/hicolor/16x16/apps/$app_id.png" \
    "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    "./usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    ./usr/share/man/man1/heronfarm.1; do
    grep -q " $path\$" "$scratch/contents" || fail "the package lacks $path"
done
# The Flash player: ruffle.js, its code chunks, its WebAssembly (gzip-compressed) and licences.
ruffle=./usr/share/heronfarm/ruffle
for path in "$ruffle/ruffle.js" "$ruffle/LICENSE_MIT" "$ruffle/LICENSE_APACHE"; do
    grep -q " $path\$" "$scratch/contents" || fail "the package lacks $path"
done
grep -q " $ruffle/core\.ruffle\.[0-9a-f]*\.js\$" "$scratch/contents" ||
    fail "the package lacks the Flash player's code chunks"
grep -q " $ruffle/[0-9a-f]*\.wasm\.gz\$" "$scratch/contents" ||
    fail "the package lacks the Flash player's WebAssembly"
# The benchmark's build of the program (bench/heronfarm-bench) stays in the build folder.
! grep -q heronfarm-bench "$scratch/contents" || fail "the package holds the benchmark's program"
programs=$(grep -o ' \./usr/bin/.\+$' "$scratch/contents" | tr -d ' ')
[ "$programs" = ./usr/bin/heronfarm ] || fail "the package installs other programs: $programs"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6webenginecore6 libqt6widgets6 libasound2 libqt6webenginecore6-bin fonts-noto-cjk; do
    grep -q "$needed" <<< "$depends" || fail "Depends lacks $needed: $depends"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" > "$scratch/appstream.log" ||
    { cat "$scratch/appstream.log" >&2; fail "the metainfo does not validate"; }

man_page=$root/usr/share/man/man1/heronfarm.1
[ -z "$(groff -k -man -Tutf8 -ww -z "$man_page" 2>&1)" ] || fail "the manual page renders with warnings"
program=$root/usr/bin/heronfarm
help=$(QT_QPA_PLATFORM=offscreen "$program" --help)
rendered=$(groff -k -man -Tascii -P-cbou "$man_page" 2> /dev/null)
for option in $(grep -o -- '--[a-z-]*' <<< "$help" | sort -u); do
    grep -q -- "$option" <<< "$rendered" || fail "the manual page does not describe $option"
done

# The measurement hooks take commands on standard input: only the benchmark's build has them. The
# option names are QStringLiterals, stored in UTF-16.
texts=$(strings -a "$program"; strings -a -el "$program")
for text in bench-report MeasurementHooks watch-movie; do
    ! grep -qF "$text" <<< "$texts" || fail "the installed program holds the benchmark's $text"
done

version=$(QT_QPA_PLATFORM=offscreen "$program" --version)
grep -q "$(dpkg-deb --field "$deb" Version)" <<< "$version" ||
    fail "the unpacked program says '$version'"
echo "installed program: $version"
