#!/usr/bin/env bash
# Recurrence through the real korvadex: F2 enters an appointment on Friday 27 March 2026 with a
# weekly rule (Friday, moved to the working day after, three more times) set in the kind chooser
# and "Wöchentlich"; "Termine → Planung → Gesamt" plans it up to 30 April. PLAN.TER then holds
# three copies: Good Friday moved over Easter to Tuesday 7 April, then 10 and 17 April, every
# count 0.
# Usage: recurrence_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"
plan_dump="$bin_dir/../tests/plan_dump"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"

# In a month view: types the date $1 into the box a digit opens and waits for its month $2.
type_date() {
  keys -l "$1"
  expect "Datum eingeben"
  keys Enter
  expect "$2"
}

start_with_area

keys F2
expect "Termin ändern"
keys -l "Runde"
keys M-d
expect "Datum eingeben"
type_date "27.3.2026" "März  2026"
keys Enter
expect "27. 3. 2026"

keys M-w
expect "Art der Wiedervorlage:"
for _ in 1 2 3 4 5; do keys Down; done
keys Enter
expect "Wöchentlich"
keys -l "1"
keys M-m
expect "Montag"
for _ in 1 2 3 4; do keys Down; done
keys M-f Down Down
keys M-u
keys M-z
keys -l "3"
keys M-k
expect "Alle 1 Wochen Freitag. (Wt. danach)"
keys M-k
expect_gone "Termin ändern"

keys M-t
expect "Planung"
keys p
expect "Gesamt"
keys g
expect "Planen bis wann?"
type_date "30.4.2026" "April  2026"
keys Enter
expect_gone "Planen bis wann?"
quit_saving

expected="27. 3. 2026 0 Runde
 7. 4. 2026 0 Runde
10. 4. 2026 0 Runde
17. 4. 2026 0 Runde"
actual=$("$plan_dump" "$work") || fail "plan_dump failed"
[ "$actual" = "$expected" ] || fail "PLAN.TER holds:
$actual"
echo "ok"
