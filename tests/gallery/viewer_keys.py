#!/usr/bin/env python3
"""The album page's viewer driven in headless chromium over the DevTools
protocol (--remote-debugging-pipe: JSON messages on fds 3 and 4): a click on
a small picture shows its photo large, the right and left keys go to the
next and previous photo, Escape closes the viewer.

usage: viewer_keys.py CHROMIUM ALBUM_PAGE PROFILE_DIR [BROWSER_OPTION...]
Prints what failed and exits 1, or exits 0."""
import json
import os
import subprocess
import sys
import time


class Browser:
    def __init__(self, chromium, profile, options):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def fds():  # the browser reads fd 3 and writes fd 4, left open at exec
            reading, writing = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--user-data-dir=" + profile, "--remote-debugging-pipe", "--window-size=900,640",
             "--disable-background-networking", "--disable-component-update",
             *options, "about:blank"],
            close_fds=False, preexec_fn=fds,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.pending = b""
        self.next_id = 0
        self.session = None

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.pending:
                chunk = os.read(self.from_browser, 1 << 16)
                if not chunk:
                    raise RuntimeError("the browser closed its pipe")
                self.pending += chunk
            raw, self.pending = self.pending.split(b"\0", 1)
            answer = json.loads(raw)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(method + ": " + json.dumps(answer["error"]))
                return answer.get("result", {})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()


def main():
    chromium, page, profile = sys.argv[1:4]
    browser = Browser(chromium, profile, sys.argv[4:])
    failures = []
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        browser.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                       session=False)["sessionId"]
        browser.send("Page.enable")
        browser.send("Page.navigate", {"url": "file://" + page})
        deadline = time.monotonic() + 30
        while browser.evaluate("document.readyState + (document.getElementById('viewer') && "
                               "document.getElementById('viewer').hasAttribute('data-ready'))") \
                != "completetrue":
            if time.monotonic() > deadline:
                raise RuntimeError("the page did not load, or its script did not run")
            time.sleep(0.05)

        state = ("JSON.stringify({hidden: document.getElementById('viewer').hidden, "
                 "src: decodeURIComponent(document.querySelector('#viewer img').src.split('/').pop()), "
                 "caption: document.querySelector('#viewer .caption').textContent})")

        def expect(what, hidden, file=None, caption=None):
            now = json.loads(browser.evaluate(state))
            if now["hidden"] != hidden or (file and now["src"] != file) or \
                    (caption and caption not in now["caption"]):
                failures.append("%s: viewer %s" % (what, now))

        def key(name, code):
            for kind in ("keyDown", "keyUp"):
                browser.send("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                                        "windowsVirtualKeyCode": code})

        files = browser.evaluate("Array.from(document.querySelectorAll('a.open'), "
                                 "a => decodeURIComponent(a.getAttribute('href')))")
        expect("at the start", True)
        rect = browser.evaluate("JSON.stringify(document.querySelectorAll('a.open')[1]"
                                ".getBoundingClientRect())")
        box = json.loads(rect)
        x, y = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
        for kind in ("mousePressed", "mouseReleased"):
            browser.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                      "button": "left", "clickCount": 1})
        expect("after a click on the second picture", False, files[1], "2 / %d" % len(files))
        key("ArrowRight", 39)
        expect("after the right key", False, files[2], "3 / %d" % len(files))
        key("ArrowLeft", 37)
        key("ArrowLeft", 37)
        expect("after the left key twice", False, files[0], "1 / %d" % len(files))
        key("ArrowLeft", 37)
        expect("after the left key on the first", False, files[0])
        key("Escape", 27)
        expect("after Escape", True)
        if browser.evaluate("location.href") != "file://" + page and \
                not browser.evaluate("location.href").endswith("index.html"):
            failures.append("the click left the page: " + browser.evaluate("location.href"))
    except (RuntimeError, OSError, KeyError, TypeError, ValueError) as error:
        failures.append(str(error))
    finally:
        browser.close()
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
