#!/usr/bin/env bash
# The commands without the screen on the real korvadex: a department and an area made through the
# menus; while that planner runs, the reading commands read and import is refused; after it ended,
# import of an .ics file (a weekly series with an exception, an all-day event, an umlaut), the
# queries with their output and exit codes, export and its re-import into a second directory with
# the same appointments; a wrong line exits with 2.
# Usage: commands_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"
korvadex() { "$work/korvadex" --daten "$work" "$@" >"$work/out" 2>"$work/err"; echo $? >"$work/code"; }
# Checks the exit code $1 and that standard output is $2 exactly.
expect_output() {
  [ "$(cat "$work/code")" = "$1" ] || fail "exit $(cat "$work/code") instead of $1: $(cat "$work/err")"
  [ "$(cat "$work/out")" = "$2" ] || fail "output: $(cat "$work/out")"
}

printf '%s\r\n' "BEGIN:VCALENDAR" "VERSION:2.0" "PRODID:-//Test//Test//EN" \
  "BEGIN:VEVENT" "UID:serie" "DTSTART:20300304T090000" "DTEND:20300304T100000" \
  "RRULE:FREQ=WEEKLY;COUNT=3" "EXDATE:20300311T090000" "SUMMARY:Besprechung Küche" "END:VEVENT" \
  "BEGIN:VEVENT" "UID:tag" "DTSTART;VALUE=DATE:20300305" "DTEND;VALUE=DATE:20300306" \
  "SUMMARY:Inventur" "END:VEVENT" "END:VCALENDAR" >"$work/neu.ics"

start "$work"
expect "Datei  Termine  Anzeige"
make_record 0 Abteilung "Labor"
make_record 1 Bereich "Raum A"

# The planner holds the directory: reading works, import is refused and stores nothing.
korvadex termine 2030-03-04
expect_output 1 ""
korvadex import --ical "$work/neu.ics" --bereich "Raum A" --von 2030-01-01
expect_output 3 ""
grep -q "wird bereits von einem anderen Korvadex benutzt" "$work/err" || fail "import: $(cat "$work/err")"
keys M-x
expect_exit

korvadex import --ical "$work/neu.ics" --bereich "Raum A" --von 2030-01-01 --bis 2030-12-31
expect_output 0 "3 Termine aus 2 Ereignissen übernommen."
korvadex termine 4.3.2030 2030-03-31
week="Mo.,  4. 3. 2030, 09:00 - 10:00  Labor / Raum A  Besprechung Küche
Di.,  5. 3. 2030  Labor / Raum A  Inventur
Mo., 18. 3. 2030, 09:00 - 10:00  Labor / Raum A  Besprechung Küche"
expect_output 0 "$week"
korvadex termine 2030-03-04 --bereich "raum a"
expect_output 0 "Mo.,  4. 3. 2030, 09:00 - 10:00  Labor / Raum A  Besprechung Küche"
korvadex suchen "#KÜCHE"
expect_output 0 "Mo.,  4. 3. 2030, 09:00 - 10:00  Labor / Raum A  Besprechung Küche
Mo., 18. 3. 2030, 09:00 - 10:00  Labor / Raum A  Besprechung Küche"
korvadex suchen "#KÜCHE" --gross-klein
expect_output 1 ""
korvadex frei "Raum A" 2030-03-04 480
expect_output 0 "Mo.  4. 3. 2030, 10:00
Di.  5. 3. 2030, 08:00 - 10:00
Mi.  6. 3. 2030, 08:00 - 10:00
Do.  7. 3. 2030, 08:00 - 10:00
Fr.  8. 3. 2030, 08:00 - 10:00"

# The same appointment again collides: refused with its reason, exit 1.
korvadex import --ical "$work/neu.ics" --bereich "Raum A" --von 2030-01-01 --bis 2030-12-31
expect_output 1 "1 Termine aus 1 Ereignissen übernommen, 1 Ereignisse abgewiesen."
grep -q "„Besprechung Küche“: 4. 3. 2030 09:00: Gewünschter Termin ist belegt" "$work/err" || fail "$(cat "$work/err")"

# Export, and its import into a second directory with the same organisation.
korvadex export --ical "$work/alle.ics" --von 2030-03-04 --bis 2030-03-04
expect_output 0 ""
grep -q "SUMMARY:Besprechung Küche" "$work/alle.ics" || fail "export: $(cat "$work/alle.ics")"
grep -q "Inventur" "$work/alle.ics" && fail "export outside its period"
korvadex export --ical "$work/alle.ics"
mkdir "$work/zweit"
cp "$work/PLAN.ABT" "$work/PLAN.BER" "$work/zweit/"
"$work/korvadex" --daten "$work/zweit" import --ical "$work/alle.ics" --bereich "Raum A" >/dev/null ||
  fail "re-import: exit $?"
"$work/korvadex" --daten "$work/zweit" termine 2030-03-01 2030-03-31 >"$work/zweit.txt"
korvadex termine 2030-03-01 2030-03-31
[ "$(cat "$work/zweit.txt")" = "$(cat "$work/out")" ] || fail "re-import differs: $(cat "$work/zweit.txt")"

# A wrong line.
korvadex termine 32.13.
expect_output 2 ""
grep -q "ungültiges Datum „32.13.“" "$work/err" || fail "wrong date: $(cat "$work/err")"
echo "ok"
