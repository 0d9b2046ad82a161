#!/usr/bin/env bash
# The start of the real korvadex with damaged files, and its end by a fatal signal: the boxes of
# the start show and the planner goes on or ends; a crash gives the terminal back.
# Usage: startup_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

mkdir "$work/settings" "$work/file" "$work/signal"
for dir in settings file signal; do cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/$dir/"; done

# A damaged settings file: the message, then the planner with its defaults.
head -c 630 /dev/zero | tr '\0' 'x' > "$work/settings/PLAN.CFG"
start "$work/settings"
expect "Ungültige Konfigurationsdatei!"
keys Enter
expect "Alt-X Exit  F10 Menü  F1 Hilfe"
keys M-x
expect_exit

# An appointment file that cannot be opened: "Nein" at the file error ends the planner with 0.
mkdir "$work/file/PLAN.TER"
start "$work/file"
expect "Wiederholen?"
keys M-n
expect_exit

# A fatal signal: the terminal leaves the alternate screen, mouse reporting and keypad modes.
modes() { tmux -L "$socket" display -p -t e2e '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{keypad_flag}#{keypad_cursor_flag}'; }
start "$work/signal"
expect "Alt-X Exit  F10 Menü  F1 Hilfe"
[ "$(modes)" != "00000" ] || fail "the planner's screen shows no terminal modes: $(modes)"
planner=$(pgrep -P "$(tmux -L "$socket" display -p -t e2e '#{pane_pid}')" -x korvadex) || fail "no planner process"
kill -SEGV "$planner"
for _ in $(seq "${E2E_WAIT:-300}"); do
  [ -f "$work/exit" ] && break
  sleep 0.1
done
[ "$(modes)" = "00000" ] || fail "terminal modes left on after the crash: $(modes)"
expect_exit 139
echo "ok"
