#!/usr/bin/env bash
# The colour dialog in the real korvadex: a colour chosen is saved to PLAN.CFG, and after a
# restart the screen shows it. The video mode asked of a terminal that keeps its size (tmux)
# is reported and not saved.
# Usage: settings_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

mkdir "$work/planner"
cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/planner/"
cfg="$work/planner/PLAN.CFG"
# The colour palette's entry 1 (the desktop) is byte 220 + 1 of PLAN.CFG.
desktop_colour() { od -An -tx1 -j221 -N1 "$cfg" | tr -d ' '; }

start "$work/planner"
expect "Alt-X Exit  F10 Menü"
keys M-o                                # Optionen
expect "Arbeitstag einrichten"
keys Down Enter                         # Farben
expect "Vordergrund"
keys Tab Tab Right                      # group Desktop, item Farbe, foreground 1 → 2
keys M-k
expect_gone "Vordergrund"
for _ in $(seq 100); do [ -f "$cfg" ] && break; sleep 0.1; done
[ "$(stat -c %s "$cfg" 2>/dev/null)" = 630 ] || fail "PLAN.CFG was not saved with 630 bytes"
[ "$(desktop_colour)" = 72 ] || fail "desktop colour saved as $(desktop_colour), not 72"
keys M-x
expect_exit

# After the restart the desktop is drawn in the saved colour: green on gray.
start "$work/planner"
expect "Alt-X Exit  F10 Menü"
tmux -L "$socket" capture-pane -e -p -t e2e | sed -n 2p | grep -q $'\e\\[[0-9;]*32' \
  || fail "the desktop is not drawn in green after the restart"
saved=$(od -An -tx1 "$cfg")
keys M-o                                # Optionen
expect "Arbeitstag einrichten"
keys Down Down Down Enter               # Videomodus
expect "43/50 Zeilen"
keys Down Enter
expect "Größe behalten."
keys Enter
expect_gone "Größe behalten."
[ "$(od -An -tx1 "$cfg")" = "$saved" ] || fail "PLAN.CFG changed although the mode did not"
keys M-x
expect_exit
echo "ok"
