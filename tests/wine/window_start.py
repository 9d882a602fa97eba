#!/usr/bin/env python3
"""qzalbum.exe's window at start under wine: its save-folder, thread-count
and naming fields from qzalbum.conf under %APPDATA% (a folder of the test's,
with a Chinese name) and the command line, the command line winning; a file
that is malformed or out of bounds refuses the start with the file's path and
line, as the Linux program does. A settings file saved in the ANSI code page
gives its path as one saved in UTF-8 does. The default save folder: an
installed copy's (under %LOCALAPPDATA%\Programs, or beside the installer's
uninstall.exe) is the Pictures folder + \qzalbum, a portable copy's its own
folder. window_start_probe.exe starts the program with APPDATA and
LOCALAPPDATA set (wine sets them from the prefix's profile, so they cannot
come from outside) and reads the fields off the running window.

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

# name, where the program is copied under the test's LOCALAPPDATA (with an
# uninstall.exe beside it or not), the wanted save folder: "pictures" or
# "own" (the copy's folder)
PLACES = [
    ("installed under %LOCALAPPDATA%\\Programs", "Programs/qzalbum", False, "pictures"),
    ("installed where the user chose", "我的程序/qzalbum", True, "pictures"),
    ("portable copy", "绿色版/qzalbum", False, "own"),
]

# A path of characters the ANSI code page has: Chinese under code page 936.
ANSI_FOLDERS = {936: "Z:\\tmp\\照片 存放", 1252: "Z:\\tmp\\Café données"}


def probe(appdata, args, exe=EXE, env=None):
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run([WINE, PROBE, windows_path(appdata), exe] + args, env=env,
                              stdin=subprocess.DEVNULL, stdout=out, stderr=err, timeout=100)
        out.seek(0)
        err.seek(0)
        text, errors = out.read().decode("utf-8"), err.read()
    assert done.returncode == 0, (args, text, errors)
    fields = dict(line.split("=", 1) for line in text.replace("\r\n", "\n").splitlines())
    return fields, errors


def output_of(args, env=None):
    done = subprocess.run([WINE] + args, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=100)
    assert done.returncode == 0, args
    return done.stdout.decode("utf-8", "replace").strip()


def check_places():
    """The default save folder of each placing of the program."""
    pictures = output_of(["cmd", "/c", "echo", "%USERPROFILE%"]) + "\\Pictures\\qzalbum"
    failures = 0
    for name, place, uninstaller, want in PLACES:
        appdata = tempfile.mkdtemp(prefix="本地 ")
        try:
            folder = os.path.join(appdata, place)
            os.makedirs(folder)
            exe = os.path.join(folder, "qzalbum.exe")
            shutil.copy(EXE, exe)
            if uninstaller:
                open(os.path.join(folder, "uninstall.exe"), "wb").close()
            fields, _ = probe(appdata, [], exe=windows_path(exe))
            wanted = pictures if want == "pictures" else windows_path(folder)
            ok = fields.get("folder") == wanted
            print("%s: %s" % ("ok" if ok else "FAILED", name))
            if not ok:
                print("  wanted", wanted, "\n  got", fields)
                failures += 1
        finally:
            shutil.rmtree(appdata, ignore_errors=True)
    return failures


def check_ansi_file():
    """A qzalbum.conf in the ANSI code page (under a Chinese locale where wine
    takes the variable, code page 936) gives its out as a UTF-8 one does."""
    env = dict(os.environ, LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8")
    acp = int(output_of([PROBE, "--acp"], env=env).split("=", 1)[1])
    folder = ANSI_FOLDERS.get(acp)
    if folder is None:
        print("FAILED: no path of ANSI code page %d to try" % acp)
        return 1
    failures = 0
    for encoding in ("cp%d" % acp, "utf-8"):
        # A name of ASCII: this machine may lack the Chinese locale wine would
        # convert the arguments with.
        appdata = tempfile.mkdtemp(prefix="conf-")
        try:
            os.makedirs(os.path.join(appdata, "qzalbum"))
            with open(os.path.join(appdata, "qzalbum", "qzalbum.conf"), "wb") as f:
                f.write(("out = %s\r\n" % folder).encode(encoding))
            fields, errors = probe(appdata, [], env=env)
            ok = fields.get("folder") == folder
            print("%s: a settings file in %s (ANSI code page %d)" % ("ok" if ok else "FAILED",
                                                                  encoding, acp))
            if not ok:
                print("  wanted", folder, "\n  got", fields, errors)
                failures += 1
        finally:
            shutil.rmtree(appdata, ignore_errors=True)
    return failures


def main():
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: the window needs one (scripts/windows --test starts one)")
    failures = check_places() + check_ansi_file()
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
