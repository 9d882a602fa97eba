#!/usr/bin/env python3
"""qzalbum.exe under wine writing to a console (wine's console on a
pseudo-terminal) and to a pipe, against a native qzalbum-sim: Chinese comes
out right either way (UTF-16 to the console, UTF-8 bytes to the pipe), and
the QR code's colours reach the terminal as colours (the console's
attributes, which wine's console passes on as its own escape sequences),
never as the text of an escape.

usage: console_text.py SIM QZALBUM_EXE WINE64
"""
import os
import pty
import re
import select
import signal
import subprocess
import sys

SIM, EXE, WINE = sys.argv[1:4]
ALBUM = "旅行风景"


def on_console(args):
    """Runs qzalbum.exe ARGS with a pseudo-terminal as its terminal; wine
    gives it a console there. Returns (status, what the terminal got)."""
    pid, master = pty.fork()
    if pid == 0:
        try:
            os.execv(WINE, [WINE, EXE] + args)
        finally:
            os._exit(127)
    output = b""
    while True:
        ready, _, _ = select.select([master], [], [], 120)
        if not ready:
            os.kill(pid, signal.SIGKILL)
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        output += chunk
    _, status = os.waitpid(pid, 0)
    os.close(master)
    return os.waitstatus_to_exitcode(status), output


def main():
    sim = subprocess.Popen([SIM, "--port", "0", "--qr-polls", "0"], stdout=subprocess.PIPE)
    service = "127.0.0.1:" + sim.stdout.readline().decode().strip()
    failures = []

    def check(name, ok, output):
        if not ok:
            failures.append(f"{name}: {output!r}")

    try:
        albums = ["albums", "10001", "--api", "classic", "--service", service]
        status, output = on_console(albums)
        check("console: exit 0", status == 0, output)
        check("console: Chinese as UTF-8 on the terminal", ALBUM.encode() in output, output)

        piped = subprocess.run([WINE, EXE] + albums, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=120)
        check("pipe: exit 0", piped.returncode == 0, piped.stderr)
        check("pipe: UTF-8 bytes", piped.stdout.startswith(ALBUM.encode() + b"\t"),
              piped.stdout)

        login = ["albums", "10001", "--login", "10001", "--api", "current", "--service", service]
        status, output = on_console(login)
        check("QR login: exit 0", status == 0, output)
        text = output.decode("utf-8", "replace")
        check("QR code drawn in blocks", "\u2580" in text or "\u2584" in text, output)
        # What the users saw: "[97;40m" shown as text. The program sets the
        # console's colours by its attributes (as Windows 7's console, which
        # reads no escapes, needs); wine's console draws bright white with an
        # escape of its own to the terminal.
        bright = re.search(rb"\x1b\[[0-9;]*97[0-9;]*m", output)
        check("colours reach the terminal", bright is not None, output)
        check("no colour shown as text", re.search(rb"(?<!\x1b)\[97;40m", output) is None,
              output)
    finally:
        sim.terminate()
        sim.wait()
    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
