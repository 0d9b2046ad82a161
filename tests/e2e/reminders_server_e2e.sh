#!/usr/bin/env bash
# `korvadex erinnern` on the tests' private server: it reminds of an appointment stored there by
# `korvadex neu` while it runs, heard through the server's announcement (the first appointment
# shows that it is running and listening; the second can only come through the announcement).
# Usage: reminders_server_e2e.sh <directory with korvadex and G_KAL.GK3> <state file of tests/support/test_server>
set -u
bin_dir=$1
state=$2
source "$(dirname "$0")/e2e_lib.sh"

database="e2e_reminders_$$"
make_server_database "$database" "$state"
trap 'kill "$follower" 2>/dev/null; psql "$maintenance" -qc "DROP DATABASE IF EXISTS $database WITH (FORCE)"
      rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

upload_labor
korvadex() { "$work/korvadex" --daten "$work" --server "$url" "$@"; }

# The next starts on the 5-minute grid at least two minutes from now, and five minutes after it.
now=$(date +%s)
first=$(( (now + 120 + 299) / 300 * 300 ))
second=$(( first + 300 ))
line() {
  local text="$(date -d "@$1" +%H:%M) Raum A $2"
  [ "$(date -d "@$1" +%F)" = "$(date +%F)" ] || text="$(date -d "@$1" +%-d.%-m.) $text"
  echo "$text"
}
# Waits until erinnern has written the reminder $1.
expect_reminder() { expect_in_file "$work/erinnern.out" "Erinnerung: $1"; }
store() { korvadex neu "Raum A" "$(date -d "@$1" +%F)" "$(date -d "@$1" +%H:%M)" 5 "$2" >/dev/null || fail "neu $2"; }

"$work/korvadex" --daten "$work" --server "$url" erinnern --bereich "Raum A" --vorlauf 15 >"$work/erinnern.out" 2>&1 &
follower=$!
store "$first" "Erste"
expect_reminder "$(line "$first" Erste)"
store "$second" "Zweite"
expect_reminder "$(line "$second" Zweite)"
kill -TERM "$follower"
wait "$follower" || fail "erinnern ended with $?"
echo "ok"
