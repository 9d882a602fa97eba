#!/usr/bin/env python3
"""Runs win_qr_dialog_test.exe under wine against a qzalbum-sim running
natively on 127.0.0.1, which confirms a QR-code login after two polls
(QZ_SIM: its address). The dialog needs a display: the one the wine
session was started with (scripts/windows starts an Xvfb for it).

usage: win_qr_dialog.py SIM WINE64 TEST_EXE
"""
import os
import subprocess
import sys
import tempfile

SIM, WINE, TEST = sys.argv[1:4]


def start_sim():
    sim = subprocess.Popen([SIM, "--port", "0"], stdout=subprocess.PIPE, text=True)
    return sim, "127.0.0.1:" + sim.stdout.readline().strip()


def main():
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: the dialog needs one (scripts/windows --test starts one)")
    sim, sim_at = start_sim()
    try:
        env = dict(os.environ, QZ_SIM=sim_at)
        # Output in a file: helpers that wine starts on demand inherit the
        # program's handles and outlive it, and would hold a pipe open.
        with tempfile.TemporaryFile() as out:
            done = subprocess.run([WINE, TEST], env=env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.STDOUT, timeout=100)
            out.seek(0)
            sys.stdout.write(out.read().decode("utf-8", "replace"))
        sys.exit(done.returncode)
    finally:
        sim.terminate()
        sim.wait()


main()
