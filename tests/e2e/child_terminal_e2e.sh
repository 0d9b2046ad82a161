#!/usr/bin/env bash
# The planner's terminal after a child program that was stopped: Ctrl+Z in quorvel (started from
# "Dokumentation") stops both, fg brings quorvel back, and after its Alt+X the planner reads keys
# at once again (Alt+O opens the menu instead of waiting for Enter).
# Usage: child_terminal_e2e.sh <directory with korvadex, quorvel and the supplied files>
set -u
bin_dir=$1
source "$(dirname "$0")/e2e_lib.sh"

make_planner_with_quorvel

start "$work/planner"
expect "Alt-X Exit  F10 Menü"
keys M-o
expect "Dokumentation"
keys d
expect "Hilfedatei  Dokumentation"
keys C-z
expect "Stopped"
keys "fg" Enter
expect "Hilfedatei  Dokumentation"
keys M-x
expect_gone "Hilfedatei  Dokumentation"
expect "Alt-X Exit  F10 Menü"
keys M-o
expect "Dokumentation"
keys Escape
expect_gone "Dokumentation"
# The shell's exit code is the 148 of the stop, so the planner's end shows as the shell reading
# commands again.
keys M-x
keys "echo ended-\$((6 * 7))" Enter
expect "ended-42"
