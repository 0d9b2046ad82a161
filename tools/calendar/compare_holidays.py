#!/usr/bin/python3
"""Compares the active holidays of the default calendar with an independent source.

Run by hand after a build, with Debian's python3-holidays installed (use /usr/bin/python3):
    /usr/bin/python3 tools/calendar/compare_holidays.py [BUILD_DIR]
It lists every year of 1950-2030 where the active holidays of build/bin/G_KAL.GK3 (as the
planner computes them, through `make_calendar --holidays`) and the package's nationwide German
holidays differ, by date. Names are not compared (the two sources name some days differently).
"""
import subprocess
import sys
from collections import defaultdict
from datetime import date

import holidays

FIRST_YEAR, LAST_YEAR = 1950, 2030


def ours(build_dir):
    listing = subprocess.run(
        [f"{build_dir}/tools/make_calendar", "--holidays", f"{build_dir}/bin/G_KAL.GK3",
         str(FIRST_YEAR), str(LAST_YEAR)],
        check=True, capture_output=True, text=True).stdout
    result = defaultdict(dict)
    for line in listing.splitlines():
        day, name = line.split("\t", 1)
        when = date.fromisoformat(day)
        result[when.year][when] = name
    return result


def theirs():
    result = defaultdict(dict)
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        for when, name in sorted(holidays.Germany(years=year).items()):
            result[year][when] = name
    return result


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build"
    mine, other = ours(build_dir), theirs()
    same_years = 0
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        only_mine = sorted(set(mine[year]) - set(other[year]))
        only_other = sorted(set(other[year]) - set(mine[year]))
        if not only_mine and not only_other:
            same_years += 1
            continue
        print(f"{year}: only in G_KAL: {[f'{d:%d.%m.} {mine[year][d]}' for d in only_mine]}; "
              f"only in python3-holidays: {[f'{d:%d.%m.} {other[year][d]}' for d in only_other]}")
    print(f"{same_years} of {LAST_YEAR - FIRST_YEAR + 1} years agree date for date")


if __name__ == "__main__":
    main()
