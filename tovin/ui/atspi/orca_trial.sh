#!/bin/bash
# Orca itself reads Tovin: run on a display and a D-Bus session of its own (xvfb-run and
# dbus-run-session around it), with speech-dispatcher's dummy output and Orca's debug log as
# what was heard. A program whose line 5 lacks its ';' is compiled with F7; after the box, F6
# goes to the messages, F8 comes back to the error's line, and Down in the editor must be heard
# as the next line. Exit 77 (skipped) where Orca or the tools it needs are not installed.
# With "orca-later", Tovin is up first and Orca is started after it, as a student who turns
# the reader on while Tovin runs does.
# Usage: orca_trial.sh TOVIN [orca-later]
set -u
tovin=$1
orca_later=${2:-}
for tool in orca speech-dispatcher xdotool; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] || { echo "no sd_dummy: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || {
    echo "run under xvfb-run and dbus-run-session"; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tovin-orca-XXXXXX")
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    [ -n "${KEEP_ORCA_TRIAL:-}" ] && cp "$log" "$KEEP_ORCA_TRIAL"; rm -rf "$work"
}
trap finish EXIT

export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME/.config/speech-dispatcher" "$XDG_RUNTIME_DIR" "$work/program"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
    >"$HOME/.config/speech-dispatcher/speechd.conf"
printf 'import java.util.Scanner;\r\npublic class Marks {\r\n    public static void main(String[] args) {\r\n        Scanner in = new Scanner(System.in);\r\n        int a = in.nextInt()\r\n        int total = a + 5;\r\n        System.out.println("total " + total);\r\n    }\r\n}\r\n' \
    >"$work/program/Marks.java"
log=$work/orca.log

if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
fi
# Orca writes its log in blocks; read while it runs, it is to be written a line at a time.
mkdir -p "$work/python"
cat >"$work/python/sitecustomize.py" <<'PYTHON'
import builtins, os
_open = builtins.open
def _line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == os.environ.get("TOVIN_ORCA_LOG") and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = _line_buffered
PYTHON
start_orca() {
    TOVIN_ORCA_LOG=$log PYTHONPATH=$work/python orca --replace --debug-file="$log" \
        >"$work/orca.out" 2>&1 &
    pids+=($!)
}
start_tovin() {
    (cd "$work/program" && exec "$tovin" Marks.java >"$work/tovin.out" 2>&1) &
    pids+=($!)
}

# What Orca said, one utterance a line, in order.
heard() { sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *{'established.*/\1/p" "$log" 2>/dev/null; }
# Waits up to $2 seconds for an utterance after line $3 of heard that contains $1.
await() {
    local i
    for ((i = 0; i < $2 * 5; i++)); do
        heard | tail -n +"$(($3 + 1))" | grep -qF -- "$1" && return 0
        sleep 0.2
    done
    echo "not heard within $2 s: $1"
    echo "--- heard:"; heard
    exit 1
}
count() { heard | wc -l; }
# Presses a key once the window has settled after what was said last.
press() {
    sleep 1
    before=$(count)
    xdotool key "$1"
}

if [ -n "$orca_later" ]; then
    start_tovin
    for ((i = 0; i < 300; i++)); do
        window=$(xdotool search --name "Tovin : \[Marks.java\]" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "Tovin showed no window"; exit 1; }
    sleep 3
    start_orca
    await "Screen reader on" 60 0
    # The reader hears the window it finds, once the focus comes to it.
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool windowfocus --sync "$window" 2>/dev/null
    await "Tovin : [Marks.java] frame" 60 0
else
    start_orca
    await "Screen reader on" 60 0
    start_tovin
    await "Editor, Marks.java" 60 0
    window=$(xdotool search --name "Tovin : \[Marks.java\]" | head -1)
    xdotool windowfocus --sync "$window" 2>/dev/null
fi

press F7
await "compilation finished: 1 error, first on line 5 of Marks.java" 120 "$before"
await "compilation finished." 30 "$before"
press Return
await "line 1, column 1: import java.util.Scanner;" 30 "$before"
press F6
await "Messages" 30 "$before"
press F8
await "line 5, column 1:         int a = in.nextInt(), marked with error, ';' expected" 30 "$before"
press Down
await "        int total = a + 5;" 30 "$before"
press F9
await "breakpoint on line 6" 30 "$before"
echo "--- heard:"; heard
