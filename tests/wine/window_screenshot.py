#!/usr/bin/env python3
"""The window of qzalbum.exe under wine on a private Xvfb display: font
substitutes from the Windows UI fonts to WenQuanYi Micro Hei are registered
in a prefix of its own (WINEPREFIX + "-window": the first program with a
window in a wine session fixes the display of every later one, and other
tests run without one), the window must appear with its title, a screenshot is
written (OUT_PNG), the login button opens the QR-code dialog of today's
dialect (its screenshot beside OUT_PNG, "-qr.png"), and every Chinese text of
the window and its dialogs must have its glyphs in the fonts they use
(glyph_check.exe).

Then the window is driven as a user does, against qzalbum-sim running
natively: the friend number typed, "获取好友QQ相册列表" clicked, every row
selected, "开始下载选中相册" clicked; the photos must be in the album folders
under the program's own folder (the default save folder).

usage: window_screenshot.py WINE64 QZALBUM_EXE GLYPH_CHECK_EXE SIM OUT_PNG SOURCES...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

WINE, EXE, CHECK, SIM, OUT = sys.argv[1:6]
SOURCES = sys.argv[6:]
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


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True).stdout


def wait_for_window(env, title, tries=150):
    for _ in range(tries):
        found = xdotool(env, "search", "--name", title)
        if found.strip():
            return found.split()[0]
        time.sleep(0.1)
    return None


def clicker(env, window):
    """A function clicking a point of the dialog given in dialog units."""
    shape = dict(line.split("=") for line in xdotool(env, "getwindowgeometry", "--shell", window).split())
    x, y, w, h = (int(shape[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def click(du_x, du_y):
        xdotool(env, "mousemove", str(int(x + du_x * w / 337)), str(int(y + du_y * h / 217)),
                "click", "1")
        time.sleep(0.3)
    return click


def start_sim(*args):
    sim = subprocess.Popen([SIM, "--port", "0"] + list(args), stdout=subprocess.PIPE, text=True)
    return sim, "127.0.0.1:" + sim.stdout.readline().strip()


def drive_download(env):
    sim, service = start_sim()
    folder = tempfile.mkdtemp()
    try:
        shutil.copy(EXE, folder)
        run_env = dict(env, QZALBUM_SERVICE=service, QZALBUM_API="classic")
        program = subprocess.Popen([WINE, os.path.join(folder, os.path.basename(EXE))], env=run_env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            window = wait_for_window(env, "BrenvikQQ")
            assert window, "the window did not appear"
            time.sleep(1.0)
            shape = dict(line.split("=") for line in xdotool(env, "getwindowgeometry", "--shell", window).split())
            x, y = int(shape["X"]), int(shape["Y"])
            click = clicker(env, window)
            click(276, 22)  # edit 1010
            xdotool(env, "type", "--delay", "30", "10001")
            click(253, 40)  # button 1011
            albums = os.path.join(folder, "10001")
            counts = {}
            # Until the table is filled a download click only brings the box
            # asking for a selection (and makes no folder): dismiss, retry.
            for _ in range(20):
                xdotool(env, "mousemove", str(x + 30), str(y + 218), "click", "1")  # first row
                xdotool(env, "key", "shift+End")
                click(279, 97)  # button 1018
                for _ in range(50):
                    if os.path.isdir(albums) or wait_for_window(env, "信息", tries=1):
                        break
                    time.sleep(0.1)
                if os.path.isdir(albums):
                    break
                xdotool(env, "key", "Return")
                time.sleep(0.5)
            for _ in range(100):
                counts = {a: len([f for f in os.listdir(os.path.join(albums, a)) if f.endswith(".JPG")])
                          for a in os.listdir(albums) if os.path.isdir(os.path.join(albums, a))
                          } if os.path.isdir(albums) else {}
                if sum(counts.values()) == 8 and wait_for_window(env, "信息", tries=1):
                    break
                time.sleep(0.1)
            assert counts == {"旅行风景": 5, "美食记录": 3, "私密相册": 0}, counts
            print("the window downloaded", counts)
        finally:
            program.kill()
            program.wait()
    finally:
        sim.terminate()
        sim.wait()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    # The session's desktop takes the display of its first program.
    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display)
    server = own_prefix(env)
    env["WINEPREFIX"] = os.environ["WINEPREFIX"]
    register_fonts()
    # Today's dialect from a substitute that never sees the code scanned: the
    # login button opens the QR-code dialog, which stays up.
    sim, service = start_sim("--qr-polls", "1000000")
    program = subprocess.Popen([WINE, EXE], env=dict(env, QZALBUM_SERVICE=service, QZALBUM_API="current"),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(env, "BrenvikQQ")
        assert window, "the window did not appear"
        time.sleep(1.0)  # let it paint
        subprocess.run(["import", "-window", "root", OUT], env=env, check=True, timeout=60)
        clicker(env, window)(145, 22)  # button 1006
        assert wait_for_window(env, "登录验证"), "the QR-code dialog did not appear"
        time.sleep(1.0)
        qr_out = OUT[:-len(".png")] + "-qr.png"
        subprocess.run(["import", "-window", "root", qr_out], env=env, check=True, timeout=60)
        check = subprocess.run([WINE, CHECK] + ["Z:" + s for s in SOURCES], env=env,
                               capture_output=True, text=True, timeout=60)
        print(check.stdout.strip())
        assert check.returncode == 0, "some texts of the window would show as boxes"
        print("screenshots:", OUT, qr_out)
    finally:
        program.kill()
        program.wait()
        sim.terminate()
        sim.wait()
    try:
        drive_download(env)
    finally:
        xvfb.terminate()
        xvfb.wait()
        subprocess.run([server, "-k"])


main()
