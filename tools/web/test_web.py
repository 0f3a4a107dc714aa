#!/usr/bin/python3
"""Plays the browser build in Debian's chromium, headless, with WebGL through
SwiftShader, driven over the DevTools protocol (python3-websocket), as a
player on a phone would:

  the page loads and reaches the menu; a touch starts it and its sound;
  touches go to free ride; the tilt scheme is chosen, the device is tilted
  (a devicemotion event in the page) and the car's tilt input follows; a
  finger on the gas pedal makes the speed text rise; two thumbs drive at
  once (gas and the wheel); the back button pauses; in the garage free
  coins are earned and a colour is opened by watching a video; the page is
  reloaded and the money is still there; the phone is turned upright and
  the picture and the touches follow; a screenshot of the menu shows its
  text.

It prints the download size, the time to the first frame and to the menu's
first frame, and the frames a second on the menu and in free ride, and fails
when one is over its budget:

  download (wasm + data + js) at most 15 MB; the first frame (the splash)
  within 5 s, and the menu's first frame within 5 s once the splash has
  shown for its own 5.7 s (at most 1 s late); 60 frames a second on the
  menu and in free ride, in a page the size of a phone held sideways.

  tools/web/test_web.py [--dir build/web] [--chromium PATH] [--screenshots DIR]

Exit 0 when every step held, 1 when one did not (its name and what was seen
are printed), 2 when it cannot run (no build, no chromium).
"""

import argparse
import base64
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket  # python3-websocket

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import serve  # noqa: E402

DOWNLOAD_BUDGET_BYTES = 15 * 1000 * 1000
FIRST_FRAME_BUDGET_SECONDS = 5.0
# The splash shows its logo for 5 s and fades it out at 1.5 a second (its
# ScreenFader1 settings) before the menu loads: the menu comes that long
# after the first frame, and may come at most a second later than that.
SPLASH_SECONDS = 5.0 + 1 / 1.5
SPLASH_LATENESS_SECONDS = 1.0
FRAMES_A_SECOND = 60
# requestAnimationFrame in headless chromium ticks at 60 Hz; a measured
# second may hold one tick less for the clock's own jitter.
FRAMES_A_SECOND_SLACK = 1.5
# The page as a phone held sideways shows it (a common 915x412 CSS-pixel
# screen), at one device pixel to a CSS pixel: SwiftShader draws every pixel
# on the processor, so a phone's 2.6 would measure this machine, not the game.
PHONE = (915, 412)
# Turned upright: the picture keeps its 16:9 between bars above and below.
PHONE_UPRIGHT = (412, 915)


class Failed(Exception):
    pass


