# Shared by the end-to-end scripts: a tmux server of their own, keys, and waiting for what the
# screen shows (never for a fixed time). Source it from a script; it makes $work (removed at the
# end) and $term (the TERM of the programs: E2E_TERM, else xterm-256color), and defines start,
# start_command, keys, screen, expect, expect_gone, expect_exit, fail, open_organisation_list,
# make_record, fill_appointment, quit_saving, start_with_area, make_server_database, expect_in_file
# and, for planners side by side on a server, upload_labor, planner, as and day_list.
work=$(mktemp -d)
# The programs read no configuration of the user who runs the tests.
export XDG_CONFIG_HOME="$work/config"
socket="korvadex-e2e-$$"
starts=0
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; echo "--- screen ---"; screen; exit 1; }
screen() { tmux -L "$socket" capture-pane -p -t e2e 2>/dev/null; }
keys() { tmux -L "$socket" send-keys -t e2e "$@"; }
# Waits until the screen shows the text (grep -F), up to E2E_WAIT tenths of a second (default 300:
# a loaded machine may need long, a passing test never waits more than the program takes).
expect() {
  for _ in $(seq "${E2E_WAIT:-300}"); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "screen does not show '$1'"
}
# Waits in the same way until the file $1 holds the text $2 (a program's output).
expect_in_file() {
  for _ in $(seq "${E2E_WAIT:-300}"); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$1 does not hold '$2' but: $(cat "$1" 2>/dev/null)"
}
expect_gone() {
  for _ in $(seq "${E2E_WAIT:-300}"); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "screen still shows '$1'"
}
# The terminal description the programs run under (CMake runs the scripts under several).
term=${E2E_TERM:-xterm-256color}
# Starts the planner from $1 and records its exit code in $work/exit.
start() { start_command "cd $1 && TERM=$term ./korvadex"; }
# A planner directory $work/planner with both programs and every supplied file, for the scripts
# that run quorvel from the planner.
make_planner_with_quorvel() {
  mkdir "$work/planner"
  cp "$bin_dir/korvadex" "$bin_dir/quorvel" "$bin_dir/G_KAL.GK3" "$bin_dir/KORVADEX.HLP" "$bin_dir/KORVADEX.HLQ" \
     "$bin_dir/KORVADEX.HSD" "$bin_dir/KVHLP.DEF" "$work/planner/"
}
# Where start_command records the exit code; a script that runs two programs at once names one
# of its own for each (with the socket of its tmux server).
exit_file="$work/exit"
# Types the command line $1 into the shell of a new tmux server and records its exit code in
# $exit_file.
start_command() {
  rm -f "$exit_file"
  # A server of its own for every start: the one just killed may still be going away.
  starts=$((starts + 1))
  socket="korvadex-e2e-$$-$starts"
  tmux -L "$socket" -f /dev/null new-session -d -s e2e -x 80 -y 25
  tmux -L "$socket" set -g xterm-keys on
  keys "$1; echo \"EXIT=\$?\" > $exit_file" Enter
}
# Waits for the exit code $1 (default 0) in $exit_file, then ends the tmux server.
expect_exit() {
  for _ in $(seq "${E2E_WAIT:-300}"); do
    [ -s "$exit_file" ] && break  # written, not only made
    sleep 0.1
  done
  [ "$(cat "$exit_file" 2>/dev/null)" = "EXIT=${1:-0}" ] || fail "exit code: $(cat "$exit_file" 2>/dev/null || echo none)"
  tmux -L "$socket" kill-server 2>/dev/null
}


# In the planner: opens "Datei" → item $1 (0 Abteilung, 1 Bereich), confirms the warning and
# waits for the list "$2 editieren".
open_organisation_list() {
  keys F10 Right
  expect "Betriebssystem"
  for _ in $(seq "$1"); do keys Down; done
  keys Enter
  expect "Achtung!"
  keys Enter
  expect "$2 editieren"
}

# Makes a new record named $3 in the list "$2 editieren" of "Datei" → item $1 (0 Abteilung,
# 1 Bereich).
make_record() {
  open_organisation_list "$1" "$2"
  keys M-n
  expect "$2 ändern"
  keys -l "$3"
  keys Enter
  expect "║  $3"
  keys Enter
  expect_gone "$2 editieren"
}

# Ends the planner, keeping the changes of the appointment file.
quit_saving() {
  keys M-x
  expect "Änderungen in der Termindatei"
  keys M-j
  expect_exit
}

# Starts the planner in $work and makes the department "Labor" with the area "Raum A".
start_with_area() {
  start "$work"
  expect "Datei  Termine  Anzeige"
  make_record 0 Abteilung "Labor"
  make_record 1 Bereich "Raum A"
}

# Makes the database $1 on the tests' private server, whose state file is $2: sets $maintenance
# (a connection to the server for psql) and $url (the database for --server).
make_server_database() {
  maintenance=$(sed -n 2p "$2" 2>/dev/null)
  [ -n "$maintenance" ] || fail "the private test server is not running (no connection in $2)"
  psql "$maintenance" -qc "CREATE DATABASE $1" || fail "CREATE DATABASE failed"
  url="host=$(sed -n 1p "$2") user=korvadex dbname=$1"
}

# Types the text $1, the time $2 and the duration $3 into the appointment dialog and confirms it.
fill_appointment() {
  keys -l "$1"
  keys M-z
  keys -l "$2"
  keys M-u
  keys -l "$3"
  keys Enter
}

# Copies the planner to $work and uploads to the server at $url the department Labor (1) with its
# area Raum A (1, 60 minutes, symbol #).
upload_labor() {
  cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/"
  printf '\x01\x00\x0a\x00\x0a\x00\x1e\x27\x05Labor\x01\x00' > "$work/PLAN.ABT"
  printf '\x01\x00\x0a\x00\x0a\x00\x1f\x27\x06Raum A\x01\x00\x01\x00\x3c\x00#' > "$work/PLAN.BER"
  "$work/korvadex" --daten "$work" --server "$url" hochladen "$work" >/dev/null || fail "hochladen failed"
}

# Starts the planner $1 (a, b, …) in $work on the server at $url, in a tmux server of its own
# ($socket_$1) with an exit file of its own; its server connection is named planner_$1.
planner() {
  exit_file="$work/exit_$1"
  start_command "cd $work && TERM=$term PGAPPNAME=planner_$1 ./korvadex --server '$url'"
  eval "socket_$1=\$socket"
  expect "Datei  Termine  Anzeige"
}
# Makes the planner $1 the one the keys go to and the screen is read from.
as() { socket=$(eval echo "\$socket_$1"); exit_file="$work/exit_$1"; }
# Opens a day list of today (F3, "Tag", all areas).
day_list() {
  keys F3
  expect "Liste anzeigen"
  keys Tab Tab Up Up Up Enter
  expect "Tag ("
}
