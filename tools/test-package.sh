#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian, installs it with apt,
# and lets an unprivileged user (nobody) work with the installed Tovin: the window test of a
# read-only install against /usr/lib/tovin, then /usr/bin/tovin itself under Xvfb, driven with
# xdotool: Compile and Run straight away with the JDK Tovin finds, then Configure Java. strell
# is run from the PATH. Finally the package is removed and its files must be gone.
# Usage: tools/test-package.sh [build folder]   (default: build)
# Installing a package needs root and apt; without them the test is skipped (exit code 77).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
jdk=/usr/lib/jvm/java-17-openjdk-amd64/
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  if [ -s "${work:-}/tovin.log" ]; then
    echo "Tovin's output:" >&2
    cat "$work/tovin.log" >&2
  fi
  if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null &&
     import -window root "$build/package-test-failure.png" 2>/dev/null; then
    echo "the screen at the failure: $build/package-test-failure.png" >&2
  fi
  exit 1
}
step() { echo "== $*"; }

[ "$(id -u)" -eq 0 ] || skip "installing the package system-wide needs root"
if ! command -v apt-get >/dev/null || ! command -v dpkg >/dev/null; then
  skip "no apt-get and dpkg here"
fi
[ -x "${jdk}bin/javac" ] || skip "JDK 17 is not installed at $jdk"
for tool in cpack dpkg-shlibdeps file lintian Xvfb openbox xdotool setpriv; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

# One package test at a time on this machine: they all install the same package.
exec 9>/var/lock/tovin-package-test.lock
flock -w 900 9 || fail "another package test holds /var/lock/tovin-package-test.lock"
if dpkg-query -W -f='${Status}' tovin 2>/dev/null | grep -q 'install ok installed'; then
  skip "the package tovin is installed already; this test would replace and remove it"
fi

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if dpkg-query -W -f='${Status}' tovin 2>/dev/null | grep -q 'install ok installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=120 tovin >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

step "cpack -G DEB"
rm -f "$build"/tovin_*.deb
(cd "$build" && cpack -G DEB) | tail -1
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$build/tovin_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libstdc++6 libc6 \
              fonts-liberation; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
    fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "openjdk-17-jdk | default-jdk, junit5" ] || fail "Recommends"

step "lintian $(basename "$deb")"
# Every error or warning fails the test but those the package's overrides explain; those are
# listed too ("O:", with the reason from the overrides file). lintian's own exit code counts
# the overridden ones when they are shown, so the listing itself is judged.
lintian --show-overrides "$deb" >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" || true
! grep -q '^[EW]: ' "$work/lintian.log" || fail "lintian has findings (above)"

step "apt-get install $(basename "$deb")"
cp "$deb" "$work/"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=120 \
  "$work/$(basename "$deb")" | tail -2
dpkg-query -L tovin | while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done > "$work/files"
for path in /usr/bin/tovin /usr/bin/strell /usr/lib/tovin/tovin /usr/lib/tovin/tovin-supervisor \
            /usr/lib/tovin/helpfile.rtf /usr/lib/tovin/testrunner/tovin/testrunner/Main.class \
            /usr/share/applications/tovin.desktop /usr/share/icons/hicolor/scalable/apps/tovin.svg; do
  grep -qx "$path" "$work/files" || fail "the package does not install $path"
done
for path in /usr/share/doc/tovin/copyright /usr/share/doc/tovin/changelog.gz \
            /usr/share/man/man1/tovin.1.gz /usr/share/man/man1/strell.1.gz; do
  grep -qx "$path" "$work/files" || fail "the package does not install $path"
done
grep -qx 'Exec="/usr/lib/tovin/tovin" %f' /usr/share/applications/tovin.desktop ||
  fail "the desktop entry does not start /usr/lib/tovin/tovin"
if [ "$(command -v tovin)" != /usr/bin/tovin ] || [ "$(command -v strell)" != /usr/bin/strell ]; then
  fail "tovin and strell are not on the PATH"
fi

home=$work/home
mkdir -p "$home/work"
chown -R 65534:65534 "$home"
export HOME=$home
unset XDG_CONFIG_HOME
mkdir -m 700 "$work/runtime" && chown 65534:65534 "$work/runtime"
nobody+=(env XDG_RUNTIME_DIR="$work/runtime")

step "strell from the PATH, as nobody"
printf 'class Steps {\nvoid go() {\nint i = 0;\n}\n}\n' > "$home/work/Steps.java"
chown 65534:65534 "$home/work/Steps.java"
(cd "$home/work" && "${nobody[@]}" strell Steps.java 2) > "$work/strell.log" ||
  fail "strell ended with $?: $(cat "$work/strell.log")"
if [ ! -f "$home/work/Steps.bak" ] || ! grep -q $'^    int i = 0;\r$' "$home/work/Steps.java"; then
  fail "strell did not re-indent Steps.java"
fi

