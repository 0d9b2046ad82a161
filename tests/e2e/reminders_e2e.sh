#!/usr/bin/env bash
# Reminders on the real korvadex: with korvadex.conf watching "Raum A" ten minutes ahead and an
# appointment starting in two to seven minutes, the planner shows the box "Erinnerung" with it and
# then the status line's "Nächster:"; `korvadex naechste` prints it; `korvadex erinnern` writes its
# line with a bell (no desktop session here) and ends with 0 on SIGTERM.
# Usage: reminders_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"
mkdir -p "$work/home/.config/korvadex"
printf 'erinnerung = ein\nvorlauf = 10\nbereich = Raum A\n' >"$work/home/.config/korvadex/korvadex.conf"
export HOME="$work/home"
unset XDG_CONFIG_HOME DISPLAY WAYLAND_DISPLAY

start_with_area
keys M-x
expect_exit

# The next start on the 5-minute grid at least two minutes from now.
now=$(date +%s)
start_at=$(( (now + 120 + 299) / 300 * 300 ))
time=$(date -d "@$start_at" +%H:%M)
line="$time Raum A Kontrolle"
[ "$(date -d "@$start_at" +%F)" = "$(date +%F)" ] || line="$(date -d "@$start_at" +%-d.%-m.) $line"
printf '%s\r\n' "BEGIN:VCALENDAR" "VERSION:2.0" "PRODID:-//Test//Test//EN" "BEGIN:VEVENT" "UID:bald" \
  "DTSTART:$(date -d "@$start_at" +%Y%m%dT%H%M00)" "DURATION:PT30M" "SUMMARY:Kontrolle" "END:VEVENT" \
  "END:VCALENDAR" >"$work/bald.ics"
"$work/korvadex" --daten "$work" import --ical "$work/bald.ics" --bereich "Raum A" >/dev/null || fail "import"

start_command "cd $work && HOME=$HOME TERM=$term ./korvadex"
expect "Erinnerung"
expect "$line"
keys Enter
expect "Nächster: $line"
keys M-x
expect_exit

[ "$("$work/korvadex" --daten "$work" naechste --bereich "Raum A")" = "$line" ] || fail "naechste"

"$work/korvadex" --daten "$work" erinnern >"$work/erinnern.out" 2>&1 &
follower=$!
for _ in $(seq 300); do
  grep -qF "Erinnerung: $line" "$work/erinnern.out" && break
  sleep 0.1
done
grep -qF $'\a'"Erinnerung: $line" "$work/erinnern.out" || fail "erinnern wrote: $(cat "$work/erinnern.out")"
kill -TERM "$follower"
wait "$follower" || fail "erinnern ended with $?"
echo "ok"
