#!/usr/bin/env python3
"""qzalbum typed at the command prompt, as a user types it: wine's cmd runs
in a pseudo-terminal (wine gives it a real console there), in the folder of
qzalbum.com and qzalbum.exe, and `qzalbum ...` is typed at its prompt against
qzalbum-sim. Each command is followed by `echo STATUS=%ERRORLEVEL%`, typed
once the prompt is back. At the end console_screen_probe.exe writes what the
console shows to a file, and that screen is checked:

- the prompt waits for the program: its output comes before the next prompt
  and before the STATUS line;
- %ERRORLEVEL% is the program's exit status: 2 after a usage error, 0 after
  a listing;
- the password typed at "Password:" is not shown, and reaches the program
  (the friends-only album is listed);
- the album titles read right (旅行风景), and the QR code of today's login
  is drawn without escape sequences shown as text.

Every check is reported; the test fails when one fails.

usage: console_prompt.py WINE64 QZALBUM_COM SCREEN_PROBE_EXE SIM
"""
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import tty

WINE, COM, PROBE, SIM = sys.argv[1:5]
FOLDER = os.path.dirname(os.path.abspath(COM))
PROMPT = "Z:" + FOLDER.replace("/", "\\") + ">"
PASSWORD = "qzalbum"  # the sample account's
CODE = "AB12"
ROWS, COLUMNS = 300, 200  # the whole session fits on one screen
# The cursor moved forward over blanks.
FORWARD = re.compile(r"\x1b\[(\d*)C")
# What the terminal is sent besides text: CSI and OSC sequences.
CONTROL = re.compile(r"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07]*\x07")


class Prompt:
    """cmd in a pseudo-terminal: lines are typed into it, and what it sends
    to the terminal is read (only to know when to type)."""

    def __init__(self):
        master, slave = os.openpty()
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        # Keys reach the console as typed (Enter as CR), echoed by it alone.
        tty.setraw(slave)
        env = dict(os.environ, TERM="xterm")

        def own_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen([WINE, "cmd"], cwd=FOLDER, env=env, stdin=slave,
                                        stdout=slave, stderr=slave, start_new_session=True,
                                        preexec_fn=own_terminal)
        os.close(slave)
        self.master = master
        self.text = ""

    def wait_for(self, needle, count, limit=90):
        """Reads until needle was sent count times (a guard against a hang,
        not a measure)."""
        end = time.monotonic() + limit
        while self.plain().count(needle) < count:
            if time.monotonic() > end:
                raise AssertionError("no %r (%d) after:\n%s" % (needle, count, self.plain()[-3000:]))
            if not select.select([self.master], [], [], 1)[0]:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:  # the terminal closed
                raise AssertionError("cmd ended before %r:\n%s" % (needle, self.plain()[-3000:]))
            self.text += data.decode("utf-8", "replace")

    def plain(self):
        # The console moves the cursor over blanks rather than sending them.
        text = FORWARD.sub(lambda m: " " * int(m.group(1) or 1), self.text)
        return CONTROL.sub("", text).replace("\r", "")

    def type(self, keys):
        os.write(self.master, keys.encode())

    def command(self, line, answers=()):
        """Types line at the prompt, answers (text shown, keys typed) as
        they are asked, and waits for the prompt to be back."""
        prompts = self.plain().count(PROMPT)
        self.type(line + "\r")
        for question, keys in answers:
            self.wait_for(question, self.plain().count(question) + 1)
            self.type(keys)
        self.wait_for(PROMPT, prompts + 1)

    def close(self):
        os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()
        os.close(self.master)


def sections(screen):
    """The screen as (command typed, lines shown after it), one a prompt."""
    found = []
    for line in screen.split("\n"):
        if line.startswith(PROMPT):
            found.append((line[len(PROMPT):], []))
        elif found:
            found[-1][1].append(line)
    return found


def main():
    checks = []

    def check(name, ok, detail=""):
        checks.append(ok)
        print("%s: %s%s" % ("ok" if ok else "FAILED", name, "" if ok else "\n  " + repr(detail)[:400]))

    sim = subprocess.Popen([SIM, "--port", "0", "--captcha", CODE], stdout=subprocess.PIPE,
                           text=True)
    prompt = Prompt()
    tmp = tempfile.TemporaryDirectory()
    try:
        service = "127.0.0.1:" + sim.stdout.readline().strip()
        runs = [
            ("usage error", "qzalbum albums 10001 --no-such-option", ()),
            ("help", "qzalbum download --help", ()),
            ("listing", "qzalbum albums 10001 --api classic --service " + service, ()),
            ("password", "qzalbum albums 10001 --api classic --login 10001 --service " + service,
             (("Password:", PASSWORD + "\r"), ("Verification code:", CODE + "\r"))),
            ("QR login", "qzalbum albums 10001 --login 10001 --service " + service, ()),
        ]
        prompt.wait_for(PROMPT, 1)
        for _, line, answers in runs:
            prompt.command(line, answers)
            prompt.command("echo STATUS=%ERRORLEVEL%")
        dump = os.path.join(tmp.name, "screen.txt")
        prompt.command('"Z:%s" "Z:%s"' % (os.path.abspath(PROBE).replace("/", "\\"),
                                          dump.replace("/", "\\")))
        with open(dump, encoding="utf-8") as f:
            screen = f.read()
    finally:
        prompt.close()
        sim.terminate()
        sim.wait()
        tmp.cleanup()

    shown = sections(screen)
    by_command = {}
    for i, (typed, lines) in enumerate(shown):
        after = shown[i + 1] if i + 1 < len(shown) else ("", [])
        by_command.setdefault(typed.strip(), (lines, after))
    for name, line, _ in runs:
        lines, (next_typed, next_lines) = by_command.get(line, ([], ("", [])))
        text = "\n".join(lines)
        want = "STATUS=2" if name == "usage error" else "STATUS=0"
        check(name + ": the prompt came back after the program, then " + want,
              next_typed.strip() == "echo STATUS=%ERRORLEVEL%" and next_lines[:1] == [want],
              (line, lines, next_typed, next_lines))
        if name == "usage error":
            check(name + ": the reason is shown", "--no-such-option" in text, text)
        elif name == "help":
            # The start steps' texts take the console's way too.
            check(name + ": 下载失败清单.txt reads right", "下载失败清单.txt" in text, text)
        else:
            check(name + ": the albums are listed", all(i in text for i in ("s01", "s02", "s04")),
                  text)
        if name == "listing":
            check(name + ": 旅行风景 reads right", "旅行风景" in text, text)
        if name == "password":
            asked = [l for l in lines if l.startswith("Password:")]
            check(name + ": asked once, the password not shown",
                  len(asked) == 1 and PASSWORD not in asked[0] and
                  not any(PASSWORD in l for l in lines if not l.startswith("Verification image:")),
                  text)
            check(name + ": logged in (the friends-only album listed)", "s03" in text, text)
        if name == "QR login":
            check(name + ": the code is drawn", "██ ▄▄▄▄▄ █" in text, text)
            check(name + ": no escape sequence shown", "[97;40m" not in text and "[0m" not in text,
                  text)
    if not all(checks):
        print("the console showed:\n" + screen)
        sys.exit(1)


main()
