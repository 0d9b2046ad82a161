#!/usr/bin/env bash
# Departments and areas through the menus of the real korvadex: a department "Büro" and an area
# "Besprechungsraum" with the symbol "#" are made, the planner ends and starts again, and both
# are there, on the screen and in PLAN.ABT and PLAN.BER (code page 437).
# Usage: organisation_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"

start "$work"
expect "Datei  Termine  Anzeige"
open_organisation_list 0 Abteilung
keys M-n
expect "Abteilung ändern"
keys -l "Büro"
keys Enter
expect "║  Büro"
keys Enter
expect_gone "Abteilung editieren"

open_organisation_list 1 Bereich
keys M-n
expect "Bereich ändern"
expect "(Büro)"                    # a new area belongs to the first department
keys -l "Besprechungsraum"
keys M-s
for _ in $(seq 7); do keys PageDown; done   # 7 × 5 codes on from code 0: "#"
keys Enter
expect "║  Besprechungsraum"
keys Enter
expect_gone "Bereich editieren"
keys M-x
expect_exit

# Both files as the next start reads them: the name bytes in code page 437, the area's symbol
# its last byte.
grep -q "B$(printf '\x81')ro" "$work/PLAN.ABT" || fail "PLAN.ABT lacks Büro"
grep -q "Besprechungsraum" "$work/PLAN.BER" || fail "PLAN.BER lacks the area"
[ "$(tail -c 1 "$work/PLAN.BER")" = "#" ] || fail "the area's symbol is not #"

start "$work"
expect "Datei  Termine  Anzeige"
open_organisation_list 1 Bereich
expect "║  Besprechungsraum"
keys M-e
expect "(Büro)"
keys Escape
expect_gone "Bereich ändern"
keys Enter
expect_gone "Bereich editieren"
keys M-x
expect_exit
echo "ok"
