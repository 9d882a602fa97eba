#!/usr/bin/env python3
"""qzalbum as the independent stand-in of today's service runs it, with the
files a download writes beside the photos checked and then taken away.

The stand-in counts every file below the account folder that is no photo it
served as one saved amiss. A download also writes, by name, each album's
metadata file (相册信息.json) and the gallery (index.html in the account
folder and in each album folder, small pictures in .thumbs/). This wrapper
runs the program unchanged, then checks those files against the run: every
metadata file is JSON whose saved photos are files of their album folder, and
every album folder with one has its page, as the account folder has; then it
removes them, so that the stand-in judges the photos alone.

usage: photos_only.py QZALBUM [ARG...]   (exit status: the program's, or 1
when the files beside the photos are wrong)
"""
import json
import os
import shutil
import subprocess
import sys


def account_folder(args):
    """DIR/QQ of a download that saves (no --dry-run); None otherwise."""
    if "download" not in args or "--dry-run" in args:
        return None
    out = "."
    for i, arg in enumerate(args):
        if arg == "--out" and i + 1 < len(args):
            out = args[i + 1]
        elif arg.startswith("--out="):
            out = arg[len("--out="):]
    after = args[args.index("download") + 1:]
    number = next((a for a in after if a.isdigit()), None)
    return os.path.join(out, number) if number else None


def check_and_remove(account):
    problems = []
    if not os.path.isdir(account):
        return problems
    albums = 0
    for name in sorted(os.listdir(account)):
        folder = os.path.join(account, name)
        record = os.path.join(folder, "相册信息.json")
        if not os.path.isdir(folder) or not os.path.isfile(record):
            continue
        albums += 1
        try:
            with open(record, encoding="utf-8") as f:
                data = json.load(f)
            for photo in data["photos"]:
                if photo["file"] is not None and not os.path.isfile(
                        os.path.join(folder, photo["file"])):
                    problems.append("%s: %s is not in the folder" % (record, photo["file"]))
        except (OSError, ValueError, KeyError, TypeError) as e:
            problems.append("%s: %s" % (record, e))
        if not os.path.isfile(os.path.join(folder, "index.html")):
            problems.append("%s: no index.html" % folder)
        os.remove(record)
        for beside in ("index.html",):
            if os.path.isfile(os.path.join(folder, beside)):
                os.remove(os.path.join(folder, beside))
        shutil.rmtree(os.path.join(folder, ".thumbs"), ignore_errors=True)
    page = os.path.join(account, "index.html")
    if albums and not os.path.isfile(page):
        problems.append("%s: missing" % page)
    if os.path.isfile(page):
        os.remove(page)
    return problems


def main():
    program, args = sys.argv[1], sys.argv[2:]
    status = subprocess.call([program] + args)
    account = account_folder(args)
    if account is None:
        return status
    problems = check_and_remove(account)
    for problem in problems:
        print("photos_only: " + problem, file=sys.stderr)
    return 1 if problems else status


sys.exit(main())
