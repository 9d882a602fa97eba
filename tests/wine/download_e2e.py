#!/usr/bin/env python3
"""End to end under wine: qzalbum.exe lists and downloads from qzalbum-sim
running natively on 127.0.0.1, and saves the same photos under the same names
as the Linux program does from the same service: the sample account, and
generated albums whose titles test the naming rules.

usage: download_e2e.py SIM NATIVE_QZALBUM QZALBUM_EXE WINE64 SEAMS_EXE

SEAMS_EXE: qzalbum-seams.exe, the build of the tests whose runs end at a kill
point (QZALBUM_KILL_AT); qzalbum.exe has none.
"""
import collections
import hashlib
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

SIM, NATIVE, EXE, WINE, SEAMS_EXE = sys.argv[1:6]
RANDOM_TAIL = re.compile(r"^(.*)_[0-9a-z]{5,8}\.JPG$")
# A photo without a title is named at random as a whole.
RANDOM_NAME = re.compile(r"^[0-9a-z]{5,8}\.JPG$")
# The account folder's download archive and its lock: compared by their rows.
ARCHIVE, LOCK = ".qzalbum.db", ".qzalbum.lock"
# What a run writes beside the photos: each album's metadata file, the pages.
METADATA, PAGE = "相册信息.json", "index.html"
# The classic dialect's lists need no login; today's is tried by qr_login().
CLASSIC = ["--api", "classic"]


