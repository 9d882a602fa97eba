#!/usr/bin/env python3
"""qzalbum.exe's window at start under wine: its save-folder, thread-count
and naming fields from qzalbum.conf under %APPDATA% (a folder of the test's,
with a Chinese name) and the command line, the command line winning; a file
that is malformed or out of bounds refuses the start with the file's path and
line, as the Linux program does. window_start_probe.exe starts the program
with APPDATA set (wine sets the variable from the prefix's profile, so it
cannot come from outside) and reads the fields off the running window.

usage: window_start.py WINE64 QZALBUM_EXE PROBE_EXE
"""
import os
import shutil
import subprocess
import sys
import tempfile

WINE, EXE, PROBE = sys.argv[1:4]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


DEFAULTS = {"folder": windows_path(os.path.dirname(os.path.abspath(EXE))), "threads": "20",
            "naming": "0"}
# name, qzalbum.conf (None: no file), arguments, the fields or the refusal
CASES = [
    ("no file: the window's defaults", None, [], DEFAULTS),
    ("file sets every field", "out = Z:\\tmp\\相册 存放\nthreads = 7\nnames = random\n", [],
     {"folder": "Z:\\tmp\\相册 存放", "threads": "7", "naming": "1"}),
    ("file of other keys only", "api = classic\n", [], DEFAULTS),
    ("command line beats the file", "out = Z:\\tmp\\a\nthreads = 7\nnames = random\n",
     ["--out", "Z:\\tmp\\b", "--threads=3", "--names", "title"],
     {"folder": "Z:\\tmp\\b", "threads": "3", "naming": "0"}),
    ("folder with slashes shown with backslashes", "out = Z:/tmp/相册/a\n", ["--out", "Z:/tmp/b/c"],
     dict(DEFAULTS, folder="Z:\\tmp\\b\\c")),
    ("command line without a file", None, ["--threads", "64", "--names=random"],
     dict(DEFAULTS, threads="64", naming="1")),
    ("malformed file", "threads\n", [],
     {"exit": "2", "message": ':1: expected key = value, found "threads"'}),
    ("thread count out of bounds in the file", "threads = 0\n", [],
     {"exit": "2", "message": ":1: threads: --threads needs a number from 1 to 64"}),
    ("thread count out of bounds on the command line", None, ["--threads", "65"],
     {"exit": "2", "message": "--threads needs a number from 1 to 64"}),
]


def probe(appdata, args):
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run([WINE, PROBE, windows_path(appdata), EXE] + args,
                              stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=100)
        out.seek(0)
        err.seek(0)
        text, errors = out.read().decode("utf-8"), err.read()
    assert done.returncode == 0, (args, text, errors)
    fields = dict(line.split("=", 1) for line in text.replace("\r\n", "\n").splitlines())
    return fields, errors


def main():
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: the window needs one (scripts/windows --test starts one)")
    failures = 0
    for name, conf, args, want in CASES:
        appdata = tempfile.mkdtemp(prefix="配置 ")
        try:
            path = os.path.join(appdata, "qzalbum", "qzalbum.conf")
            if conf is not None:
                os.makedirs(os.path.dirname(path))
                with open(path, "w", encoding="utf-8") as f:
                    f.write(conf)
            fields, errors = probe(appdata, args)
            message = want.get("message")
            if message is not None:
                got = errors.decode("utf-8", "replace") + errors.decode("gb18030", "replace")
                ok = fields == {"exit": want["exit"]} and message in got
                if conf is not None:  # the file named as the program opened it
                    ok = ok and (windows_path(appdata) + "/qzalbum/qzalbum.conf" + message) in got
            else:
                got = fields
                ok = fields == want
            print("%s: %s" % ("ok" if ok else "FAILED", name))
            if not ok:
                print("  wanted", want, "\n  got", got, fields)
                failures += 1
        finally:
            shutil.rmtree(appdata, ignore_errors=True)
    sys.exit(1 if failures else 0)


main()
