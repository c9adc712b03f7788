#!/bin/sh
# The launcher started in the files' folder with several files (one with a space, one already
# a full path) hands each of them on as a full path, in order, to a Tovin that runs in its
# install folder. The Tovin here only writes down its folder and its arguments.
set -eu
launcher=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/tovin-launcher.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/lib/tovin" "$root/work/sub"
cp "$launcher" "$root/bin/tovin"
cat >"$root/lib/tovin/tovin" <<'FAKE'
#!/bin/sh
pwd >"$TOVIN_LAUNCHER_RECORD"
for arg in "$@"; do printf '%s\n' "$arg" >>"$TOVIN_LAUNCHER_RECORD"; done
FAKE
chmod +x "$root/bin/tovin" "$root/lib/tovin/tovin"
work=$(cd "$root/work" && pwd -P)
app=$(cd "$root/lib/tovin" && pwd -P)
export TOVIN_LAUNCHER_RECORD="$root/record"
(cd "$work" && "$root/bin/tovin" A.java "B C.java" sub/D.java /elsewhere/E.java)
expected=$(printf '%s\n' "$app" "$work/A.java" "$work/B C.java" "$work/sub/D.java" /elsewhere/E.java)
actual=$(cat "$root/record")
if [ "$actual" != "$expected" ]; then
    printf 'expected:\n%s\nactual:\n%s\n' "$expected" "$actual" >&2
    exit 1
fi
# Without a file, nothing is added.
(cd "$work" && "$root/bin/tovin")
[ "$(cat "$root/record")" = "$app" ] || { echo "no file: $(cat "$root/record")" >&2; exit 1; }
echo "launcher hands on every file as a full path"