def tree(root):
    """Every saved file as (folder, name, digest). Which of the photos of one
    title gets the title's own name depends on which worker came first; the
    others get "_" and a random text (the title shortened to fit), so such a
    name counts as "another of" the file whose name it starts like. A photo
    without a title is named at random as a whole: it counts as such."""
    files = collections.Counter()
    for folder, _, names in os.walk(root):
        # The gallery's small pictures are named after their photo's file
        # and made by each system's own image library: counted per album.
        if os.path.basename(folder) == ".thumbs":
            files[(os.path.relpath(os.path.dirname(folder), root), "small pictures")] += len(names)
            continue
        names = [n for n in names if not n.startswith((ARCHIVE, LOCK))]
        firsts = [n for n in names if not RANDOM_TAIL.match(n)]
        for name in names:
            # The metadata file and the pages name the files (random parts
            # included) and the time they were written: there, by name.
            if name in (METADATA, PAGE):
                files[(os.path.relpath(folder, root), name)] += 1
                continue
            with open(os.path.join(folder, name), "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            m = RANDOM_TAIL.match(name)
            owners = [n for n in firsts if m and n.startswith(m.group(1))] if m else []
            key = "another of " + min(owners, key=len) if owners else name
            if RANDOM_NAME.match(name):
                key = "named at random"
            files[(os.path.relpath(folder, root), key)] += 1
            files[("digest", digest)] += 1
    return files


def archive_rows(root):
    """The archive rows of each account folder below root, but the time they
    were saved at and the file name (which photo of a title gets the title's
    own name depends on the workers' order); each row's file must be there
    with its size."""
    rows = collections.Counter()
    for folder, _, names in os.walk(root):
        if ARCHIVE not in names:
            continue
        # Read from a copy: this machine's SQLite takes no path over 512 bytes.
        with tempfile.TemporaryDirectory() as short:
            for name in names:
                if name.startswith(ARCHIVE):
                    shutil.copy(os.path.join(folder, name), short)
            db = sqlite3.connect(os.path.join(short, ARCHIVE))
            for album, key, sub, name, size in db.execute(
                    "SELECT album_id, photo_key, folder, file_name, size FROM photos"):
                assert os.path.getsize(os.path.join(folder, sub, name)) == size, (folder, sub, name)
                rows[(os.path.relpath(folder, root), album, key, sub, size)] += 1
            db.close()
    return rows


def hidden(path):
    """Whether the program gave the file the hidden attribute: wine keeps a
    file's DOS attributes in its extended attribute user.DOSATTRIB (and
    reports every dot file hidden without one, so only this tells)."""
    try:
        return int(os.getxattr(path, "user.DOSATTRIB").rstrip(b"\0"), 16) & 0x2 != 0
    except OSError:
        return False


def assert_hidden(name, root, when):
    """The archive, the lock and whatever of the archive's log is left in
    each account folder below root are hidden."""
    folders = [folder for folder, _, names in os.walk(root) if ARCHIVE in names]
    assert folders, (name, when, "no archive")
    for folder in folders:
        for own in [n for n in os.listdir(folder) if n.startswith((ARCHIVE, LOCK))] + [LOCK]:
            assert hidden(os.path.join(folder, own)), (name, when, own, "not hidden")


def run(args, **kw):
    """Runs a program to its end, its output caught in files: wine starts
    helper processes on demand that inherit the program's handles and
    outlive it, and would hold pipes open."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(args, stdout=out, stderr=err, timeout=120, **kw)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(args, done.returncode, out.read(), err.read())


def rerun(name, out, service, expect_photos):
    """A second run skips every photo by the archive; a run without the
    archive finds every photo again by its bytes. Neither saves a file."""
    before = tree(out)
    download = [WINE, EXE, "download", "10001", "--all", "--out", "Z:" + out, "--service", service] + CLASSIC
    again = run(download)
    skipped = ("已有 %d 张相片" % expect_photos)
    assert again.returncode == 0, (name, again.stderr)
    assert skipped.encode("gb18030") in again.stderr or skipped.encode() in again.stderr, (
        name, again.stderr)
    assert tree(out) == before, (name, "second run")
    # The hidden archive and lock were opened again (the skip proves the
    # archive read) and are still hidden.
    assert_hidden(name, out, "second run")
    for folder, _, names in os.walk(out):
        for gone in [n for n in names if n.startswith(ARCHIVE)]:
            os.remove(os.path.join(folder, gone))
    again = run(download)
    assert again.returncode == 0, (name, again.stderr)
    assert tree(out) == before, (name, "run without the archive")
    assert sum(archive_rows(out).values()) == expect_photos, (name, "rows made again")
    assert_hidden(name, out, "archive made again")


def two_at_once(name, out, service, expect_tree):
    """Two programs downloading into one account folder at once take turns
    (the folder's lock): the second finds what the first saved, and the
    folder holds each photo once."""
    download = [WINE, EXE, "download", "10001", "--all", "--out", "Z:" + out, "--service", service] + CLASSIC
    with tempfile.TemporaryFile() as err1, tempfile.TemporaryFile() as err2:
        runs = [subprocess.Popen(download, stdout=subprocess.DEVNULL, stderr=err)
                for err in (err1, err2)]
        for r, err in zip(runs, (err1, err2)):
            r.wait(timeout=120)
            err.seek(0)
            assert r.returncode == 0, (name, err.read())
    assert tree(out) == expect_tree, (name, "two at once", tree(out) - expect_tree)


def killed(name, tmp, service, expect_tree, expect_photos):
    """Ended at an exact instant by the kill point (TerminateProcess, as
    taskkill /F does), then run again: every photo once, and a third run has
    nothing left to do. "photo-linked" is between naming a file and recording
    it, "archive-batch" in the middle of writing a batch of rows. No
    temporary file is left behind (the system removes an unnamed one when
    the process ends)."""
    for point in ("photo-fetched:3", "photo-linked:1", "archive-batch:1"):
        out = os.path.join(tmp, "killed-" + point.replace(":", "-"))
        os.mkdir(out)
        args = ["download", "10001", "--all", "--out", "Z:" + out, "--service", service] + CLASSIC
        download = [WINE, EXE] + args
        # One worker: at the instant of the kill no other one is naming a file.
        first = run([WINE, SEAMS_EXE] + args + ["--threads", "1"],
                    env=dict(os.environ, QZALBUM_KILL_AT=point))
        assert first.returncode == 1 and b"handled" not in first.stderr, (name, point, first)
        again = run(download)
        assert again.returncode == 0, (name, point, again.stderr)
        assert tree(out) == expect_tree, (name, point, tree(out) - expect_tree, expect_tree - tree(out))
        third = run(download)
        skipped = ("已有 %d 张相片" % expect_photos)
        assert skipped.encode("gb18030") in third.stderr or skipped.encode() in third.stderr, (
            name, point, third.stderr)


def long_path(name, tmp, service, expect_tree, expect_photos):
    """A save folder deep enough that every album folder's path is over 300
    characters (Chinese ones), beyond MAX_PATH: every photo is saved and
    recorded there as in a short one, and a run again finds them."""
    out = os.path.join(tmp, *["相册保存目录之%d" % k + "长" * 60 for k in range(5)])
    os.makedirs(out)
    download = [WINE, EXE, "download", "10001", "--all", "--out", "Z:" + out, "--service", service] + CLASSIC
    got = run(download)
    assert got.returncode == 0, (name, "long path", got.stderr)
    albums = [os.path.join(out, "10001", sub) for sub in os.listdir(os.path.join(out, "10001"))
              if os.path.isdir(os.path.join(out, "10001", sub))]
    assert albums and all(len("Z:" + a) > 300 for a in albums), (name, [len(a) for a in albums])
    assert tree(out) == expect_tree, (name, "long path", tree(out) - expect_tree, expect_tree - tree(out))
    assert sum(archive_rows(out).values()) == expect_photos, (name, "long path rows")
    rerun(name + " (long path)", out, service, expect_photos)


def scenario(name, sim_args, expect_photos):
    sim = subprocess.Popen([SIM, "--port", "0"] + sim_args, stdout=subprocess.PIPE, text=True)
    try:
        port = sim.stdout.readline().strip()
        service = "127.0.0.1:" + port
        with tempfile.TemporaryDirectory() as tmp:
            win_out, linux_out = os.path.join(tmp, "win"), os.path.join(tmp, "linux")
            os.mkdir(win_out)
            listing = run([WINE, EXE, "albums", "10001", "--service", service] + CLASSIC)
            native_listing = run([NATIVE, "albums", "10001", "--service", service] + CLASSIC)
            assert listing.returncode == 0, listing.stderr
            assert listing.stdout.replace(b"\r\n", b"\n") == native_listing.stdout, (
                name, listing.stdout, native_listing.stdout)
            got = run([WINE, EXE, "download", "10001", "--all", "--out", "Z:" + win_out,
                       "--service", service] + CLASSIC)
            want = run([NATIVE, "download", "10001", "--all", "--out", linux_out, "--service", service]
                       + CLASSIC)
            assert got.returncode == 0 and want.returncode == 0, (name, got.stderr, want.stderr)
            summary = "found %d, handled %d, failed 0" % (expect_photos, expect_photos)
            assert summary.encode() in got.stderr, (name, got.stderr)
            a, b = tree(win_out), tree(linux_out)
            assert a == b, (name, sorted((a - b).items())[:10], sorted((b - a).items())[:10])
            a, b = archive_rows(win_out), archive_rows(linux_out)
            assert sum(a.values()) == expect_photos, (name, sum(a.values()))
            assert a == b, (name, sorted((a - b).items())[:10], sorted((b - a).items())[:10])
            assert_hidden(name, win_out, "first run")
            rerun(name, win_out, service, expect_photos)
            if expect_photos <= 8:
                both = os.path.join(tmp, "both")
                os.mkdir(both)
                two_at_once(name, both, service, tree(win_out))
                killed(name, tmp, service, tree(win_out), expect_photos)
                long_path(name, tmp, service, tree(win_out), expect_photos)
            print("%s: %d photos, same names and bytes as the Linux program" % (name, expect_photos))
    finally:
        sim.terminate()
        sim.wait()


def qr_login():
    """Today's dialect: qzalbum.exe logs in by QR code (the substitute confirms
    it by itself), draws the code from the service's PNG (the system's imaging
    component) in half blocks, and lists what the Linux program lists."""
    sim = subprocess.Popen([SIM, "--port", "0"], stdout=subprocess.PIPE, text=True)
    try:
        service = "127.0.0.1:" + sim.stdout.readline().strip()
        args = ["albums", "10001", "--login", "10001", "--api", "current", "--service", service]
        got = run([WINE, EXE] + args, stdin=subprocess.DEVNULL)
        want = run([NATIVE] + args, stdin=subprocess.DEVNULL)
        assert got.returncode == 0 and want.returncode == 0, (got.stderr, want.stderr)
        assert got.stdout.replace(b"\r\n", b"\n") == want.stdout, (got.stdout, want.stdout)
        finder = "██ ▄▄▄▄▄ █"
        text = got.stderr.decode("utf-8", "replace") + got.stderr.decode("gb18030", "replace")
        assert finder in text and "cannot be drawn" not in text, got.stderr
        print("qr login: code drawn, same albums as the Linux program")
    finally:
        sim.terminate()
        sim.wait()


qr_login()
scenario("sample account", [], 8)
scenario("tricky titles", ["--generate", "4,40,3000", "--tricky"], 160)
