#!/usr/bin/env bash
# Benchmark, not a test: the first run of a new student, timed on this machine. Installs the
# package, makes a fresh user, starts `tovin` under Xvfb with a window manager and drives the
# whole path with xdotool, as the student would with keyboard and mouse: the console wizard,
# typing a program that reads two numbers with a Scanner, Compile, Run, typing "3 4" and
# waiting for "7". It prints the machine time of each step, the total, and every window or box
# that appeared (its title, and what a box said where the files show it: X does not show a
# box's text).
# Where Tovin asks for a set-up step (Configure Java) the driver does it, and says so: the
# goal is none when a JDK is installed, a total under 15 s, and only the boxes the flow has.
# The package is removed and the user deleted at the end; it never fails a build.
# Usage: tools/first-run.sh [package.deb]   (default: build/tovin_<version>_amd64.deb)
# Needs root (apt-get, useradd), Xvfb, openbox, xdotool, xclip and xprop.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:-$(ls build/tovin_*_amd64.deb | head -1)}")
jdk=/usr/lib/jvm/java-17-openjdk-amd64/

[ "$(id -u)" -eq 0 ] || { echo "first-run: needs root to install the package"; exit 0; }
for tool in Xvfb openbox xdotool xclip xprop useradd; do
  command -v "$tool" >/dev/null || { echo "first-run: $tool is missing (tools/setup.sh)"; exit 0; }
done
[ -f "$deb" ] || { echo "first-run: no package $deb (tools/build-deb.sh makes it)"; exit 0; }

# The package tests install the same package: one at a time.
exec 9>/var/lock/tovin-package-test.lock
flock -w 900 9 || { echo "first-run: another package test holds the lock"; exit 0; }
if dpkg-query -W -f='${Status}' tovin 2>/dev/null | grep -q 'install ok installed'; then
  echo "first-run: the package tovin is installed already; remove it first"
  exit 0
fi

work=$(mktemp -d)
student=tovinfirst$$
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.5
  if id "$student" >/dev/null 2>&1; then
    userdel -r "$student" 2>/dev/null || userdel -r -f "$student" 2>/dev/null || true
  fi
  if dpkg-query -W -f='${Status}' tovin 2>/dev/null | grep -q 'install ok installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=120 tovin >/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
steps=()
setup_steps=()
step_start=
begin() { step_start=$(now); }
# Records the step that began last with its time in seconds.
finish() {
  local took
  took=$(elapsed "$step_start" "$(now)")
  steps+=("$(printf '%-40s %6.2f s' "$1" "$took")")
  echo "  ... ${steps[-1]}" >&2
  total=$(add "${total:-0}" "$took")
  [ -z "${on_path:-}" ] || path_total=$(add "${path_total:-0}" "$took")
}
report() {
  echo "== first run of $(basename "$deb"), machine time per step"
  for line in "${steps[@]}"; do echo "  $line"; done
  printf '  %-40s %6.2f s   (goal: under 15 s)\n' "total, the student's path (tovin to 7)" "${path_total:-0}"
  printf '  %-40s %6.2f s\n' "total with install and user" "${total:-0}"
  echo "== set-up steps: ${#setup_steps[@]} (goal: none)"
  for line in "${setup_steps[@]}"; do echo "  $line"; done
  echo "== boxes answered (title: text)"
  for line in "${boxes[@]}"; do echo "  $line"; done
  echo "== every window that appeared, in order (a box answered at once may be missed here)"
  sed 's/^/  /' "$work/windows" 2>/dev/null
}
failed() {
  echo "first-run: FAILED at: $*"
  import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" /tmp/first-run-failure.png &&
    echo "the screen: /tmp/first-run-failure.png"
  report
  exit 0
}

# ---- the package and the user ----
begin
DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=120 "$deb" >/dev/null 2>&1 ||
  failed "apt-get install $deb"
finish "apt-get install ./$(basename "$deb")"
begin
useradd -m -s /bin/bash "$student"
finish "useradd (a fresh user)"
home=$(getent passwd "$student" | cut -d: -f6)

# ---- the screen ----
Xvfb -displayfd 8 -screen 0 1280x1024x24 -ac -nolisten tcp 8>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
as_student=(runuser -u "$student" -- env HOME="$home" DISPLAY="$DISPLAY" USER="$student"
            PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="$work/runtime")
mkdir -m 700 "$work/runtime" && chown "$student" "$work/runtime"
"${as_student[@]}" openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done

# Every window that shows up, until the end. A window can vanish between the search and the
# question for its name, and a busy X server can be slow: each call has its own time limit.
(
  declare -A seen
  while true; do
    for id in $(timeout 2 xdotool search --onlyvisible --name '.' 2>/dev/null); do
      name=$(timeout 2 xdotool getwindowname "$id" 2>/dev/null) || continue
      [ -n "$name" ] && [ -z "${seen[$id/$name]:-}" ] || continue
      seen[$id/$name]=1
      echo "window: $name" >>"$work/windows"
    done
    sleep 0.05
  done
) &
pids+=($!)

