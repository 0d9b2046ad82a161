#!/usr/bin/env bash
# Several workplaces on the real korvadex and the tests' private server: a file set made through
# the menus is uploaded; a command books a time, and the planner on the server gets the conflict
# dialog for it, stores another with F2 and makes an area; the commands answer from the server (also through
# KORVADEX_SERVER); a server that cannot be reached ends a command with 3, named without its
# password.
# Usage: server_e2e.sh <directory with korvadex and G_KAL.GK3> <state file of tests/support/test_server>
set -u
bin_dir=$1
state=$2
source "$(dirname "$0")/e2e_lib.sh"

database="e2e_$$"
make_server_database "$database" "$state"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"
korvadex() { "$work/korvadex" --daten "$work" "$@" >"$work/out" 2>"$work/err"; echo $? >"$work/code"; }
expect_code() {
  [ "$(cat "$work/code")" = "$1" ] || fail "exit $(cat "$work/code") instead of $1: $(cat "$work/err")"
}

start_with_area
keys M-x
expect_exit

korvadex --server "$url" hochladen "$work"
expect_code 0
[ "$(cat "$work/out")" = "1 Abteilungen, 1 Bereiche und 0 Termine hochgeladen." ] || fail "hochladen: $(cat "$work/out")"
korvadex --server "$url" neu "Raum A" heute 09:00 60 "Von der Anmeldung"
expect_code 0

start_command "cd $work && TERM=$term ./korvadex --server '$url'"
expect "Datei  Termine  Anzeige"
keys F2
expect "Termin ändern"
fill_appointment "Zweiter Termin" "09:30" "30"
expect "Gewünschter Termin ist belegt"
keys Escape
expect_gone "Gewünschter Termin"
keys F2
expect "Termin ändern"
fill_appointment "Zweiter Termin" "11:00" "30"
expect_gone "Termin ändern"
make_record 1 Bereich "Raum B"
keys M-x
expect_exit

KORVADEX_SERVER="$url" korvadex termine heute
expect_code 0
grep -q "09:00 - 10:00  Labor / Raum A  Von der Anmeldung" "$work/out" || fail "termine: $(cat "$work/out")"
grep -q "11:00 - 11:30  Labor / Raum A  Zweiter Termin" "$work/out" || fail "termine: $(cat "$work/out")"
korvadex --server "$url" termine heute --bereich "Raum B"
expect_code 1
korvadex --server "$url" neu "Raum A" heute 10:45 30 "Zu lang"
expect_code 1
grep -q "Gewünschte Dauer nicht möglich (max. 15 min.)" "$work/err" || fail "neu: $(cat "$work/err")"

korvadex --server "postgresql://planer:geheim@/korvadex?host=/nonexistent" termine
expect_code 3
grep -q "Server postgresql://planer:\*\*\*@/korvadex?host=/nonexistent: nicht erreichbar!" "$work/err" || fail "unreachable: $(cat "$work/err")"
grep -q geheim "$work/err" && fail "the password is shown: $(cat "$work/err")"

psql "$maintenance" -qc "DROP DATABASE $database WITH (FORCE)"
echo "ok"
