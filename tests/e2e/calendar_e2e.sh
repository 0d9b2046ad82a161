#!/usr/bin/env bash
# The calendar windows on the real korvadex in tmux: F9, Alt+F9 with a typed date, Ctrl+F9 and
# Shift+F9 on that date, a click on a day; a holiday added in the editor shows in the month view
# and, saved, is there again after a restart in a larger terminal.
# Usage: calendar_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"

# A left click at column $1, row $2 of the screen (counted from 0), as the terminal reports it
# in the mouse mode the planner asks for: SGR where the terminal description says so (xterm's),
# else the X10 form with the position in two characters.
click() {
  if infocmp -1 "$term" | grep -qF 'kmous=\E[<'; then
    keys -l $'\e'"[<0;$(($1 + 1));$(($2 + 1))M"
    keys -l $'\e'"[<0;$(($1 + 1));$(($2 + 1))m"
  else
    local at
    at=$(printf "\\$(printf %03o $((33 + $1)))\\$(printf %03o $((33 + $2)))")
    keys -l $'\e'"[M $at"
    keys -l $'\e'"[M#$at"
  fi
}

# Waits until row $1 (counted from 1) shows the text $2.
expect_on_row() {
  for _ in $(seq "${E2E_WAIT:-300}"); do
    screen | sed -n "$1p" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "row $1 does not show '$2'"
}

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

# The month view sits at the top left: Tuesday 22 December is in the fourth week row.
keys M-1
click 5 10
expect " 22.12. 1992"                # the date calculation's "bis:"
keys M-2                             # the information window to the front
expect "Dienstag, 22.12. 1992"

# A new holiday on 17 December, made active, shows in the month view at once.
keys M-k
expect "Ände"
keys r f
expect "G_KAL.GK3 (F)"
keys IC                          # Ins: a new holiday before the first one
keys Enter
expect "Name:"
keys "Testtag" Enter
keys M-g
expect "Alte Einstellung: (nicht aktiv)"
keys M-t "17.12." M-a Enter
expect_gone "Alte Einstellung"
keys M-1                         # the month view to the front
expect "17.12.: Testtag"
keys M-k
expect "Speichern"
keys s
expect_gone "Speichern"
keys M-x
expect_exit
[ -f "$work/G_KAL.GK~" ] || fail "no backup of the calendar"

# Saved: after a restart in a larger terminal the month view of December shows it.
start "$work"
expect "Kalender  Fenster  Hilfe"
tmux -L "$socket" resize-window -t e2e -x 100 -y 35
expect_on_row 35 "Alt-X Exit"
keys F9
expect "G_KAL.GK3 (K)"
keys M-F9
expect "Datum eingeben"
keys "17.12.1992" Enter
expect "17.12.: Testtag"
keys C-F9
expect "Donnerstag, 17.12. 1992 (Testtag)"
expect_on_row 35 "Alt-X Exit"
keys M-x
expect_exit
echo "ok"
