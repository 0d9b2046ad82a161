#!/usr/bin/env bash
# Help, the shell and Quorvel in the real programs: F1 shows the supplied help and Esc closes it;
# the shell shows the reminder and "exit" returns to the restored screen; "Dokumentation" runs
# quorvel, whose own screen moves the help window, compiles and formats from its menus, and the
# planner then shows the rebuilt help.
# Usage: help_e2e.sh <directory with korvadex, quorvel and the supplied files>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

make_planner_with_quorvel
# The shell the planner starts: /bin/sh, which shows its prompt variable PS1.
unset COMSPEC
export SHELL=/bin/sh PS1='$ '
# The row of the help window's top line, and its first column.
help_row() { screen | grep -n 'Hilfe ═' | head -1 | cut -d: -f1; }
help_column() { screen | grep 'Hilfe ═' | head -1 | sed 's/╔.*//' | wc -m; }

start "$work/planner"
expect "Alt-X Exit  F10 Menü"
keys F1
expect "Der Bildschirm"
expect "Hilfe zur Hilfe"
[ "$(help_row)" = 7 ] && [ "$(help_column)" = 6 ] || fail "help window not at 5, 5 (row $(help_row), column $(help_column))"
keys Escape
expect_gone "Der Bildschirm"

# The shell: the warning, the reminder above the prompt, and back with exit.
keys M-d
expect "Betriebssystem"
keys y
expect "Rückkehr zu KORVADEX mit EXIT!"
expect "Achtung!"
keys "echo shell-da" Enter
expect "shell-da"
keys "exit" Enter
expect "Alt-X Exit  F10 Menü"
expect_gone "shell-da"

# Dokumentation: quorvel's own screen; the help window two columns further right and one line
# lower, compiled and the manual formatted from its menus.
rm -f "$work/planner/KORVADEX.DOC"
keys M-o
expect "Dokumentation"
keys d
expect "Alt-X Exit  F10 Menü"
expect "Hilfedatei  Dokumentation"
keys M-h
expect "Größe des Fensters bestimmen"
keys g
expect "Größe/Position"
keys Right Right Down Enter Enter
expect_gone "Größe/Position"
keys M-h
expect "Hilfedatei erstellen"
keys h
keys M-d
expect "Datei formatieren"
keys d
for _ in $(seq 300); do [ -f "$work/planner/KORVADEX.DOC" ] && break; sleep 0.1; done
[ -f "$work/planner/KORVADEX.DOC" ] || fail "quorvel wrote no KORVADEX.DOC"
keys M-x
expect "Alt-X Exit  F10 Menü"
expect "Datei  Termine  Anzeige"
keys F1
expect "Der Bildschirm"
[ "$(help_row)" = 8 ] && [ "$(help_column)" = 8 ] || fail "help window not moved (row $(help_row), column $(help_column))"
keys Escape
expect_gone "Der Bildschirm"
keys M-x
expect_exit
echo "ok"
