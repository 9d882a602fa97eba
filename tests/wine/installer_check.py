#!/usr/bin/env python3
"""The NSIS installer under wine, as a user's silent install does it: installs
into a folder of the test's (/S /D=...), the installed qzalbum.exe and
qzalbum.com (its console build) answer --version, the Start-menu entry, the
uninstaller and the uninstall entry are there; the uninstaller (/S) removes the program, its folder, the entry and
the key again. Runs in the wine prefix of WINEPREFIX.

usage: installer_check.py WINE64 SETUP_EXE VERSION
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

WINE, SETUP, VERSION = sys.argv[1:4]
KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\qzalbum"


def run(args):
    """A program run to its end, its output caught in files (helpers that
    wine starts inherit the handles and outlive it)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=120)
        out.seek(0)
        err.seek(0)
        return done.returncode, out.read().decode("utf-8", "replace"), err.read()


def unix_path(windows_path):
    code, out, _ = run([WINE, "winepath", "-u", windows_path])
    assert code == 0, windows_path
    return out.strip()


def start_menu():
    code, out, _ = run([WINE, "cmd", "/c", "echo", "%APPDATA%"])
    assert code == 0
    return os.path.join(unix_path(out.strip()), "Microsoft", "Windows", "Start Menu", "Programs")


def key_exists():
    return run([WINE, "reg", "query", KEY])[0] == 0


def remove_leftovers(shortcut):
    if os.path.exists(shortcut):
        os.remove(shortcut)
    if key_exists():
        run([WINE, "reg", "delete", KEY, "/f"])


def main():
    tmp = tempfile.mkdtemp(prefix="qzalbum-install-")
    folder = os.path.join(tmp, "安装目录", "qzalbum")  # /D= takes no quotes: no space in it
    shortcut = os.path.join(start_menu(), "qzalbum.lnk")
    remove_leftovers(shortcut)  # of a check that was stopped half-way
    try:
        assert not os.path.exists(shortcut) and not key_exists(), "installed before the test"
        code, _, err = run([WINE, SETUP, "/S", "/D=Z:" + folder.replace("/", "\\")])
        assert code == 0, ("install", code, err)
        for name in ("qzalbum.exe", "qzalbum.com", "README.txt", "uninstall.exe"):
            assert os.path.isfile(os.path.join(folder, name)), ("not installed", name)
        assert os.path.isfile(shortcut), "no Start-menu entry"
        for program in ("qzalbum.exe", "qzalbum.com"):
            code, out, err = run([WINE, os.path.join(folder, program), "--version"])
            assert code == 0 and out.strip() == "qzalbum " + VERSION, (program, code, out, err)
        code, out, _ = run([WINE, "reg", "query", KEY])
        assert code == 0 and "uninstall.exe" in out and "DisplayName" in out, out
        print("installed:", folder)

        # The uninstaller copies itself away and runs from there: wait for
        # it to finish its work.
        code, _, err = run([WINE, os.path.join(folder, "uninstall.exe"), "/S"])
        assert code == 0, ("uninstall", code, err)
        for _ in range(600):
            if not os.path.exists(folder) and not os.path.exists(shortcut) and not key_exists():
                break
            time.sleep(0.1)
        assert not os.path.exists(folder), ("left after uninstalling", os.listdir(folder))
        assert not os.path.exists(shortcut), "Start-menu entry left"
        assert not key_exists(), "uninstall key left"
        print("uninstalled: folder, Start-menu entry and key gone")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
        remove_leftovers(shortcut)


main()
