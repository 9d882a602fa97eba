#!/usr/bin/env python3
"""qzalbum on a pseudo-terminal of a set size, against qzalbum-sim.

What the terminal receives is read back and measured: the progress bar
never takes more columns than the terminal has, so no redraw wraps (also
after the terminal shrinks),
TERM=dumb gets no escape sequence, NO_COLOR leaves only the QR code's
colours, -q writes nothing on success, -v names the files really on disk,
and -qv is read as -q -v.

usage: terminal_pty.py QZALBUM QZALBUM_SIM
"""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import unicodedata
import unittest

QZALBUM, SIM = sys.argv[1], sys.argv[2]
ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07")
COLOUR = re.compile(rb"\x1b\[[0-9;]*m")
QR_COLOURS = b"\x1b[97;40m"


def columns(text):
    """Terminal columns of text by the Unicode character database."""
    width = 0
    for ch in text:
        if unicodedata.combining(ch) or unicodedata.category(ch) in ("Mn", "Me", "Cf"):
            continue
        width += 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1
    return width


def segments(output):
    """The pieces of output that start at the first column: split at line
    feeds and carriage returns (the pty turns LF into CR LF)."""
    return [piece for piece, _ in pieces(output)]


def pieces(output):
    """(piece, True when a lone carriage return ends it: it is drawn over)."""
    text = ESCAPE.sub(b"", output).decode("utf-8", "replace")
    parts = re.split(r"(\r\n|\n|\r)", text)
    return [(parts[i], i + 1 < len(parts) and parts[i + 1] == "\r")
            for i in range(0, len(parts), 2)]


def set_size(fd, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, cols, 0, 0))


def run_on_pty(args, env, cols=80, on_output=None):
    """Runs qzalbum ARGS with the pty as its controlling terminal and all of
    its standard streams; returns (exit status, bytes it wrote).
    on_output(master, all output so far) is called as output comes."""
    pid, master = pty.fork()
    if pid == 0:
        try:
            os.execve(QZALBUM, [QZALBUM] + args, env)
        finally:
            os._exit(127)
    set_size(master, cols)
    output = b""
    while True:
        ready, _, _ = select.select([master], [], [], 120)
        if not ready:
            os.kill(pid, signal.SIGKILL)
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:  # EIO: the child has gone and the pty is closed
            break
        if not chunk:
            break
        output += chunk
        if on_output:
            on_output(master, output)
    _, status = os.waitpid(pid, 0)
    os.close(master)
    return os.waitstatus_to_exitcode(status), output


class Terminal(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Each photo a little slow, so that a run redraws its bar many times.
        cls.sim = subprocess.Popen([SIM, "--port", "0", "--slow-ms", "150", "--qr-polls", "0"],
                                   stdout=subprocess.PIPE)
        cls.service = "127.0.0.1:" + cls.sim.stdout.readline().decode().strip()

    @classmethod
    def tearDownClass(cls):
        cls.sim.terminate()
        cls.sim.wait()

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="qzalbum-pty-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def env(self, **extra):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.dir,
               "XDG_CONFIG_HOME": self.dir, "TERM": "xterm", "QZALBUM_API": "classic",
               "LANG": "C.UTF-8"}
        env.update(extra)
        return env

    def download(self, *options, out=None):
        return ["download", "10001", "--all", "--threads", "2", "--out", out or self.dir,
                "--service", self.service] + list(options)

    def assert_bar_drawn(self, output):
        self.assertTrue(any(s.startswith("[") and "/" in s for s in segments(output)), output)

    def test_bar_fits_the_terminal(self):
        for cols in (50, 30, 120):
            with self.subTest(cols=cols):
                out = tempfile.mkdtemp(dir=self.dir)
                status, output = run_on_pty(self.download(out=out), self.env(), cols)
                self.assertEqual(status, 0, output)
                self.assert_bar_drawn(output)
                # Every line drawn over, and every bar line: messages longer
                # than the terminal wrap as any text does.
                for piece, redrawn in pieces(output):
                    if redrawn or piece.startswith("["):
                        self.assertLessEqual(columns(piece), cols, piece)

    def test_bar_follows_a_smaller_terminal(self):
        shrunk = []

        def shrink(master, output):
            # Once the first bar is drawn at 100 columns, the terminal
            # becomes 40 wide (the kernel sends SIGWINCH).
            if not shrunk and b"[" in output:
                shrunk.append(len(output))
                set_size(master, 40)

        status, output = run_on_pty(self.download(), self.env(), 100, shrink)
        self.assertEqual(status, 0, output)
        self.assertTrue(shrunk)
        # The final count line is drawn after the change.
        bars = [s for s in segments(output[shrunk[0]:]) if s.startswith("[")]
        self.assertTrue(bars, output)
        self.assertLessEqual(columns(bars[-1]), 40, bars[-1])

    def test_escapes_and_colours(self):
        login = ["albums", "10001", "--login", "10001", "--service", self.service]
        cases = [
            # name, arguments, environment, colours of the QR code, other escapes
            ("dumb download", self.download(), {"TERM": "dumb"}, False, False),
            ("dumb login", login, {"TERM": "dumb", "QZALBUM_API": "current"}, False, False),
            ("NO_COLOR download", self.download(), {"NO_COLOR": "1"}, False, False),
            ("NO_COLOR login keeps the QR code's colours", login,
             {"NO_COLOR": "1", "QZALBUM_API": "current"}, True, False),
            ("empty NO_COLOR", login, {"NO_COLOR": "", "QZALBUM_API": "current"}, True, False),
        ]
        for name, args, extra, qr_colours, escapes in cases:
            with self.subTest(name):
                out = tempfile.mkdtemp(dir=self.dir)
                if args[0] == "download":
                    args = self.download(out=out)
                status, output = run_on_pty(args, self.env(**extra))
                self.assertEqual(status, 0, output)
                self.assertEqual(QR_COLOURS in output, qr_colours, output)
                rest = output.replace(QR_COLOURS, b"").replace(b"\x1b[0m", b"")
                self.assertEqual(b"\x1b" in rest, escapes, output)
                if extra.get("TERM") == "dumb":
                    # Plain lines: no carriage return but the pty's before LF.
                    self.assertNotIn(b"\r", output.replace(b"\r\n", b""), output)

    def test_quiet_prints_nothing_on_success(self):
        for run in ("first", "second"):
            with self.subTest(run):
                status, output = run_on_pty(self.download("-q"), self.env())
                self.assertEqual(status, 0, output)
                self.assertEqual(output, b"")

    def test_verbose_names_the_files_saved(self):
        status, output = run_on_pty(self.download("-v"), self.env())
        self.assertEqual(status, 0, output)
        saved = [s[len("saved "):] for s in segments(output) if s.startswith("saved ")]
        on_disk = []
        for folder, _, files in os.walk(os.path.join(self.dir, "10001")):
            if os.path.basename(folder) == ".thumbs":
                continue  # the gallery's small pictures
            on_disk += [os.path.join(folder, f) for f in files
                        if os.path.splitext(f)[1].lower() in (".jpg", ".jpeg", ".png", ".gif")]
        self.assertTrue(saved, output)
        self.assertEqual(sorted(saved), sorted(on_disk), output)
        # The sample album holds two photos of one title: the second has
        # the collision part in its name.
        self.assertTrue(any("_" in os.path.basename(path) for path in saved), saved)

    def test_bundled_quiet_and_verbose(self):
        status, output = run_on_pty(self.download("-qv"), self.env())
        self.assertEqual(status, 2, output)
        self.assertIn(b"--quiet and --verbose exclude each other", output)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
