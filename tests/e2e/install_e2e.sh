#!/usr/bin/env bash
# The installed programs: `cmake --install` into a temporary prefix, the answers of --help,
# --version and a wrong option, the refusal without a terminal; then the installed planner in
# tmux with a fresh HOME, which works in ~/.local/share/korvadex with the supplied calendar and
# help; a second planner refused while the first runs, accepted after the first was killed with
# SIGKILL; the note on a small terminal; Ctrl+Z and fg; SIGTERM during a dialog and SIGHUP leave files that the next start
# opens without rebuilding its indexes, with nothing lost.
# Usage: install_e2e.sh <directory with the built programs>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

prefix="$work/prefix"
home="$work/home"
data="$home/.local/share/korvadex"
mkdir "$home"
cmake --install "$bin_dir/.." --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for file in bin/korvadex bin/quorvel share/man/man1/korvadex.1 share/man/man1/quorvel.1 \
            share/korvadex/G_KAL.GK3 share/korvadex/KORVADEX.HLP share/korvadex/KORVADEX.HLQ \
            share/korvadex/KORVADEX.HSD share/korvadex/KVHLP.DEF share/systemd/user/korvadex-erinnern.service; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
grep -qx "ExecStart=$prefix/bin/korvadex erinnern" "$prefix/share/systemd/user/korvadex-erinnern.service" ||
  fail "the reminder service does not start the installed planner"

# --help and --version on standard output with 0; a wrong option on standard error with 2.
for program in korvadex quorvel; do
  "$prefix/bin/$program" --help >"$work/out" 2>"$work/err" || fail "$program --help: exit $?"
  grep -q "^Aufruf: $program" "$work/out" && [ ! -s "$work/err" ] || fail "$program --help: $(cat "$work/out")"
  [ "$("$prefix/bin/$program" --version)" = "$program (Korvadex) 1.0" ] || fail "$program --version"
  "$prefix/bin/$program" --gibtsnicht >"$work/out" 2>"$work/err"
  [ $? = 2 ] && [ ! -s "$work/out" ] || fail "$program --gibtsnicht: not exit 2 with nothing on stdout"
  grep -q "unbekannte Option „--gibtsnicht“" "$work/err" || fail "$program --gibtsnicht: $(cat "$work/err")"
done
# Without a terminal: a message and at once a non-zero exit, nothing on standard output.
HOME="$home" "$prefix/bin/korvadex" </dev/null >"$work/out" 2>"$work/err"
[ $? = 1 ] && [ ! -s "$work/out" ] || fail "without a terminal: not exit 1 with nothing on stdout"
grep -q "ohne Terminal" "$work/err" || fail "without a terminal: $(cat "$work/err")"
[ ! -e "$data" ] || fail "without a terminal the data directory was made"

# The installed planner as a fresh user would start it; its process id lands in $work/pid.
planner="env -u XDG_DATA_HOME -u KORVADEX_DATA HOME=$home TERM=$term $prefix/bin/korvadex"
start_installed() { start_command "cd $work && sh -c 'echo \$\$ > $work/pid; exec $planner'"; }
wait_ended() {
  for _ in $(seq "${E2E_WAIT:-300}"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "process $1 does not end"
}
# Closed cleanly: no marker, and the indexes carry the data file's time, so the next start trusts
# them instead of rebuilding them.
expect_closed_cleanly() {
  [ ! -e "$data/PLAN.TER.open~" ] || fail "$1 left the appointment file open"
  local data_time
  data_time=$(stat -c %y "$data/PLAN.TER")
  for index in PLANDAT PLANABT PLANBER; do
    [ "$(stat -c %y "$data/$index.IDX")" = "$data_time" ] || fail "$1: $index.IDX not closed with PLAN.TER"
  done
}

start_installed
expect "Datei  Termine  Anzeige"
first=$(cat "$work/pid")
for file in PLAN.TER PLANDAT.IDX G_KAL.GK3 PLAN.LCK; do
  [ -f "$data/$file" ] || fail "no $file in $data"
done
[ ! -e "$data/KORVADEX.HLP" ] || fail "the help was copied, not read where it was supplied"
keys F1
expect "Hilfe zur Hilfe"
keys Escape
expect_gone "Hilfe zur Hilfe"

# Runs the command line $2 on a terminal of its own (a second tmux window) and waits until it
# ends; its standard error lands in $work/$1.err, its exit code in $work/$1.exit.
run_beside() {
  tmux -L "$socket" new-window -d -c "$work" -t e2e "$2 2>$work/$1.err; echo \$? > $work/$1.exit"
  for _ in $(seq "${E2E_WAIT:-300}"); do [ -s "$work/$1.exit" ] && return 0; sleep 0.1; done
  fail "$1 does not end"
}

# A second planner on the same directory: refused, files untouched.
before=$(ls -l --time-style=full-iso "$data")
run_beside second "$planner"
[ "$(cat "$work/second.exit")" = 1 ] || fail "second planner: exit $(cat "$work/second.exit")"
grep -qF "Das Datenverzeichnis $data/ wird bereits von einem anderen Korvadex benutzt." "$work/second.err" ||
  fail "second planner: $(cat "$work/second.err")"
[ "$(ls -l --time-style=full-iso "$data")" = "$before" ] || fail "the second planner touched the files"
# A data directory named on the command line must exist.
run_beside missing "$planner --daten fehlt"
[ "$(cat "$work/missing.exit")" = 1 ] && grep -qF "das Datenverzeichnis $work/fehlt/ gibt es nicht" "$work/missing.err" ||
  fail "--daten fehlt: exit $(cat "$work/missing.exit"): $(cat "$work/missing.err")"

# A terminal below 80 × 25 gets a note instead of a broken screen, until it is large again.
tmux -L "$socket" resize-window -t e2e -x 60 -y 20
expect "Das Terminal ist zu klein."
expect "(jetzt 60 x 20)"
tmux -L "$socket" resize-window -t e2e -x 80 -y 25
expect "Alt-X Exit  F10 Menü"
expect_gone "zu klein"

# Ctrl+Z stops the planner, fg brings it back with its screen.
keys C-z
expect "Stopped"
expect_gone "Alt-X Exit"
keys "fg" Enter
expect "Alt-X Exit  F10 Menü"
expect "Datei  Termine  Anzeige"

# Killed without a chance to clean up: its lock goes with it.
kill -KILL "$first"
wait_ended "$first"
tmux -L "$socket" kill-server

start_installed
expect "Datei  Termine  Anzeige"
make_record 0 Abteilung "Labor"
make_record 1 Bereich "Raum A"
keys F2
expect "Termin ändern"
fill_appointment "Vor dem Signal" "09:00" "60"
expect_gone "Termin ändern"
keys F2                                # a dialog is open when the signal comes
expect "Termin ändern"
[ -e "$data/PLAN.TER.open~" ] || fail "no marker while the appointment file is changed"
kill -TERM "$(cat "$work/pid")"
expect_exit 143
expect_closed_cleanly SIGTERM
grep -q "Vor dem Signal" "$data/PLAN.TER" || fail "SIGTERM lost the appointment"

# The next start finds the appointment through its indexes.
start_installed
expect "Datei  Termine  Anzeige"
keys F2
expect "Termin ändern"
fill_appointment "Daneben" "09:30" "30"
expect "Gewünschter Termin ist belegt"
# The terminal closes (SIGHUP) while the conflict dialog is open.
last=$(cat "$work/pid")
tmux -L "$socket" kill-server
wait_ended "$last"
expect_closed_cleanly SIGHUP
echo "ok"
