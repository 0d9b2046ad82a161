#!/usr/bin/env bash
# Keys of common terminals through the real korvadex, under the TERM of E2E_TERM: in the
# appointment dialog Home and End (which tmux sends as ESC [ 1 ~ and ESC [ 4 ~, whatever the
# terminal description says) move in the text, and a sequence nobody knows (ESC [ 9 9 ~) is
# dropped; neither cancels the dialog or types characters. What was typed is stored.
# Usage: keys_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"
plan_dump="$bin_dir/../tests/plan_dump"

cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"

start_with_area

keys F2
expect "Termin ändern"
keys -l "Mitte"
keys Home
keys -l "Anfang "
keys End
keys -l " Ende"
expect "Anfang Mitte Ende"
tmux -L "$socket" send-keys -t e2e -H 1b 5b 39 39 7e
keys -l "!"
expect "Anfang Mitte Ende!"
keys M-z
keys -l "09:00"
keys M-u
keys -l "60"
keys Enter
expect_gone "Termin ändern"
quit_saving
"$plan_dump" "$work" | grep -q " 0 Anfang Mitte Ende!$" || fail "PLAN.TER lacks the text typed: $("$plan_dump" "$work")"
echo "ok"
