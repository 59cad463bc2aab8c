#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a temporary folder (never
# installs it) and checks what a user's system would get: files, control fields, and the
# verdicts of desktop-file-validate and appstreamcli on the installed files.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=${1:?build folder}
source=${2:?source folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
debs=("$work"/out/velkor_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    ls -l "$work/out"
    echo "FAIL: expected one velkor_*.deb"
    exit 1
fi
deb=${debs[0]}
root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

# --- file list: path : what `file` must say about it ---
expected=(
    "usr/bin/velkor:ELF 64-bit LSB pie executable"
    "usr/libexec/velkor/velkor-exec-gate:ELF 64-bit LSB pie executable"
    "usr/share/applications/velkor.desktop:text"
    "usr/share/icons/hicolor/16x16/apps/velkor.png:PNG image data, 16 x 16"
    "usr/share/icons/hicolor/32x32/apps/velkor.png:PNG image data, 32 x 32"
    "usr/share/icons/hicolor/48x48/apps/velkor.png:PNG image data, 48 x 48"
    "usr/share/icons/hicolor/64x64/apps/velkor.png:PNG image data, 64 x 64"
    "usr/share/icons/hicolor/128x128/apps/velkor.png:PNG image data, 128 x 128"
    "usr/share/icons/hicolor/256x256/apps/velkor.png:PNG image data, 256 x 256"
    "usr/share/icons/hicolor/scalable/apps/velkor.svg:SVG Scalable Vector Graphics image"
    "usr/share/metainfo/example.velkor.Velkor.metainfo.xml:XML"
    "usr/share/doc/velkor/guide.md:text"
    "usr/share/doc/velkor/copyright:text"
)
for entry in "${expected[@]}"; do
    path=${entry%%:*}
    kind=${entry#*:}
    if [ ! -f "$root/$path" ]; then
        fail "missing $path"
    elif ! file -b "$root/$path" | grep -qF "$kind"; then
        fail "$path is '$(file -b "$root/$path")', expected '$kind'"
    fi
done
for program in usr/bin/velkor usr/libexec/velkor/velkor-exec-gate; do
    [ -x "$root/$program" ] || fail "$program is not executable"
    if file -b "$root/$program" | grep -q "not stripped"; then
        fail "$program is not stripped"
    fi
done
# The packed (stripped) program finds its libraries and runs: offscreen, it keeps running
# until asked to quit, and then saves its settings.
missing_libs=$(ldd "$root/usr/bin/velkor" 2>&1 | grep 'not found')
[ -z "$missing_libs" ] || fail "libraries not found: $missing_libs"
mkdir -m 700 "$work/runtime" "$work/config"
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
    timeout 3 "$root/usr/bin/velkor" >"$work/run.log" 2>&1)
status=$?
[ "$status" -eq 124 ] || fail "the packed program ended by itself with status $status: $(cat "$work/run.log")"
[ -s "$work/config/Velkor.ini" ] || fail "the packed program saved no settings when asked to quit"

# Everything goes under /usr, nothing under /usr/local or a build path.
stray=$(cd "$root" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*' \
    ! -path './usr/libexec/velkor/*')
[ -z "$stray" ] || fail "files outside usr/bin, usr/libexec/velkor and usr/share: $stray"

# Every picture the guide shows is in the package next to it.
guide="$root/usr/share/doc/velkor/guide.md"
if [ -f "$guide" ]; then
    pictures=$(grep -o '](pictures/[^)]*)' "$guide" | sed 's/^](//; s/)$//' | sort -u)
    [ -n "$pictures" ] || fail "the guide shows no pictures"
    for picture in $pictures; do
        [ -f "$root/usr/share/doc/velkor/$picture" ] || fail "the guide's $picture is not installed"
    done
fi

# --- menu entry ---
desktop="$root/usr/share/applications/velkor.desktop"
if [ -f "$desktop" ]; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate says: $out"
    # KWin grants its window management protocol to the program Exec names by its path.
    for line in "Type=Application" "Name=Program Velkor" "Exec=/usr/bin/velkor" "Icon=velkor" \
        "Categories=Utility;" "Terminal=false" \
        "X-KDE-Wayland-Interfaces=org_kde_plasma_window_management"; do
        grep -qxF "$line" "$desktop" || fail "velkor.desktop lacks '$line'"
    done
    for key in Comment Keywords; do
        grep -qE "^$key=.+" "$desktop" || fail "velkor.desktop has no $key"
    done
    # German, merged in from packaging/po; desktop-file-validate above has checked it too.
    for line in "Name[de]=Programm Velkor" "GenericName[de]=Starter für Programmgruppen" \
        "Comment[de]=Programmgruppen mit einem Klick oder zu einer festen Uhrzeit starten" \
        "Keywords[de]=Starter;Gruppe;Programme;starten;Wecker;Zeitschaltuhr;Zeitplan;Autostart;"; do
        grep -qxF "$line" "$desktop" || fail "velkor.desktop lacks the German '$line'"
    done
fi

# --- AppStream metainfo ---
metainfo="$root/usr/share/metainfo/example.velkor.Velkor.metainfo.xml"
if [ -f "$metainfo" ]; then
    out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
        fail "appstreamcli validate: $out"
    grep -qF '<launchable type="desktop-id">velkor.desktop</launchable>' "$metainfo" ||
        fail "the metainfo does not launch velkor.desktop"
    grep -qF '<screenshot type="default">' "$metainfo" || fail "the metainfo has no screenshot"
    grep -qF '<p>' "$metainfo" || fail "the metainfo has no description"
    # German, merged in from packaging/po and validated above with the rest.
    grep -qF '<summary xml:lang="de">Programmgruppen mit einem Klick' "$metainfo" ||
        fail "the metainfo has no German summary"
    [ "$(grep -c '<p xml:lang="de">' "$metainfo")" -eq "$(grep -c '<p>' "$metainfo")" ] ||
        fail "the metainfo's description is not German in every paragraph"
fi
out=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1) ||
    fail "appstreamcli validate-tree: $out"

    grep -qxF '  <project_license>MIT</project_license>' "$metainfo" ||
        fail "the metainfo does not give the MIT licence"

# --- licence ---
# The LICENSE file holds the MIT text for "The Velkor developers"; the package's copyright
# file reads as Debian's machine-readable format (strictly, with python3-debian), gives the
# same licence with the same text to the program and to our own pictures and sound, and
# names the Tango pictures as public domain.
license_file="$source/LICENSE"
[ "$(head -n 1 "$license_file")" = "MIT License" ] || fail "LICENSE does not begin with 'MIT License'"
grep -qxE 'Copyright \(c\) [0-9]{4}(-[0-9]{4})? The Velkor developers' "$license_file" ||
    fail "LICENSE is not held by The Velkor developers"
copyright="$root/usr/share/doc/velkor/copyright"
if [ -f "$copyright" ]; then
    out=$(/usr/bin/python3 - "$copyright" "$license_file" 2>&1 <<'PYTHON'
import sys
from debian.copyright import Copyright

with open(sys.argv[1], encoding="utf-8") as f:
    c = Copyright(f, strict=True)
with open(sys.argv[2], encoding="utf-8") as f:
    mit_text = f.read().split("\n\n", 2)[2].split()
problems = []
def expect(path, licence, holder):
    p = c.find_files_paragraph(path)
    if p is None or p.license.synopsis != licence or holder not in p.copyright:
        problems.append(f"{path}: not {licence} by {holder}")
expect("app/main.cpp", "MIT", "The Velkor developers")
for ours in ("res/pictures/velkor-logo.svg", "res/LAUNCHSOUND.wav", "docs/pictures/main-window.png"):
    expect(ours, "MIT", "The Velkor developers")
expect("usr/share/icons/Tango/32x32/apps/internet-web-browser.png", "public-domain", "Tango")
licences = {p.license.synopsis: p.license.text.split() for p in c.all_license_paragraphs()}
if licences.get("MIT") != mit_text:
    problems.append("the MIT text differs from LICENSE")
if not licences.get("public-domain"):
    problems.append("no public-domain licence text")
print("\n".join(problems))
PYTHON
    ) || fail "the copyright file does not parse: $out"
    [ -z "$out" ] || fail "copyright: $out"
fi
grep -qE '^.*MIT licence.*The Velkor developers' "$source/README.md" ||
    fail "the README has no licence line"

# --- control fields ---
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velkor ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
version=$(field Version)
[ -n "$version" ] || fail "no Version"
# Upstream version, Debian revision, and the release it was built for (see packaging/).
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [ -n "$release" ]; then
    [[ "$version" == *-1~deb${release}u1 ]] || fail "Version $version is not of Debian $release"
fi
if [ -f "$metainfo" ]; then
    grep -qF "<release version=\"${version%%-*}\"" "$metainfo" ||
        fail "the metainfo has no release ${version%%-*}"
fi
field Maintainer | grep -qE '^.+ <[^ >]+@[^ >]+>$' || fail "Maintainer is '$(field Maintainer)'"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 2 ] ||
    fail "Description has no long description: '$description'"
depends=$(field Depends)
# xdg-utils and the SVG plugins are ours; the libraries come from dpkg-shlibdeps reading
# the binary. Debian 13 renamed some libraries for its 64-bit time_t (libqt6core6t64).
for dep in xdg-utils libqt6svg6 libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libstdc++6; do
    printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF -e "$dep" -e "${dep}t64" ||
        fail "Depends lacks $dep: $depends"
done
# Qt's own German and other texts, on every release (the name is the same on 12 and 13).
printf '%s\n' "$(field Recommends)" | tr ',' '\n' | sed 's/^ *//; s/ .*//' |
    grep -qxF qt6-translations-l10n || fail "Recommends lacks qt6-translations-l10n: $(field Recommends)"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed for $(basename "$deb")"
    exit 1
fi
echo "ok: $(basename "$deb") ($(cd "$root" && find . -type f | wc -l) files)"
