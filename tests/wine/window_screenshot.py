#!/usr/bin/env python3
"""The window of qzalbum.exe under wine on a private Xvfb display: font
substitutes from the Windows UI fonts to WenQuanYi Micro Hei are registered
in a prefix of its own (WINEPREFIX + "-window": the first program with a
window in a wine session fixes the display of every later one, and other
tests run without one), the window must appear with its title, a screenshot is
written (OUT_PNG), and every Chinese text of the window must have its glyphs
in the fonts the window uses (glyph_check.exe).

usage: window_screenshot.py WINE64 QZALBUM_EXE GLYPH_CHECK_EXE OUT_PNG SOURCES...
"""
import os
import subprocess
import sys
import tempfile
import time

WINE, EXE, CHECK, OUT = sys.argv[1:5]
SOURCES = sys.argv[5:]
SUBSTITUTED = ["MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
               "Tahoma", "SimSun", "宋体", "NSimSun"]


def own_prefix(env):
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine")) + "-window"
    os.environ["WINEPREFIX"] = prefix
    os.makedirs(prefix, exist_ok=True)
    server = os.path.join(os.path.dirname(WINE), "wineserver")
    subprocess.run([server, "-p"], check=True)
    subprocess.run([WINE, "wineboot", "-i"], env=dict(env, WINEPREFIX=prefix),
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=120)
    return server


def register_fonts():
    text = "Windows Registry Editor Version 5.00\r\n\r\n"
    text += "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"
    text += "".join('"%s"="WenQuanYi Micro Hei"\r\n' % face for face in SUBSTITUTED)
    with tempfile.NamedTemporaryFile(suffix=".reg", delete=False) as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))
    try:
        subprocess.run([WINE, "regedit", "/S", "Z:" + f.name.replace("/", "\\")], check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)
    finally:
        os.unlink(f.name)


def start_display():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def main():
    # The session's desktop takes the display of its first program.
    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display)
    server = own_prefix(env)
    env["WINEPREFIX"] = os.environ["WINEPREFIX"]
    register_fonts()
    window = None
    program = subprocess.Popen([WINE, EXE], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(150):
            found = subprocess.run(["xdotool", "search", "--name", "BrenvikQQ"], env=env,
                                   capture_output=True, text=True)
            if found.stdout.strip():
                window = found.stdout.split()[0]
                break
            time.sleep(0.1)
        assert window, "the window did not appear"
        time.sleep(1.0)  # let it paint
        subprocess.run(["import", "-window", "root", OUT], env=env, check=True, timeout=60)
        check = subprocess.run([WINE, CHECK] + ["Z:" + s for s in SOURCES], env=env,
                               capture_output=True, text=True, timeout=60)
        print(check.stdout.strip())
        assert check.returncode == 0, "some texts of the window would show as boxes"
        print("screenshot:", OUT)
    finally:
        program.kill()
        program.wait()
        xvfb.terminate()
        xvfb.wait()
        subprocess.run([server, "-k"])


main()
