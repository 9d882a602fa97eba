#!/usr/bin/env python3
"""End to end under wine: qzalbum.exe lists and downloads from qzalbum-sim
running natively on 127.0.0.1, and saves the same photos under the same names
as the Linux program does from the same service: the sample account, and
generated albums whose titles test the naming rules.

usage: download_e2e.py SIM NATIVE_QZALBUM QZALBUM_EXE WINE64
"""
import collections
import hashlib
import os
import re
import subprocess
import sys
import tempfile

SIM, NATIVE, EXE, WINE = sys.argv[1:5]
RANDOM_TAIL = re.compile(r"^(.*)_[0-9a-z]{5,8}\.JPG$")


def tree(root):
    """Every saved file as (folder, name, digest). Which of the photos of one
    title gets the title's own name depends on which worker came first; the
    others get "_" and a random text (the title shortened to fit), so such a
    name counts as "another of" the file whose name it starts like."""
    files = collections.Counter()
    for folder, _, names in os.walk(root):
        firsts = [n for n in names if not RANDOM_TAIL.match(n)]
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            m = RANDOM_TAIL.match(name)
            owners = [n for n in firsts if m and n.startswith(m.group(1))] if m else []
            key = "another of " + min(owners, key=len) if owners else name
            files[(os.path.relpath(folder, root), key)] += 1
            files[("digest", digest)] += 1
    return files


def run(args, **kw):
    return subprocess.run(args, capture_output=True, timeout=120, **kw)


def scenario(name, sim_args, expect_photos):
    sim = subprocess.Popen([SIM, "--port", "0"] + sim_args, stdout=subprocess.PIPE, text=True)
    try:
        port = sim.stdout.readline().strip()
        service = "127.0.0.1:" + port
        with tempfile.TemporaryDirectory() as tmp:
            win_out, linux_out = os.path.join(tmp, "win"), os.path.join(tmp, "linux")
            os.mkdir(win_out)
            listing = run([WINE, EXE, "albums", "10001", "--service", service])
            native_listing = run([NATIVE, "albums", "10001", "--service", service])
            assert listing.returncode == 0, listing.stderr
            assert listing.stdout.replace(b"\r\n", b"\n") == native_listing.stdout, (
                name, listing.stdout, native_listing.stdout)
            got = run([WINE, EXE, "download", "10001", "--all", "--out", "Z:" + win_out,
                       "--service", service])
            want = run([NATIVE, "download", "10001", "--all", "--out", linux_out, "--service", service])
            assert got.returncode == 0 and want.returncode == 0, (name, got.stderr, want.stderr)
            summary = "found %d, handled %d, failed 0" % (expect_photos, expect_photos)
            assert summary.encode() in got.stderr, (name, got.stderr)
            a, b = tree(win_out), tree(linux_out)
            assert a == b, (name, sorted((a - b).items())[:10], sorted((b - a).items())[:10])
            print("%s: %d photos, same names and bytes as the Linux program" % (name, expect_photos))
    finally:
        sim.terminate()
        sim.wait()


scenario("sample account", [], 8)
scenario("tricky titles", ["--generate", "4,40,3000", "--tricky"], 160)
