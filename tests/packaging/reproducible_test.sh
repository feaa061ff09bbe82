#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Two builds of the same sources, in folders of different names and lengths, one after the other,
# the second from files of another time, in another time zone and under another umask (002, with
# its sources group-writable as a checkout under it leaves them), give the same program and the
# same Debian package, byte for byte. Neither names the folders it was built in, every time stamp
# in the package is the last commit's time, and every mode in it is the package's own: 0755 for
# folders and the program, 0644 for every other file. Where they differ, diffoscope says how.
#
# Only the game and the package are built, twice, from scratch and without a compiler cache, which
# could hand the second build the first one's objects.
#
# usage: reproducible_test.sh SOURCE_DIR BUILD_TYPE
set -euo pipefail
source_dir=$1
build_type=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/sorimba-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL $1"; exit 1; }

if ! git_dir=$(git -C "$source_dir" rev-parse --absolute-git-dir 2>/dev/null); then
  echo "not a git checkout: nothing to take the time stamps from"
  exit 77
fi
epoch=$(git -C "$source_dir" log -1 --format=%ct)
home=https://example.org/sorimba

# The working tree as it stands: tracked files and new ones not ignored.
copy_sources() {
  mkdir -p "$1"
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 cp --parents --no-dereference -t "$1" 2>/dev/null || true)
  [ -f "$1/CMakeLists.txt" ] || fail "copying the sources to $1"
}