step "the window test of a read-only install, against /usr/lib/tovin"
if ! TOVIN_E2E_INSTALLED_APP=/usr/lib/tovin "$build/tovin/ui/tovin_e2e_tests" \
       --gtest_filter='ReadOnlyInstall.*' > "$work/e2e.log" 2>&1; then
  cat "$work/e2e.log"
  fail "the window test of the installed folder"
fi
tail -1 "$work/e2e.log"

step "/usr/bin/tovin as nobody under Xvfb: Compile and Run with the JDK found, Configure Java"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -ac -nolisten tcp 8>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY
echo "display $DISPLAY"
"${nobody[@]}" openbox >/dev/null 2>&1 &
pids+=($!)
# The window manager is up once it answers for the desktops.
for _ in $(seq 50); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done
xdotool get_desktop >/dev/null 2>&1 || fail "openbox did not start on $DISPLAY"
tovin_pid=

# Prints the id of the visible window whose name matches the pattern, waiting for it.
window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return
    fi
    if [ -n "$tovin_pid" ] && ! kill -0 "$tovin_pid" 2>/dev/null; then
      fail "Tovin ended while waiting for a window named $1"
    fi
    sleep 0.2
  done
  fail "no window named $1"
}
activate() {
  local id
  id=$(window "$1") || exit 1
  xdotool windowactivate --sync "$id"
}
# Waits until the file exists, or fails naming what should have made it.
file_appears() {
  for _ in $(seq 300); do
    [ -e "$1" ] && return
    sleep 0.2
  done
  fail "$2: $1 is missing"
}
key() { xdotool key --delay 100 "$@"; }
# Answers Tovin's message box with Enter.
answer_box() {
  activate '^Tovin$'
  key Return
}

cat > "$home/work/Greeter.java" <<'JAVA'
import java.nio.file.Files;
import java.nio.file.Path;

public class Greeter {
    public static void main(String[] args) throws Exception {
        System.out.println("Hello from the package");
        Files.writeString(Path.of(System.getenv("HOME"), "work", "ran.txt"), "ran\n");
    }
}
JAVA
chown 65534:65534 "$home/work/Greeter.java"
# Started the way a student would from a terminal: a file named relative to the current folder.
(cd "$home/work" && exec "${nobody[@]}" tovin Greeter.java) >"$work/tovin.log" 2>&1 &
tovin_pid=$!
pids+=("$tovin_pid")
main=$(window '^Tovin : \[Greeter\.java\]$')
xdotool windowactivate --sync "$main"

# A fresh user with a JDK installed: Compile and Run work at once, without Configure Java.
# Compile and Run are the first two controls of the toolbar, just before the editor, which has
# the focus.
user_folder=$home/.config/tovin
key shift+Tab shift+Tab space
file_appears "$home/work/Greeter.class" "Compile with the JDK Tovin found"
answer_box
[ ! -s "$user_folder/comperrs.txt" ] || fail "javac complained: $(cat "$user_folder/comperrs.txt")"
xdotool windowactivate --sync "$main"
key Tab space
console=$(window '^Greeter$')
file_appears "$home/work/ran.txt" "Run with the JDK Tovin found"
xdotool windowactivate --sync "$console"
key space
answer_box
for name in docomp.bat doapplic.bat; do
  [ -f "$user_folder/$name" ] || fail "$name is not in the user's folder"
done
[ ! -e "$user_folder/tovin.ini" ] || fail "tovin.ini was written without Configure Java"

# Tools > Configure Java: the seventh row that can be chosen in the Tools menu.
xdotool windowactivate --sync "$main"
key alt+t Down Down Down Down Down Down Return
activate '^Confirm$'
key Return
activate '^Selecting the file'
# The dialog starts with the found launcher selected; a typed path replaces it.
key ctrl+a
xdotool type --delay 20 "${jdk}bin/java"
key Return
answer_box
file_appears "$user_folder/tovin.ini" "Configure Java"
[ "$(cat "$user_folder/tovin.ini")" = "$(printf '%s\r\nstandalone\r\n\r' "$jdk")" ] ||
  fail "tovin.ini holds: $(cat -A "$user_folder/tovin.ini")"

# File > Exit.
xdotool windowactivate --sync "$main"
key alt+f x
for _ in $(seq 50); do kill -0 "$tovin_pid" 2>/dev/null || break; sleep 0.2; done
! kill -0 "$tovin_pid" 2>/dev/null || fail "Tovin did not end after File > Exit"
wait "$tovin_pid" || fail "Tovin ended with $?: $(cat "$work/tovin.log")"
unwritten=$(find /usr/lib/tovin -newer "$work/files" ! -type d)
[ -z "$unwritten" ] || fail "files written into the install folder: $unwritten"
echo "compiled and ran Greeter with the JDK found, then configured Java, in /usr/bin/tovin"

step "apt-get remove tovin"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=120 tovin | tail -1
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then fail "left behind: $path"; fi
done < "$work/files"
[ ! -e /usr/lib/tovin ] || fail "/usr/lib/tovin is left behind"
echo "package test passed"
