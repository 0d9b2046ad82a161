#!/usr/bin/env bash
# Drives the real korvadex in tmux (80 × 25, xterm keys) and checks what the terminal shows.
# Usage: planner_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

mkdir "$work/with" "$work/without"
cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/with/"
cp "$bin_dir/korvadex" "$work/without/"

# With the default calendar: menus, window list, exit.
start "$work/with"
expect "Datei  Termine  Anzeige  Optionen  Kalender  Fenster  Hilfe"
expect "Alt-X Exit  F10 Menü  F1 Hilfe"
keys F10 Right
expect "Betriebssystem"
expect "Beenden  ALT-X"
keys Escape
expect_gone "Betriebssystem"
keys F10 Enter                 # ≡ → Taschenrechner: the window list needs an open window
expect "Taschenrechner"
keys M-0
expect "Fenster-Liste"
keys Escape
expect_gone "Fenster-Liste"
keys M-x
expect_exit

# Without it: the loader's message, then the planner ends.
start "$work/without"
expect "Datei G_KAL.GK3: Datei nicht"
keys Escape
expect_exit
echo "ok"
