#!/usr/bin/env bash
# The calendar windows on the real korvadex in tmux: F9, Alt+F9 with a typed date, Ctrl+F9 and
# Shift+F9 on that date.
# Usage: calendar_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"

start "$work"
expect "Kalender  Fenster  Hilfe"
keys F9
expect "G_KAL.GK3 (K)"
expect "- Jh Jz J MM J Jz Jh +"
keys M-F9
expect "Datum eingeben"
keys "24.12.1992" Enter
expect "Dezember  1992"
expect "25.12.: 1. Weihnachtstag"
keys C-F9
expect "Donnerstag, 24.12. 1992"
keys S-F9
expect "GK3 (B)"
expect "bis:      24.12. 1992"
keys M-x
expect_exit
echo "ok"
