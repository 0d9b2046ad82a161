#!/usr/bin/env bash
# The appointment views through the real korvadex: with a day overview (F4) and a day list (F3)
# of today open, an appointment stored with F2 appears in both at once; "Datum ändern" moves it
# to tomorrow, and it leaves both; F7 finds it by a pattern with "#" and "^".
# Usage: views_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"
# The department Labor (1) and its area Raum A (1, 60 minutes, symbol #).
printf '\x01\x00\x0a\x00\x0a\x00\x1e\x27\x05Labor\x01\x00' > "$work/PLAN.ABT"
printf '\x01\x00\x0a\x00\x0a\x00\x1f\x27\x06Raum A\x01\x00\x01\x00\x3c\x00#' > "$work/PLAN.BER"

start "$work"
expect "Datei  Termine  Anzeige"
keys F4
expect "Datum eingeben:"
keys Enter
expect "Zeit:"
# A working day shows 8:00 on, a day without working time (weekend, holiday) the whole day.
if screen | grep -q "Zeit: .*09:00"; then time="09:00"; else time="02:00"; fi
keys F3
expect "Liste anzeigen"
keys Tab Tab Up Up Up Enter
expect "Tag ("

keys F2
expect "Termin ändern"
keys -l "Zahnarzt Meier"
keys M-z
keys -l "$time"
keys Enter
expect_gone "Termin ändern"
expect "$time # Labor      Zahnarzt Meier"
keys F6
expect "############"

keys F6
expect "Tag ("
keys M-t
expect "Datum ändern"
keys d
expect "Neues Datum:"
keys Right Enter
expect_gone "Zahnarzt Meier"
keys F6
expect "Zeit:"
expect_gone "############"

keys F7
expect "Test suchen"
keys -l "^ahnarzt#m^ier"
keys Enter
expect 'Gesamt - "^ahnarzt#m^ier"'
expect "Zahnarzt Meier"

keys M-x
expect "Änderungen in der Termindatei"
keys M-j
expect_exit
echo "ok"
