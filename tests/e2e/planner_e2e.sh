#!/usr/bin/env bash
# Drives the real korvadex in tmux (80 × 25, xterm keys) and checks what the terminal shows.
# Usage: planner_e2e.sh <directory with korvadex and G_KAL.GK3>
set -u
bin_dir=$1
work=$(mktemp -d)
socket="korvadex-e2e-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; echo "--- screen ---"; screen; exit 1; }
screen() { tmux -L "$socket" capture-pane -p -t e2e 2>/dev/null; }
keys() { tmux -L "$socket" send-keys -t e2e "$@"; }
# Waits up to 5 s until the screen shows the text (grep -F).
expect() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "screen does not show '$1'"
}
expect_gone() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "screen still shows '$1'"
}
# Starts the planner from $1 and records its exit code in $work/exit.
start() {
  rm -f "$work/exit"
  tmux -L "$socket" -f /dev/null new-session -d -s e2e -x 80 -y 25
  tmux -L "$socket" set -g xterm-keys on
  keys "cd $1 && TERM=xterm-256color ./korvadex; echo \"EXIT=\$?\" > $work/exit" Enter
}
expect_exit() {
  for _ in $(seq 50); do
    [ -f "$work/exit" ] && break
    sleep 0.1
  done
  [ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=0" ] || fail "exit code: $(cat "$work/exit" 2>/dev/null || echo none)"
  tmux -L "$socket" kill-server 2>/dev/null
}

mkdir "$work/with" "$work/without"
cp "$bin_dir/korvadex" "$bin_dir/G_KAL.GK3" "$work/with/"
cp "$bin_dir/korvadex" "$work/without/"

# With the default calendar: menus, window list, exit.
start "$work/with"
expect "Datei  Termine  Anzeige  Optionen  Kalender  Fenster  Hilfe"
expect "Alt-X Exit  F10 Menü  F1 Hilfe"
keys F10 Right
expect "Betriebssystem"
expect "Beenden  ALT-X"
keys Escape
expect_gone "Betriebssystem"
keys F10 Enter                 # ≡ → Taschenrechner: the window list needs an open window
expect "Taschenrechner"
keys M-0
expect "Fenster-Liste"
keys Escape
expect_gone "Fenster-Liste"
keys M-x
expect_exit

# Without it: the loader's message, then the planner ends.
start "$work/without"
expect "Datei G_KAL.GK3: Datei nicht"
keys Escape
expect_exit
echo "ok"
