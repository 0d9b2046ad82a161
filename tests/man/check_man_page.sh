#!/bin/sh
# Checks a man page source: groff and man must format it without a single warning.
# Usage: check_man_page.sh <page>
set -u
page=$1
export LC_ALL=C.UTF-8 MANWIDTH=80
warnings=$(groff -man -ww -z -K utf8 "$page" 2>&1; man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$page:"
  echo "$warnings"
  exit 1
fi
# The page must show its name and the sections every page has.
shown=$(man -l "$page" 2>/dev/null)
for section in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN; do
  echo "$shown" | grep -q "^$section" || { echo "$page: no section $section"; exit 1; }
done
echo "ok"
