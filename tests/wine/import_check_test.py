#!/usr/bin/env python3
"""scripts/check-win-imports on a program importing Windows 8 functions
(later_imports_probe.exe): for Windows 7 it fails naming each of them and
nothing else; for Windows 8 it passes.

usage: import_check_test.py CHECK OBJDUMP CC PROBE_EXE
"""
import subprocess
import sys

CHECK, OBJDUMP, CC, PROBE = sys.argv[1:5]


def check(winnt):
    return subprocess.run([sys.executable, CHECK, OBJDUMP, PROBE, winnt, CC],
                          capture_output=True, text=True)


seven = check("0x0601")
assert seven.returncode != 0, seven
named = sorted(line.split(": ", 1)[1] for line in seven.stderr.splitlines() if "later than" in line)
assert named == ["CreateFile2", "GetSystemTimePreciseAsFileTime"], seven.stderr
assert "not checkable" not in seven.stderr, seven.stderr
eight = check("0x0602")
assert eight.returncode == 0, eight.stderr
print("Windows 8 functions found for Windows 7, none for Windows 8")
