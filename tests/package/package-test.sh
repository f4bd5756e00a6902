#!/usr/bin/env bash
# Packs this build tree as scripts/package does, checks the package, and that
# cmake --install installs the same files. Then the same package with its man
# page left uncompressed, which the check and lintian must both refuse: a
# check that passes everything cannot go unnoticed.
#   package-test.sh BUILD_DIR VERSION
set -uo pipefail
build="$1"
version="$2"
check="$(cd "$(dirname "$0")/../.." && pwd)/packaging/check-deb.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

pack() {  # pack DIR [CPACK ARGUMENTS...]
  local dir="$1"
  shift
  if ! cpack --config "$build/CPackConfig.cmake" -B "$dir" "$@" >"$dir.log" 2>&1; then
    cat "$dir.log"
    echo "cpack failed"
    exit 1
  fi
  echo "$dir/vokatel_${version}_$(dpkg --print-architecture).deb"
}

deb="$(pack "$work/good")" || { echo "$deb"; exit 1; }
"$check" "$deb" "$version"
status=$?
[ "$status" -eq 0 ] || exit "$status"

# cmake --install puts the same files in place as the package.
DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >/dev/null
diff <(cd "$work/installed" && find . ! -type d | sort) \
  <(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sort) >"$work/diff" ||
  { cat "$work/diff"; echo "cmake --install and the package differ (< installed, > packaged)"; exit 1; }

# The same files with the man page uncompressed, packed as dpkg-deb packs.
dpkg-deb -R "$deb" "$work/bad"
gunzip "$work/bad/usr/share/man/man1/vokatel.1.gz"
(cd "$work/bad" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$work/bad" "$work/bad.deb" >/dev/null
if out="$("$check" "$work/bad.deb" "$version" 2>&1)"; then
  echo "$out"
  echo "the check passed a package whose man page is not compressed"
  exit 1
fi
for said in "files that should not be shipped: /usr/share/man/man1/vokatel.1" \
  "E: vokatel: uncompressed-manual-page"; do
  grep -qF "$said" <<<"$out" || { echo "$out"; echo "the check did not say: $said"; exit 1; }
done
echo "a package with an uncompressed man page is refused, as it should be"
