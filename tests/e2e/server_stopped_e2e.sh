#!/usr/bin/env bash
# The server stopped while two planners and `korvadex erinnern` run on it, and started again, on
# a server of this script's own (never the one the other tests share): A's store gives the retry
# box and is not reported stored; once the server is back, "Ja" stores it, and B, which connected
# again by itself, shows it without a key pressed; erinnern says that the server went and came
# back, and reminds of what is stored then.
# Usage: server_stopped_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

own_state="$work/server.state"
server() { "$(dirname "$0")/../support/test_server" "$1" "$own_state" >/dev/null; }
socket_a=none socket_b=none follower=
trap 'tmux -L "$socket_a" kill-server 2>/dev/null; tmux -L "$socket_b" kill-server 2>/dev/null
      [ -n "$follower" ] && kill "$follower" 2>/dev/null; server stop; rm -rf "$work"' EXIT
server start || fail "the server of this test did not start"
make_server_database korvadex "$own_state"
upload_labor
unset DISPLAY WAYLAND_DISPLAY

# A time today far from now, so that no reminder of it comes in between.
if [ "$(date +%H)" -lt 12 ]; then time="22:00"; else time="02:00"; fi

# Stores an appointment of 5 minutes at the instant $1 in Raum A with the text $2.
store() {
  "$work/korvadex" --daten "$work" --server "$url" neu "Raum A" "$(date -d "@$1" +%F)" "$(date -d "@$1" +%H:%M)" 5 \
    "$2" >/dev/null || fail "neu $2"
}
# erinnern runs and listens once it reminds of what was stored after its start: the next start on
# the 5-minute grid at least two minutes from now is within its lead time.
"$work/korvadex" --daten "$work" --server "$url" erinnern --bereich "Raum A" --vorlauf 15 >"$work/erinnern.out" 2>&1 &
follower=$!
first=$(( ($(date +%s) + 120 + 299) / 300 * 300 ))
store "$first" "Vorher"
expect_in_file "$work/erinnern.out" "Raum A Vorher"

planner a
day_list
planner b
day_list

server pause || fail "the server did not stop"
expect_in_file "$work/erinnern.out" "nicht erreichbar!"
as a
keys F2
expect "Termin ändern"
fill_appointment "Im Stillstand" "$time" "60"
expect "nicht erreichbar!"
screen | grep -qF "$time # Labor" && fail "reported stored while the server is stopped"

server resume || fail "the server did not start again"
expect_in_file "$work/erinnern.out" "wieder verbunden"
keys M-j
expect_gone "Termin ändern"
expect "$time # Labor      Im Stillstand"
as b
expect "$time # Labor      Im Stillstand"
[ "$(screen | grep -c "Im Stillstand")" = 1 ] || fail "stored more than once"
for side in a b; do
  as $side
  keys M-x
  expect_exit
done

# What is stored now erinnern hears through the connection it made again.
store $((first + 300)) "Wieder da"
expect_in_file "$work/erinnern.out" "Raum A Wieder da"
kill -TERM "$follower"
wait "$follower" || fail "erinnern ended with $?"
follower=
[ "$(grep -c "wieder verbunden" "$work/erinnern.out")" = 1 ] || fail "erinnern wrote: $(cat "$work/erinnern.out")"
echo "ok"
