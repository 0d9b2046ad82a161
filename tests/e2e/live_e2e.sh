#!/usr/bin/env bash
# Two planners of one user on the tests' private server, in one data directory, each in a tmux
# server of its own: what A stores with F2 appears in B's open day overview and day list without
# a key pressed in B; B gets the conflict dialog for A's time; A deletes it and it leaves B's
# views; a department renamed in A is in B's next department list; an appointment stored by
# `korvadex neu` from a shell appears in both; after B's connection was lost, B connects again by
# itself and both hear each other again.
# Usage: live_e2e.sh <directory with korvadex and G_KAL.GK3> <state file of tests/support/test_server>
set -u
bin_dir=$1
state=$2
source "$(dirname "$0")/e2e_lib.sh"

database="e2e_live_$$"
make_server_database "$database" "$state"
trap 'tmux -L "$socket_a" kill-server 2>/dev/null; tmux -L "$socket_b" kill-server 2>/dev/null
      psql "$maintenance" -qc "DROP DATABASE IF EXISTS $database WITH (FORCE)"; rm -rf "$work"' EXIT

upload_labor

socket_a=none socket_b=none
planner a
planner b
# B: the day overview of today above the day list, both in sight.
keys F4
expect "Datum eingeben:"
keys Enter
expect "Zeit:"
# A working day shows 8:00 on, a day without working time (weekend, holiday) the whole day; the
# time is one whose hour the overview shows beside the list.
if screen | grep -q "Zeit: .*09:00"; then times="08:30 11:00 13:00 14:00"; else times="00:30 04:00 05:00 06:00"; fi
read -r time later third fourth <<<"$times"
day_list
keys M-f
expect "Untereinander"
keys u
expect "Zeit:"

as a
day_list
keys F2
expect "Termin ändern"
fill_appointment "Zahnarzt Meier" "$time" "60"
expect_gone "Termin ändern"
expect "$time # Labor      Zahnarzt Meier"

# B's list is the right half of the screen.
as b
expect "$time # Labor      Zahna"
expect "############"
keys F2
expect "Termin ändern"
fill_appointment "Auch da" "$time" "60"
expect "Gewünschter Termin ist belegt"
keys Escape
expect_gone "Gewünschter Termin"
keys Escape
expect_gone "Termin ändern"

as a
keys M-t
expect "Datum ändern"
keys l
expect_gone "Zahnarzt Meier"
as b
expect_gone "Zahnarzt Meier"
expect_gone "############"

as a
open_organisation_list 0 Abteilung
keys M-e
expect "Abteilung ändern"
keys C-y
keys -l "Chemie"
keys Enter
expect "║  Chemie"
keys Enter
expect_gone "Abteilung editieren"
# Editing the organisation closed A's views; the selection dialog keeps its last choice.
keys F3
expect "Liste anzeigen"
keys Enter
expect "Tag ("

"$work/korvadex" --daten "$work" --server "$url" neu "Raum A" heute "$later" 30 "Vom Telefon" >/dev/null ||
  fail "neu failed"
expect "$later # Chemie     Vom Telefon"
as b
expect "$later # Chemie     Vom T"
open_organisation_list 0 Abteilung
expect "║  Chemie"
keys Escape
expect_gone "Abteilung editieren"

# B's connection goes, as when the server restarts: B connects again by itself, its views read
# again and hear A again without a key pressed in B, and what B stores then A sees.
keys F3
expect "Liste anzeigen"
keys Enter
expect "Tag ("
psql "$maintenance" -qc "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'planner_b'" \
  >/dev/null || fail "the connection of B could not be ended"
as a
keys F2
expect "Termin ändern"
fill_appointment "Nach dem Neustart" "$third" "60"
expect_gone "Termin ändern"
as b
expect "$third # Chemie     Nach dem Neustart"
as a
keys F2
expect "Termin ändern"
fill_appointment "Wieder gehört" "$fourth" "30"
expect_gone "Termin ändern"
as b
expect "$fourth # Chemie     Wieder gehört"
keys F2
expect "Termin ändern"
fill_appointment "Von B" "$time" "30"
expect_gone "Termin ändern"
as a
expect "$time # Chemie     Von B"

for side in a b; do
  as $side
  keys M-x
  expect_exit
done
echo "ok"
