#!/usr/bin/env bash
# Appointments through the real korvadex: with a department and an area made through the menus,
# F2 stores an appointment at 09:00 for 60 minutes, which is in PLAN.TER after Alt+X; after a
# restart a second one at 09:30 meets the first in the conflict dialog; F8 finds a free slot and
# stores it.
# Usage: appointments_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"

# Waits for the appointment dialog; a start-time chooser on the way (a candidate with a choice of
# starts) is confirmed once.
expect_appointment_dialog() {
  for _ in $(seq "${E2E_WAIT:-300}"); do
    shown=$(screen)
    grep -qF "Termin ändern" <<<"$shown" && return 0
    if grep -qF "Zeit für den" <<<"$shown"; then
      keys Enter
      expect "Termin ändern"
      return 0
    fi
    sleep 0.1
  done
  fail "the appointment dialog does not open"
}

start_with_area

keys F2
expect "Termin ändern"
expect "(Raum A)"
fill_appointment "Erster Termin" "09:00" "60"
expect_gone "Termin ändern"
quit_saving
grep -q "Erster Termin" "$work/PLAN.TER" || fail "PLAN.TER lacks the first appointment"

start "$work"
expect "Datei  Termine  Anzeige"
keys F2
expect "Termin ändern"
fill_appointment "Zweiter Termin" "09:30" "30"
expect "Gewünschter Termin ist belegt"
expect "09:30 - 10:00: "
keys Escape
expect_gone "Gewünschter Termin"

keys F8
expect "Terminwunsch:"
keys -l "60"
keys Enter
expect "Termin auswählen"
keys Enter
expect_appointment_dialog
keys -l "Frei gefunden"
keys Enter
expect_gone "Termin ändern"
quit_saving
grep -q "Erster Termin" "$work/PLAN.TER" || fail "PLAN.TER lost the first appointment"
grep -q "Frei gefunden" "$work/PLAN.TER" || fail "PLAN.TER lacks the free slot's appointment"
! grep -q "Zweiter Termin" "$work/PLAN.TER" || fail "the refused appointment was stored"
echo "ok"