build() {  # folder umask
  local dir=$1 mask=$2 start
  start=$(date +%s)
  # No SOURCE_DATE_EPOCH: the build takes it from the last commit, which git finds through
  # GIT_DIR since the copy has no repository of its own.
  env -u SOURCE_DATE_EPOCH -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
      -u CMAKE_BUILD_PARALLEL_LEVEL GIT_DIR="$git_dir" bash -c '
    set -e
    umask "$4"
    cmake -S "$1/src" -B "$1/build" -DCMAKE_BUILD_TYPE="$2" -DSORIMBA_HOMEPAGE="$3" \
          -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$1/configure.log" 2>&1
    cmake --build "$1/build" -j 2 --target sorimba sorimba-record \
        sorimba_package_documents >"$1/build.log" 2>&1
    cd "$1/build" && cpack -G DEB -B "$1/package" >"$1/cpack.log" 2>&1' _ "$dir" "$build_type" "$home" "$mask" ||
    { tail -n 30 "$dir"/*.log; fail "building in $dir"; }
  echo "built $dir under umask $mask in $(( $(date +%s) - start )) s"
}

first=$work/a
second=$work/second-build-in-a-longer-folder
copy_sources "$first/src"
build "$first" 022
# The second copy is made after the first build, its files dated a day later still.
copy_sources "$second/src"
find "$second/src" -exec touch -h -d '+1 day' {} +
chmod -R g+w "$second/src"
TZ=Asia/Tokyo build "$second" 002

program=build/windows/sorimba
viewer=build/windows/sorimba-record
deb_a=$(echo "$first"/package/*.deb)
deb_b=$(echo "$second"/package/*.deb)
[ -f "$deb_a" ] && [ -f "$deb_b" ] || fail "expected one package from each build"

status=0
for pair in "$program" "$viewer" "package/$(basename "$deb_a")"; do
  if cmp -s "$first/$pair" "$second/$pair"; then
    echo "ok   $pair is the same in both builds ($(stat -c %s "$first/$pair") bytes," \
         "sha256 $(sha256sum "$first/$pair" | cut -c1-16)...)"
  else
    echo "FAIL $pair differs between the builds; diffoscope:"
    diffoscope --no-progress --text - "$first/$pair" "$second/$pair" | head -n 200 || true
    status=1
  fi
done

# Strings of the folders the builds ran in, in the program as built and in the package.
root=$work/unpacked
dpkg-deb -x "$deb_a" "$root"
named=0
for file in "$first/$program" "$root/usr/bin/sorimba" "$first/$viewer" \
            "$root/usr/libexec/sorimba/sorimba-record"; do
  if grep -a -o -m 3 -e "$work" -e "$source_dir" "$file"; then
    echo "FAIL ${file#$work/} names a build folder"
    named=1
  fi
done
[ $named -ne 0 ] && status=1 || echo "ok   the programs name neither the source nor the build folder"

# Every time stamp in the package: its members, the entries of its control and data archives,
# and the gzip header of the control archive (where 0 means none).
if python3 - "$deb_a" "$epoch" <<'EOF'
import io, sys, tarfile
deb, epoch = sys.argv[1], int(sys.argv[2])
data = open(deb, "rb").read()
assert data.startswith(b"!<arch>\n"), "not an ar archive"
pos, stamps, wrong = 8, 0, []
while pos < len(data):
    header = data[pos:pos + 60]
    name, mtime, size = header[:16].decode().strip(), int(header[16:28]), int(header[48:58])
    body = data[pos + 60:pos + 60 + size]
    pos += 60 + size + size % 2
    stamps += 1
    if mtime != epoch:
        wrong.append((name, mtime))
    if name.endswith(".gz"):
        stamps += 1
        if int.from_bytes(body[4:8], "little") not in (0, epoch):
            wrong.append((name + " gzip header", int.from_bytes(body[4:8], "little")))
    if name.startswith(("control.tar", "data.tar")):
        with tarfile.open(fileobj=io.BytesIO(body)) as archive:
            for member in archive.getmembers():
                stamps += 1
                if member.mtime != epoch:
                    wrong.append((name + ":" + member.name, member.mtime))
print("%d time stamps in the package, %d not %d" % (stamps, len(wrong), epoch))
for entry, mtime in wrong[:10]:
    print("  %s: %d" % (entry, mtime))
sys.exit(1 if wrong or stamps < 20 else 0)
EOF
then
  echo "ok   every time stamp in the package is the last commit's, $(TZ=UTC date -d "@$epoch")"
else
  echo "FAIL time stamps in the package other than the last commit's"
  status=1
fi

# Every mode in the package built under umask 002: the members of its control and data archives,
# and the headers of the archive that holds them, which dpkg-deb writes as 100644.
if python3 - "$deb_b" <<'EOF'
import io, stat, sys, tarfile
data = open(sys.argv[1], "rb").read()
pos, modes, wrong = 8, 0, []
while pos < len(data):
    header = data[pos:pos + 60]
    name, mode, size = header[:16].decode().strip(), header[40:48].decode().strip(), int(header[48:58])
    body = data[pos + 60:pos + 60 + size]
    pos += 60 + size + size % 2
    modes += 1
    if mode != "100644":
        wrong.append((name, mode))
    if name.startswith(("control.tar", "data.tar")):
        with tarfile.open(fileobj=io.BytesIO(body)) as archive:
            for member in archive.getmembers():
                modes += 1
                program = member.name.lstrip("./").startswith(("usr/bin/", "usr/libexec/sorimba/"))
                want = 0o755 if member.isdir() or program else 0o644
                if stat.S_IMODE(member.mode) != want or not (member.isdir() or member.isfile()):
                    wrong.append((name + ":" + member.name, oct(member.mode)))
print("%d modes in the package, %d not the package's own" % (modes, len(wrong)))
for entry, mode in wrong[:10]:
    print("  %s: %s" % (entry, mode))
sys.exit(1 if wrong or modes < 20 else 0)
EOF
then
  echo "ok   every folder and program 0755, every other file 0644, every member header 100644"
else
  echo "FAIL modes in the package that are not its own"
  status=1
fi

# The package of a build given a home page names it.
[ "$(dpkg-deb -f "$deb_a" Homepage)" = "$home" ] ||
  { echo "FAIL Homepage is '$(dpkg-deb -f "$deb_a" Homepage)', not $home"; status=1; }
report=$(appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml 2>&1) || true
if grep -qE '^[EW]: ' <<<"$report" || ! grep -q "$home/screenshots/" "$root"/usr/share/metainfo/*.xml; then
  echo "$report"
  echo "FAIL the packed metainfo of a build with a home page"
  status=1
else
  echo "ok   Homepage $home; the packed metainfo validates and shows screenshots from there"
fi
exit $status