boxes=()
# Waits for a visible window whose name matches, prints its id.
window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
key() { xdotool key --delay 30 "$@"; }
# Answers the message box titled title with Return, noting what it said: X shows no box's
# text, so a caller that knows it from what the files show passes it as said.
answer_box() {
  local id
  id=$(window "^$1\$") || failed "no box titled $1"
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  boxes+=("$1${2:+: $2}")
  key Return
}
# Brings the main window to the front; a box Tovin holds up keeps it from becoming active, so
# the wait is short and the box is then found by the caller.
to_main() { timeout 2 xdotool windowactivate --sync "$main" 2>/dev/null || true; }
click_at() {  # x y in the main window
  xdotool mousemove --window "$main" "$1" "$2" click 1
}

# ---- the student's path ----
on_path=yes
begin
(cd "$home" && exec "${as_student[@]}" tovin) >"$work/tovin.log" 2>&1 &
pids+=($!)
main=$(window '^Tovin : \[\]$') || failed "Tovin's window did not appear"
xdotool windowactivate --sync "$main"
finish "start tovin until its window is up"

begin
key alt+f Down Down Down Down Return  # File > New Console Application...
answer_box Confirm "the wizard's introduction"
id=$(window '^Enter Class name$') || failed "no class name box"
xdotool windowactivate --sync "$id"
xdotool type --delay 10 "Sum"
key Return
answer_box Tovin "the wizard's note before Save As"
id=$(window '^Save') || failed "no Save As dialog"
xdotool windowactivate --sync "$id"
key ctrl+a
xdotool type --delay 5 "$home/Sum.java"
key Return
window 'Sum\.java' >/dev/null || failed "the wizard did not make Sum.java"
finish "console wizard (class Sum, saved)"

program='import java.util.Scanner;
public class Sum {
public static void main(String[] args) {
Scanner in = new Scanner(System.in);
int a = in.nextInt();
int b = in.nextInt();
System.out.println(a + b);
}
}
'
# The student types at once; auto-indent gives the indentation, so the lines start at the left.
type_program() {
  key ctrl+a
  xdotool type --delay 2 "$program"
}
begin
type_program
finish "type the program"

# The toolbar's Compile and Run buttons, clicked with the mouse as a student does.
compile_x=45 run_x=120 buttons_y=40
compile() {
  begin
  to_main
  click_at "$compile_x" "$buttons_y"
  window '^Tovin$' >/dev/null || failed "no box after Compile"
  # Compile refuses before writing anything only without a Java system (a file is open).
  if [ -f "$home/Sum.class" ]; then
    answer_box Tovin "compilation finished"
  elif [ ! -e "$home/.config/tovin/docomp.bat" ]; then
    answer_box Tovin "Java system is unconfigured - use Tools menu."
    unconfigured=yes
  else
    answer_box Tovin "compilation finished, with messages"
  fi
  finish "$1"
}
unconfigured=
compile "Compile"
if [ -n "$unconfigured" ]; then
  begin
  to_main
  key alt+t Down Down Down Down Down Down Return  # Tools > Configure Java
  answer_box Confirm "Configure Java's question"
  id=$(window '^Selecting the file') || failed "no Configure Java dialog"
  xdotool windowactivate --sync "$id"
  key ctrl+a
  xdotool type --delay 5 "${jdk}bin/java"
  key Return
  answer_box Tovin "configuration completed"
  finish "SET-UP: Configure Java"
  setup_steps+=("Configure Java")
  compile "Compile again"
fi
[ -f "$home/Sum.class" ] || failed "Compile made no Sum.class (the typed program: $(head -c 300 "$home/Sum.java"))"

# Run, then "3 4" typed in the console; true when the console shows 7 on a line of its own.
run_and_see_7() {
  to_main
  click_at "$run_x" "$buttons_y"
  console=$(window '^Sum$') || failed "Run opened no console"
  xdotool windowactivate --sync "$console"
  xdotool type --delay 20 "3 4"
  key Return
  # The console's output, selected with the mouse, is the X primary selection.
  eval "$(xdotool getwindowgeometry --shell "$console")"
  for _ in $(seq 50); do
    xdotool mousemove --window "$console" 5 5 mousedown 1 mousemove --window "$console" \
      $((WIDTH - 20)) $((HEIGHT - 60)) mouseup 1
    xclip -selection primary -o 2>/dev/null | grep -qx '7' && return 0
    sleep 0.1
  done
  return 1
}
begin
if run_and_see_7; then
  finish "Run, type 3 4, see 7"
else
  finish "Run, type 3 4: no 7"
  # The typed program went nowhere: the student closes the console, clicks into the editor,
  # types the program again, compiles and runs.
  begin
  xdotool windowactivate --sync "$console"
  key alt+F4
  answer_box Tovin "run done"
  to_main
  click_at 400 300
  type_program
  finish "SET-UP: click the editor, type again"
  setup_steps+=("the program typed after the wizard went nowhere")
  compile "Compile again"
  begin
  run_and_see_7 || failed "no 7 in the console: $(xclip -selection primary -o 2>/dev/null | head -5)"
  finish "Run again, type 3 4, see 7"
fi
begin
xdotool windowactivate --sync "$console"
key space  # Press any key to continue
answer_box Tovin "run done"
finish "close the console"

report