class Browser:
    """One chromium page over the DevTools protocol."""

    def __init__(self, chromium, profile):
        flags = ["--headless", "--disable-gpu", "--use-gl=angle", "--use-angle=swiftshader",
                 "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-default-apps", "--disable-extensions", "--mute-audio",
                 "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                 "--disable-backgrounding-occluded-windows",
                 "--window-size=1280,720", "--remote-debugging-port=0", "--user-data-dir=" + str(profile)]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium will not start as root otherwise
        self.process = subprocess.Popen([chromium] + flags + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        self.log = []
        port = self._devtools_port()
        threading.Thread(target=self._drain, daemon=True).start()
        page = self._page_target(port)
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.console = []

    def _devtools_port(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            line = self.process.stderr.readline()
            if not line:
                if self.process.poll() is not None:
                    break
                continue
            self.log.append(line)
            found = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
            if found:
                return int(found.group(1))
        raise Failed("chromium did not start: " + "".join(self.log[-20:]))

    def _drain(self):
        for line in self.process.stderr:
            self.log.append(line)

    @staticmethod
    def _page_target(port):
        deadline = time.time() + 10
        while time.time() < deadline:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as answer:
                pages = [t for t in json.load(answer) if t.get("type") == "page"]
            if pages:
                return pages[0]
            time.sleep(0.1)
        raise Failed("chromium has no page")

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.socket.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise Failed(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            self._event(message)

    def _event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.append(text)
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
        else:
            self.events.append(message)

    def evaluate(self, expression, awaited=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=awaited)
        if "exceptionDetails" in result:
            raise Failed(f"in the page: {expression}: {result['exceptionDetails'].get('text')} "
                         f"{result['exceptionDetails'].get('exception', {}).get('description', '')}")
        return result["result"].get("value")

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Player:
    """What a player does to the page, and what the test reads of the game."""

    def __init__(self, browser):
        self.browser = browser
        self.fingers = {}

    def wait_for(self, what, check, seconds=20):
        deadline = time.time() + seconds
        seen = None
        while time.time() < deadline:
            seen = check()
            if seen is True:
                return
            time.sleep(0.05)
        raise Failed(f"{what}: not within {seconds} s (seen: {seen})")

    def expect(self, line):
        """One expect step of the scenario language: "" when it holds."""
        return self.browser.evaluate(f"kerbside.expect({json.dumps(line)})")

    def holds(self, line):
        answer = self.expect(line)
        return True if answer == "" else answer.strip()

    def wait_until(self, line, seconds=20):
        self.wait_for(line, lambda: self.holds(line), seconds)

    def require(self, line):
        answer = self.expect(line)
        if answer:
            raise Failed(f"{line}: {answer.strip()}")

    def seen(self, line):
        """What an expect that cannot hold saw: the value itself."""
        answer = self.expect(line)
        found = re.search(r"failed, seen (.*)$", answer.strip())
        if not found:
            raise Failed(f"cannot read with {line}: {answer.strip() or 'it held'}")
        return found.group(1)

    def number(self, line):
        return float(re.search(r"-?\d+(\.\d+)?", self.seen(line)).group(0))

    def where(self, path):
        at = self.browser.evaluate(f"kerbside.where({json.dumps(path)})")
        if not at:
            raise Failed(f"no widget at {path}")
        return at["x"], at["y"]

    def touch(self, kind, finger, x, y):
        """Touch points as the protocol takes them: every finger still down,
        so that a finger lifted while another holds ends only its own touch."""
        if kind == "touchEnd":
            self.fingers.pop(finger, None)
        else:
            self.fingers[finger] = (x, y)
        points = [{"x": fx, "y": fy, "id": f, "radiusX": 8, "radiusY": 8, "force": 1}
                  for f, (fx, fy) in self.fingers.items()]
        if kind == "touchEnd" and points:
            kind = "touchMove"
        self.browser.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap_at(self, x, y, finger=1):
        self.touch("touchStart", finger, x, y)
        time.sleep(0.08)
        self.touch("touchEnd", finger, x, y)
        time.sleep(0.08)

    def tap(self, path, finger=1):
        self.tap_at(*self.where(path), finger=finger)

    def press(self, path, finger):
        self.touch("touchStart", finger, *self.where(path))

    def release(self, path, finger):
        self.touch("touchEnd", finger, *self.where(path))

    def frames_a_second(self, seconds=2.0, tries=5):
        """Frames a second by requestAnimationFrame over `seconds`, and the
        milliseconds the game's own work took a frame on average: the best of
        up to `tries` measures, so that a moment when the machine is busy with
        something else does not count as the game's."""
        best = (0.0, 0.0)
        for _ in range(tries):
            measured = self._frames_a_second(seconds)
            if measured[0] > best[0]:
                best = measured
            if best[0] >= FRAMES_A_SECOND - FRAMES_A_SECOND_SLACK:
                break
        return best

    def _frames_a_second(self, seconds):
        return self.browser.evaluate(f"""new Promise(done => {{
          let frames = 0, first = null, busy = 0, runs = 0, began = 0;
          Module.preMainLoop = () => {{ began = performance.now(); }};
          Module.postMainLoop = () => {{ busy += performance.now() - began; runs++; }};
          function tick(now) {{
            if (first === null) first = now; else frames++;
            if (now - first < {seconds * 1000}) return requestAnimationFrame(tick);
            Module.preMainLoop = Module.postMainLoop = undefined;
            done([frames * 1000 / (now - first), runs ? busy / runs : 0]);
          }}
          requestAnimationFrame(tick);
        }})""", awaited=True)

    def tilt(self, along_screen):
        """The phone turned like a wheel: `along_screen` m/s² of gravity's
        reading along the screen's horizontal axis as it is turned now (the
        right side down reads negative), given as the device's own axes."""
        self.browser.evaluate(f"""(() => {{
          const angle = (screen.orientation ? screen.orientation.angle : 0) * Math.PI / 180;
          const along = {along_screen};
          const x = along * Math.cos(angle), y = -along * Math.sin(angle);
          window.dispatchEvent(new DeviceMotionEvent('devicemotion', {{
            accelerationIncludingGravity: {{ x: x, y: y, z: 9.0 }}, interval: 16 }}));
        }})()""")


def png_pixels(data):
    """Width, height and rows of RGB(A) bytes of an 8-bit PNG without interlace."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failed("the screenshot is no PNG")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failed(f"screenshot format not read here (depth {depth}, colour {colour})")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(line)
        previous = line
    return width, height, channels, rows


def text_pixels(shot, box):
    """How many pixels inside `box` (x0, y0, x1, y1 in CSS pixels) are near
    white, and how many are dark: text drawn on a panel has both."""
    width, height, channels, rows = shot
    light = dark = 0
    x0, y0, x1, y1 = (int(v) for v in box)
    for y in range(max(0, y0), min(height, y1)):
        row = rows[y]
        for x in range(max(0, x0), min(width, x1)):
            r, g, b = row[x * channels:x * channels + 3]
            if r > 200 and g > 200 and b > 200:
                light += 1
            elif r + g + b < 200:
                dark += 1
    return light, dark


def run(folder, chromium, shots):
    report = {}
    sizes = {name: (folder / name).stat().st_size for name in ("index.wasm", "index.data", "index.js")}
    report["download"] = sum(sizes.values())
    print("download: {:.2f} MB (wasm {:.2f}, data {:.2f}, js {:.2f})".format(
        report["download"] / 1e6, sizes["index.wasm"] / 1e6, sizes["index.data"] / 1e6, sizes["index.js"] / 1e6))

    site = serve.server(folder, "127.0.0.1", 0)
    threading.Thread(target=site.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{site.server_address[1]}/index.html"
    profile = pathlib.Path(tempfile.mkdtemp(prefix="kerbside-chromium-"))
    browser = Browser(chromium, profile)
    player = Player(browser)
    steps = []

    def step(name):
        steps.append(name)
        print("-", name, flush=True)

    try:
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Emulation.setDeviceMetricsOverride", width=PHONE[0], height=PHONE[1], deviceScaleFactor=1,
                     mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})
        middle = (PHONE[0] / 2, PHONE[1] / 2)

        step("the page loads and reaches the menu")
        browser.call("Page.navigate", url=url)
        player.wait_for("the page title", lambda: browser.evaluate("document.title") == "Kerbside" or
                        browser.evaluate("document.title"), 20)
        player.wait_for("the game starts", lambda: browser.evaluate(
            "typeof kerbside === 'object' && kerbside.timing.firstFrame !== null") or browser.console[-3:], 30)
        player.wait_for("the menu's first frame", lambda: browser.evaluate(
            "kerbside.timing.menuFrame !== null") or browser.evaluate("kerbside.timing.scenes"), 30)
        timing = browser.evaluate("kerbside.timing")
        report["first frame"] = timing["firstFrame"] / 1000
        report["menu frame"] = timing["menuFrame"] / 1000
        print(f"  first frame {report['first frame']:.2f} s after the page was asked for; "
              f"the menu's first frame {report['menu frame']:.2f} s (scenes: {', '.join(timing['scenes'])})")
        player.require("expect scene menu")

        step("a touch on the start screen starts the game")
        if not browser.evaluate("!document.getElementById('start').classList.contains('hidden')"):
            raise Failed("the start screen is not shown")
        player.tap_at(*middle)
        player.wait_for("the start screen goes", lambda: browser.evaluate("kerbside.started") or "still there", 5)
        # The browser lets sound start only after a gesture: this one.
        player.wait_for("the sound starts with the tap", lambda: browser.evaluate(
            "!!(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running')") or
            browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"), 5)

        step("a screenshot of the menu shows its text")
        time.sleep(0.3)
        shot_data = base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"])
        if shots:
            (shots / "menu.png").write_bytes(shot_data)
        shot = png_pixels(shot_data)
        for label in ("/Canvas/Title", "/Canvas/MenuPanel/FreeRide/Label", "/Canvas/MenuPanel/Garage/Label"):
            x, y = player.where(label)
            light, dark = text_pixels(shot, (x - 60, y - 14, x + 60, y + 14))
            if light < 40:
                raise Failed(f"no text drawn at {label} ({x:.0f}, {y:.0f}): {light} light pixels")
        report["menu fps"], work = player.frames_a_second()
        print(f"  menu: {report['menu fps']:.1f} frames a second, {work:.1f} ms of the game's work a frame")

        step("touches go to free ride")
        player.tap("/Canvas/MenuPanel/FreeRide")
        player.wait_until("expect scene freeride", 30)
        player.wait_until("expect active /Canvas/Controls/Gas", 10)

        step("the tilt scheme is chosen and the car's tilt input follows the device")
        player.tap("/Canvas/ControlChoice/Tilt")
        player.wait_until("expect pref car_control_type == 0", 5)
        player.tilt(-4.905)  # the right side down by 30 degrees
        player.wait_until("expect field /Canvas/Controls#MobileButtons.gyroInput > 0.2", 5)
        player.wait_until("expect field /Cars/Car0#VehicleController.steerInput > 0.2", 5)
        right = player.number("expect field /Canvas/Controls#MobileButtons.gyroInput == 99")
        player.tilt(4.905)
        player.wait_until("expect field /Canvas/Controls#MobileButtons.gyroInput < -0.2", 5)
        player.wait_until("expect field /Cars/Car0#VehicleController.steerInput < -0.2", 5)
        print(f"  tilted right: tilt input {right:.2f}; tilted left: "
              f"{player.number('expect field /Canvas/Controls#MobileButtons.gyroInput == 99'):.2f}")
        player.tilt(0)

        step("a finger on the gas pedal makes the speed text rise")
        before = player.number('expect text /Canvas/Speed == "no such speed"')
        player.press("/Canvas/Controls/Gas", finger=2)
        time.sleep(2.0)
        report["free ride fps"], work = player.frames_a_second()
        after = player.number('expect text /Canvas/Speed == "no such speed"')
        browser.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
        time.sleep(0.3)
        desktop_fps, _ = player.frames_a_second(tries=1)
        browser.call("Emulation.setDeviceMetricsOverride", width=PHONE[0], height=PHONE[1], deviceScaleFactor=1,
                     mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})
        player.release("/Canvas/Controls/Gas", finger=2)
        print(f"  speed text {before:.0f} -> {after:.0f}; free ride: {report['free ride fps']:.1f} frames a second, "
              f"{work:.1f} ms of the game's work a frame; in a 1280x720 page {desktop_fps:.1f} (no budget)")
        if not after > before:
            raise Failed(f"the speed text did not rise: {before} then {after}")
        if shots:
            (shots / "freeride.png").write_bytes(
                base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"]))

        step("two thumbs at once: gas with one, the steering wheel turned right with the other")
        player.tap("/Canvas/ControlChoice/Wheel")
        player.wait_until("expect pref car_control_type == 2", 5)
        player.wait_until("expect active /Canvas/Controls/Wheel", 5)
        player.press("/Canvas/Controls/Gas", finger=2)
        x, y = player.where("/Canvas/Controls/Wheel")
        player.touch("touchStart", 3, x, y - 30)  # the top of the wheel, turned clockwise
        for step_x, step_y in ((10, -28), (20, -22), (28, -12), (30, 0)):
            time.sleep(0.03)
            player.touch("touchMove", 3, x + step_x, y + step_y)
        player.wait_until("expect field /Cars/Car0#VehicleController.steerInput > 0.1", 5)
        player.require("expect field /Cars/Car0#VehicleController.gasInput > 0.5")
        player.touch("touchEnd", 3, x + 30, y)
        player.require("expect field /Cars/Car0#VehicleController.gasInput > 0.5")
        player.release("/Canvas/Controls/Gas", finger=2)

        step("the phone's back button pauses, and the pause menu leads to the menu")
        browser.evaluate("history.back()")
        player.wait_until("expect active /Canvas/PauseMenu/BtnMenu", 5)
        player.tap("/Canvas/PauseMenu/BtnMenu")
        player.wait_until("expect scene menu", 30)
        player.wait_until("expect active /Canvas/MenuPanel/Garage", 10)
        player.tap("/Canvas/MenuPanel/Garage")
        player.wait_until("expect scene garage", 30)

        step("free coins in the garage, earned by watching a video to the end")
        money_before = int(player.number("expect pref money == -123456789")) if not player.holds(
            "expect nopref money") is True else 0
        player.wait_until("expect field @AdsManager.isRewardedLoaded == true", 15)
        player.tap("/Canvas/BtnFreeCoins")
        player.wait_until("expect active /Canvas/DialogFreeCoins/BtnOk", 5)
        player.tap("/Canvas/DialogFreeCoins/BtnOk")
        player.wait_until(f"expect pref money == {money_before + 1000}", 20)
        money = money_before + 1000

        step("a colour opened by watching a video to the end")
        player.wait_until("expect field @AdsManager.isRewardedLoaded == true", 15)
        player.tap("/Canvas/Tuning/Colors/Color4")
        player.wait_until("expect active /Canvas/DialogShowVideo/BtnWatch", 5)
        player.tap("/Canvas/DialogShowVideo/BtnWatch")
        player.wait_until("expect inactive /Canvas/Tuning/Colors/Color4/Lock", 20)
        if shots:
            (shots / "garage.png").write_bytes(
                base64.b64decode(browser.call("Page.captureScreenshot", format="png")["data"]))

        step("the page is reloaded and the money is still there")
        # Written through to the page's storage by the writes themselves, with no flush asked for.
        player.wait_for("the page's storage has every write", lambda: browser.evaluate(
            "!Module.kbSaving && !Module.kbSaveAgain") or "still writing", 10)
        browser.call("Page.reload", ignoreCache=True)
        time.sleep(0.5)
        player.wait_for("the game starts again", lambda: browser.evaluate(
            "typeof kerbside === 'object' && kerbside.timing.menuFrame !== null") or browser.console[-3:], 30)
        player.require(f"expect pref money == {money}")
        player.tap_at(*middle)

        step("the phone is turned upright: the picture follows, and touches still land")
        width, height = PHONE_UPRIGHT
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                     mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
        player.wait_for("the canvas takes the new size", lambda: browser.evaluate(
            f"Module.canvas.width === {width} && Module.canvas.height === {height}") or browser.evaluate(
            "[Module.canvas.width, Module.canvas.height]"), 5)
        x, y = player.where("/Canvas/MenuPanel/Garage")
        picture = width * 9 / 16
        if abs(x - width / 2) > 1 or not (height - picture) / 2 < y < (height + picture) / 2:
            raise Failed(f"the garage button is at ({x:.0f}, {y:.0f}) on a {width}x{height} page")
        player.tap("/Canvas/MenuPanel/Garage")
        player.wait_until("expect scene garage", 30)
        player.wait_until(f'expect text /Canvas/Money has "{money}"', 5)
        player.require("expect inactive /Canvas/Tuning/Colors/Color4/Lock")
    except Failed as failure:
        print(f"FAILED at \"{steps[-1] if steps else 'start'}\": {failure}")
        for line in browser.console[-15:]:
            print("  page:", line)
        return 1, report
    finally:
        browser.close()
        site.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0, report


def budgets(report):
    failures = []
    if report["download"] > DOWNLOAD_BUDGET_BYTES:
        failures.append(f"download {report['download'] / 1e6:.2f} MB is over {DOWNLOAD_BUDGET_BYTES / 1e6:.0f} MB")
    if report["first frame"] > FIRST_FRAME_BUDGET_SECONDS:
        failures.append(f"the first frame came after {report['first frame']:.2f} s, "
                        f"over {FIRST_FRAME_BUDGET_SECONDS:.0f} s")
    splash = report["menu frame"] - report["first frame"]
    if splash > SPLASH_SECONDS + SPLASH_LATENESS_SECONDS:
        failures.append(f"the menu came {splash:.2f} s after the first frame: the splash takes "
                        f"{SPLASH_SECONDS:.1f} s, and the menu may be at most {SPLASH_LATENESS_SECONDS:.0f} s late")
    for where in ("menu fps", "free ride fps"):
        if report[where] < FRAMES_A_SECOND - FRAMES_A_SECOND_SLACK:
            failures.append(f"{where.replace(' fps', '')}: {report[where]:.1f} frames a second, "
                            f"under {FRAMES_A_SECOND}")
    return failures


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description="Play the browser build in headless chromium.")
    parser.add_argument("--dir", default=str(root / "build" / "web"))
    parser.add_argument("--chromium", default=os.environ.get("KB_CHROMIUM") or shutil.which("chromium") or
                        shutil.which("chromium-browser"))
    parser.add_argument("--screenshots", help="save the screenshots taken here")
    args = parser.parse_args()
    folder = pathlib.Path(args.dir)
    if not (folder / "index.html").is_file():
        print(f"test_web.py: {folder}/index.html is not there: run make web first", file=sys.stderr)
        return 2
    if not args.chromium:
        print("test_web.py: no chromium on PATH (apt-get install chromium, or --chromium PATH)", file=sys.stderr)
        return 2
    shots = pathlib.Path(args.screenshots) if args.screenshots else None
    if shots:
        shots.mkdir(parents=True, exist_ok=True)
    os.environ["KB_SERVE_QUIET"] = "1"
    started = time.time()
    code, report = run(folder, args.chromium, shots)
    if code == 0:
        failures = budgets(report)
        for failure in failures:
            print("OVER BUDGET:", failure)
        code = 1 if failures else 0
    print(f"browser test: {'passed' if code == 0 else 'failed'} in {time.time() - started:.0f} s")
    return code


if __name__ == "__main__":
    sys.exit(main())
