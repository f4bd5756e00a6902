#!/usr/bin/env bash
# Checks a built vokatel .deb: its metadata, its file list against the shipped
# files, and what Debian's own tools say of it (lintian, desktop-file-validate,
# appstreamcli, man). Exit 0 when all is well, 1 with the faults, 77 when a
# tool it needs is missing (scripts/setup installs them).
#   check-deb.sh PACKAGE.deb VERSION
set -uo pipefail
deb="$1"
version="$2"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
appstream_id=invalid.vokatel.Vokatel

missing=()
for tool in dpkg-deb dpkg-parsechangelog lintian desktop-file-validate appstreamcli man readelf; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: not installed: ${missing[*]} (scripts/setup installs them)"
  exit 77
fi

faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# --- metadata ---
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vokatel ] || fault "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fault "Version is '$(field Version)', not $version"
[ "$(field Section)" = comm ] || fault "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fault "Maintainer '$(field Maintainer)' is not 'Name <address>'"
depends="$(field Depends)"
# Found by dpkg-shlibdeps from the binary's libraries, never written by hand.
for lib in libc6 libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6serialport6; do
  [[ ", $depends," == *", $lib ("* ]] || fault "Depends lacks $lib: $depends"
done
[[ ", $(field Recommends)," == *", xdg-utils,"* ]] || fault "Recommends lacks xdg-utils"
description="$(field Description)"
[ "$(printf '%s\n' "$description" | wc -l)" -ge 3 ] || fault "Description has no long text"

# --- contents ---
dpkg-deb -c "$deb" >"$work/list"
awk '{print $2}' "$work/list" | sort -u | grep -vx 'root/root' && fault "files not owned by root"
paths="$(awk '{print $NF}' "$work/list" | sed 's|^\./|/|' | grep -v '/$')"
want=(
  /usr/bin/vokatel
  /usr/share/applications/vokatel.desktop
  /usr/share/icons/hicolor/scalable/apps/vokatel.svg
  "/usr/share/metainfo/$appstream_id.metainfo.xml"
  /usr/share/man/man1/vokatel.1.gz
  /usr/share/doc/vokatel/changelog.gz
  /usr/share/doc/vokatel/copyright
  /usr/lib/vokatel/vokatel-print.so
  /usr/lib/vokatel/vokatel-serial.so
  /usr/lib/vokatel/vokatel-secrets.so
)
for f in "$root"/data/*; do want+=("/usr/share/vokari/$(basename "$f")"); done
for p in "${want[@]}"; do
  grep -qxF "$p" <<<"$paths" || fault "missing $p"
done
# Nothing else: no test programs, nothing outside /usr.
extra="$(grep -vxF -f <(printf '%s\n' "${want[@]}") <<<"$paths")"
[ -z "$extra" ] || fault "files that should not be shipped: $extra"

dpkg-deb -x "$deb" "$work/tree"
tree="$work/tree"
readelf -S "$tree/usr/bin/vokatel" | grep -q '\.symtab' && fault "/usr/bin/vokatel is not stripped"
for gz in usr/share/man/man1/vokatel.1.gz usr/share/doc/vokatel/changelog.gz; do
  gzip -t "$tree/$gz" 2>/dev/null || fault "$gz is not gzip"
done

# --- one version everywhere ---
zcat "$tree/usr/share/doc/vokatel/changelog.gz" >"$work/changelog" 2>/dev/null
changelog_version="$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)"
[ "$changelog_version" = "$version" ] || fault "changelog's newest entry is '$changelog_version', not $version"
metainfo="$tree/usr/share/metainfo/$appstream_id.metainfo.xml"
release="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
[ "$release" = "$version" ] || fault "metainfo's newest release is '$release', not $version"
zcat "$tree/usr/share/man/man1/vokatel.1.gz" 2>/dev/null | head -n 1 | grep -qF "\"Vokatel $version\"" ||
  fault "man page header does not name version $version"

# --- desktop entry, icon, AppStream ---
desktop="$tree/usr/share/applications/vokatel.desktop"
out="$(desktop-file-validate "$desktop" 2>&1)" || fault "desktop-file-validate: $out"
[ -z "$out" ] || fault "desktop-file-validate: $out"
grep -qx 'Exec=vokatel %u' "$desktop" || fault "desktop entry does not pass the link: $(grep '^Exec=' "$desktop")"
mimetypes="$(grep '^MimeType=' "$desktop")"
for scheme in tel callto; do
  [[ "$mimetypes" == *"x-scheme-handler/$scheme;"* ]] || fault "desktop entry does not take $scheme: links"
done
icon="$(sed -n 's/^Icon=//p' "$desktop")"
[ -f "$tree/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fault "no icon named '$icon'"
grep -q '<launchable type="desktop-id">vokatel.desktop</launchable>' "$metainfo" ||
  fault "metainfo does not launch vokatel.desktop"
appstreamcli validate --no-net "$metainfo" >"$work/as" 2>&1 || fault "appstreamcli validate: $(cat "$work/as")"
appstreamcli validate-tree --no-net "$tree" >"$work/as" 2>&1 || fault "appstreamcli validate-tree: $(cat "$work/as")"

# --- man page ---
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tree/usr/share/man/man1/vokatel.1.gz" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fault "man page: $warnings"

# --- lintian: no error; the rest is shown ---
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' >"$work/lintian"
cat "$work/lintian"
grep -q '^E: ' "$work/lintian" && fault "lintian reports errors"

if [ "$faults" -gt 0 ]; then
  echo "$faults faults in $deb"
  exit 1
fi
echo "$deb: contents and metadata as they should be"
