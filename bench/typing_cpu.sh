#!/usr/bin/env bash
# Types the same minute into Tovin and into Geany (5 characters a second, 300 in all, into the
# same small Java file) and prints the CPU each editor's whole process tree used meanwhile, and
# their ratio. Each editor runs alone on a fresh Xvfb display with openbox, so the X server's
# own CPU for that editor is printed beside it. Tovin's check while typing is switched off, as
# the figure is the window's own cost. As on a student's desktop, each display has a session
# bus with the accessibility bus on it (when dbus-daemon and at-spi2-core are installed), so
# both editors join it as they would there; no screen reader runs. Without Geany, Tovin's
# figures are printed alone.
#   usage: bench/typing_cpu.sh BUILD_FOLDER [display number] [rounds] [one-line]
# With one-line, the 300 characters go on one line without a break, which runs past the right
# edge of the window.
# Needs Xvfb, openbox and xdotool; Geany only for the comparison (apt-get install geany).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
display=:${2:-34}
rounds=${3:-1}
one_line=${4:-}
chars=300
delay_ms=200
ticks=$(getconf CLK_TCK)

for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "typing_cpu: $tool is not installed"; exit 1; }
done
[ -x "$build/tovin/ui/tovin" ] || { echo "typing_cpu: no Tovin in $build"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/typing-cpu.XXXXXX")
xvfb=""
openbox=""
editor=""
bus=""
atspi=""
# Ends each process this script started, the editor first; one that does not end within 5 s
# of being asked (an editor stuck on its bus) is killed.
stop_all() {
  local pid
  for pid in $editor $atspi $bus $openbox $xvfb; do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do [ -e "/proc/$pid" ] || break; sleep 0.1; done
    [ -e "/proc/$pid" ] && kill -9 "$pid" 2>/dev/null || true
  done
  wait || true
} 2>/dev/null # quietly: the shell would report a killed editor as "Killed"
trap 'stop_all; rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/install" >/dev/null
tovin_dir="$work/install/lib/tovin"

# The file both editors get; the caret goes to the empty line in main before typing.
make_file() {
  mkdir -p "$1"
  printf '%s\r\n' 'public class Typing {' '    public static void main(String[] args) {' \
    '        int total = 0;' '        ' '    }' '}' >"$1/Typing.java"
}
# What is typed, one line at a time (each ends with Return, which counts as a character):
# statements of a first-year program, brackets included, $chars characters in all.
typed_lines() {
  local count=0 line
  while [ $count -lt $chars ]; do
    for line in 'total = total + (total % 7) * 2;' 'System.out.println(total);'; do
      line=${line:0:$((chars - count - 1))}
      [ $count -lt $chars ] && printf '%s\n' "$line"
      count=$((count + ${#line} + 1))
    done
  done
}
# Types the lines at 5 characters a second. xdotool's type sends a line feed as no key Java
# editors take, so each line's end is pressed as Return.
type_lines() {
  local line
  if [ -n "$one_line" ]; then
    DISPLAY=$display xdotool type --delay $delay_ms "$(typed_lines | tr -d '\n' | head -c $chars)"
    return
  fi
  while IFS= read -r line; do
    [ -n "$line" ] && DISPLAY=$display xdotool type --delay $delay_ms "$line"
    DISPLAY=$display xdotool key --delay $delay_ms Return
  done < <(typed_lines)
}

# Ticks of CPU (user and system, with reaped children's) of root and all its descendants.
tree_ticks() {
  local root=$1
  # A process may end between the listing and its reading.
  { cat /proc/[0-9]*/stat 2>/dev/null || true; } | awk -v root="$root" '
    {
      pid = $1; line = $0; sub(/^[0-9]+ \(.*\) /, "", line); split(line, f, " ")
      parent[pid] = f[2]; cpu[pid] = f[12] + f[13] + f[14] + f[15]
    }
    END {
      inTree[root] = 1; grew = 1
      while (grew) {
        grew = 0
        for (p in parent) if (!(p in inTree) && (parent[p] in inTree)) { inTree[p] = 1; grew = 1 }
      }
      for (p in inTree) total += cpu[p]
      print total + 0
    }'
}

start_display() {
  Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do DISPLAY=$display xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  [ -e "/proc/$xvfb" ] || { echo "typing_cpu: display $display is taken; name another"; exit 1; }
  DISPLAY=$display openbox >/dev/null 2>&1 &
  openbox=$!
  for _ in $(seq 100); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
  done
  if command -v dbus-daemon >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ]; then
    local answer
    answer=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=${answer%%$'\n'*}
    bus=${answer##*$'\n'}
    DISPLAY=$display /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    atspi=$!
    sleep 1
  fi
}

# Waits until the editor's tree has been quiet for two seconds running (its start, a JVM's
# included, is over), at most 60 s.
settle() {
  local quiet=0 before after
  sleep 3
  for _ in $(seq 60); do
    before=$(tree_ticks "$editor")
    sleep 1
    after=$(tree_ticks "$editor")
    if [ $((after - before)) -le 1 ]; then quiet=$((quiet + 1)); else quiet=0; fi
    [ $quiet -ge 2 ] && return
  done
}

# Runs one editor (the command after the name) and types the minute; sets typed_ticks, x_ticks
# (the X server's meanwhile) and idle_ticks (the editor's tree over 10 s at rest before).
measure() {
  local name=$1
  shift
  start_display
  (cd "$work" && exec env DISPLAY="$display" "$@" >"$work/$name.log" 2>&1) &
  editor=$!
  local window=""
  for _ in $(seq 300); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$editor" 2>/dev/null | tail -1) &&
      [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "typing_cpu: $name showed no window:"; tail -5 "$work/$name.log"; exit 1; }
  settle
  DISPLAY=$display xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  DISPLAY=$display xdotool key --delay 100 ctrl+Home Down Down Down End
  sleep 1
  local idle0 idle1
  idle0=$(tree_ticks "$editor")
  sleep 10
  idle1=$(tree_ticks "$editor")
  local cpu0 x0 cpu1 x1
  cpu0=$(tree_ticks "$editor")
  x0=$(tree_ticks "$xvfb")
  type_lines
  cpu1=$(tree_ticks "$editor")
  x1=$(tree_ticks "$xvfb")
  typed_ticks=$((cpu1 - cpu0))
  x_ticks=$((x1 - x0))
  idle_ticks=$((idle1 - idle0))
  stop_all
  editor=""
  atspi=""
  bus=""
  openbox=""
  xvfb=""
}

seconds() { awk -v t="$1" -v hz="$ticks" 'BEGIN { printf "%.2f", t / hz }'; }

run_tovin() {
  local home="$work/tovin-home-$1"
  make_file "$home/java"
  mkdir -p "$home/config/tovin"
  printf '[editor]\ncheckWhileTyping=false\n' >"$home/config/tovin/preferences.ini"
  measure tovin env HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=xcb \
    sh -c "cd '$tovin_dir' && exec ./tovin '$home/java/Typing.java'"
}

run_geany() {
  local home="$work/geany-home-$1"
  make_file "$home/java"
  measure geany env HOME="$home" XDG_CONFIG_HOME="$home/config" \
    geany -c "$home/geany" -i "$home/java/Typing.java"
}

have_geany=1
command -v geany >/dev/null || {
  have_geany=0
  echo "typing_cpu: Geany is not installed (apt-get install geany); Tovin's figures alone."
}

echo "Typing $chars characters over $((chars * delay_ms / 1000)) s, $rounds round(s); CPU-seconds of each tree"
tovin_all=()
geany_all=()
for round in $(seq "$rounds"); do
  run_tovin "$round"
  tovin_all+=("$typed_ticks")
  line="round $round: Tovin $(seconds $typed_ticks) (X server $(seconds $x_ticks), at rest $(seconds $idle_ticks) per 10 s)"
  if [ $have_geany = 1 ]; then
    run_geany "$round"
    geany_all+=("$typed_ticks")
    line+=", Geany $(seconds $typed_ticks) (X server $(seconds $x_ticks), at rest $(seconds $idle_ticks) per 10 s)"
  fi
  echo "$line"
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
t=$(median "${tovin_all[@]}")
if [ $have_geany = 1 ]; then
  g=$(median "${geany_all[@]}")
  ratio=$(awk -v t="$t" -v g="$g" 'BEGIN { if (g > 0) printf "%.2f", t / g; else print "n/a" }')
  echo "median: Tovin $(seconds "$t") s, Geany $(seconds "$g") s, Tovin / Geany $ratio (goal <= 1.0)"
else
  echo "median: Tovin $(seconds "$t") s"
fi
