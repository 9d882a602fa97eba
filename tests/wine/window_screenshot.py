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

In the mode "download" the window is driven as a user does instead,
against qzalbum-sim running natively with every photo answered late (two
workers, so that the run lasts a few seconds): the friend number typed,
"获取好友QQ相册列表" clicked, every row selected, "开始下载选中相册" clicked.
In the middle of the run the progress bar is up, part way, above the transfer
line (window_probe.exe reads them; a screenshot
"-progress.png" beside OUT_PNG). The photos must be in the album folders
under the program's own folder (the default save folder), and the
completion box, whose archive could not be opened (a folder in its place),
says so wholly in Chinese, with the path in backslashes.

usage: window_screenshot.py screenshots|download WINE64 QZALBUM_EXE GLYPH_CHECK_EXE
                            WINDOW_PROBE_EXE SIM OUT_PNG SOURCES...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

MODE, WINE, EXE, CHECK, PROBE, SIM, OUT = sys.argv[1:8]
SOURCES = sys.argv[8:]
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


def probe(env):
    """What window_probe.exe reads off the window, as a dict."""
    done = subprocess.run([WINE, PROBE], env=env, capture_output=True, timeout=60,
                          stdin=subprocess.DEVNULL)
    fields = {}
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        for part in (line.split(" ") if line.startswith("bar=") else [line]):
            key, _, value = part.partition("=")
            fields[key] = value
    return fields


def album_folders(albums):
    return [a for a in os.listdir(albums) if os.path.isdir(os.path.join(albums, a))
            and a != ".qzalbum.db"] if os.path.isdir(albums) else []


def drive_download(env):
    sim, service = start_sim("--fault", "photo:slow=100", "--slow-ms", "1500")
    folder = tempfile.mkdtemp()
    try:
        shutil.copy(EXE, folder)
        albums = os.path.join(folder, "10001")
        # A folder where the archive would be: SQLite cannot open it.
        os.makedirs(os.path.join(albums, ".qzalbum.db"))
        run_env = dict(env, QZALBUM_SERVICE=service, QZALBUM_API="classic")
        program = subprocess.Popen([WINE, os.path.join(folder, os.path.basename(EXE)),
                                    "--threads", "2"], env=run_env,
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
            counts = {}
            # Until the table is filled a download click only brings the box
            # asking for a selection (and makes no folder): dismiss, retry.
            for _ in range(20):
                xdotool(env, "mousemove", str(x + 30), str(y + 218), "click", "1")  # first row
                xdotool(env, "key", "shift+End")
                click(279, 97)  # button 1018
                for _ in range(50):
                    if album_folders(albums) or wait_for_window(env, "信息", tries=1):
                        break
                    time.sleep(0.1)
                if album_folders(albums):
                    break
                xdotool(env, "key", "Return")
                time.sleep(0.5)
            # The middle of the run: the bar part way (the photos come two
            # at a time, 1.5 s apart).
            middle = {}
            for _ in range(60):
                middle = probe(env)
                if (middle.get("bar") == "shown" and 0 < int(middle.get("pos", 0)) <
                        int(middle.get("max", 0))):
                    break
                time.sleep(0.2)
            assert middle.get("bar") == "shown" and 0 < int(middle["pos"]) < int(middle["max"]), middle
            progress_out = OUT[:-len(".png")] + "-progress.png"
            subprocess.run(["import", "-window", "root", progress_out], env=env, check=True, timeout=60)
            assert "/s" in middle["detail"] and "剩余" in middle["detail"], middle
            print("in the middle:", middle, progress_out)
            for _ in range(300):
                counts = {a: len([f for f in os.listdir(os.path.join(albums, a)) if f.endswith(".JPG")])
                          for a in album_folders(albums)}
                if sum(counts.values()) == 8 and wait_for_window(env, "信息", tries=1):
                    break
                time.sleep(0.1)
            assert counts == {"旅行风景": 5, "美食记录": 3, "私密相册": 0}, counts
            print("the window downloaded", counts)
            end = probe(env)
            message = end.get("message", "")
            assert "下载完毕" in message and "无法打开数据库文件" in message, end
            assert "\\10001\\.qzalbum.db" in message and "/" not in message, message
            assert "unable" not in message, message
            assert end.get("bar") == "shown" and end["pos"] == end["max"] == "8", end
            print("the completion box:", message)
        finally:
            program.kill()
            program.wait()
    finally:
        sim.terminate()
        sim.wait()
        shutil.rmtree(folder, ignore_errors=True)


def screenshots(env):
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


def main():
    # The session's desktop takes the display of its first program.
    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display)
    server = own_prefix(env)
    env["WINEPREFIX"] = os.environ["WINEPREFIX"]
    register_fonts()
    try:
        screenshots(env) if MODE == "screenshots" else drive_download(env)
    finally:
        xvfb.terminate()
        xvfb.wait()
        subprocess.run([server, "-k"])


main()
