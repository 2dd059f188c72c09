"""A small client of Chromium's DevTools protocol, and the processes the web
tests need: the bundle served on loopback and Debian's headless Chromium."""
import asyncio
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import websockets

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _first_match(stream, pattern):
    """Reads lines from a process's stream until one matches; the match, or None at its end."""
    for line in stream:
        found = re.search(pattern, line)
        if found:
            return found
    return None


class Server:
    """scripts/serve_web.py on loopback: on a free port, or on `port` (a server started again at its address)."""

    def __init__(self, folder, port=0):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "scripts", "serve_web.py"), folder, str(port)],
            stdout=subprocess.PIPE, text=True)
        found = _first_match(self.process.stdout, r"(http://127\.0\.0\.1:\d+/)")
        if not found:
            raise RuntimeError("the web server did not start")
        self.url = found.group(1)

    def close(self):
        self.process.terminate()
        self.process.wait()


class Browser:
    """Headless Chromium with a fresh profile, driven through its DevTools port."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="mirefen-chromium-")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--use-gl=swiftshader",
             "--enable-unsafe-swiftshader", "--no-first-run", "--mute-audio", "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        found = _first_match(self.process.stderr, r"DevTools listening on (ws://\S+)")
        if not found:
            raise RuntimeError("chromium did not start its DevTools protocol")
        self.address = found.group(1)
        # Chromium keeps writing to stderr; a full pipe would stall it.
        self.drain = asyncio.get_event_loop().run_in_executor(None, lambda: self.process.stderr.read())

    def close(self):
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Session:
    """One DevTools connection: commands, and events kept by method."""

    def __init__(self, socket):
        self.socket = socket
        self.next_id = 0
        self.waiting = {}
        self.events = []
        self.reader = asyncio.ensure_future(self._read())

    @classmethod
    async def open(cls, address):
        return cls(await websockets.connect(address, max_size=None))

    async def _read(self):
        async for text in self.socket:
            message = json.loads(text)
            if "id" in message and message["id"] in self.waiting:
                self.waiting.pop(message["id"]).set_result(message)
            elif "method" in message:
                self.events.append(message)

    async def send(self, method, session=None, **params):
        self.next_id += 1
        reply = asyncio.get_event_loop().create_future()
        self.waiting[self.next_id] = reply
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        await self.socket.send(json.dumps(message))
        answer = await reply
        if "error" in answer:
            raise RuntimeError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    async def close(self):
        self.reader.cancel()
        await self.socket.close()


class Page:
    """A tab of the browser, with its console errors collected."""

    def __init__(self, session, target, attached):
        self.session = session
        self.target = target
        self.id = attached

    @classmethod
    async def open(cls, session, width=390, height=844, scale=3):
        target = (await session.send("Target.createTarget", url="about:blank"))["targetId"]
        attached = (await session.send("Target.attachToTarget", targetId=target, flatten=True))["sessionId"]
        page = cls(session, target, attached)
        for domain in ("Page.enable", "Runtime.enable", "Log.enable", "Network.enable"):
            await page.send(domain)
        await page.hold(width, height, scale)
        await page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        return page

    async def hold(self, width, height, scale=3):
        """A phone of width x height points at `scale` pixels a point, upright or on its side."""
        upright = height >= width
        await self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                        mobile=True, screenOrientation={"type": "portraitPrimary" if upright else "landscapePrimary",
                                                        "angle": 0 if upright else 90})

    async def show_window(self, shown):
        """Minimises the page's window (the tab hidden, as when the phone shows another app) or restores it."""
        window = (await self.session.send("Browser.getWindowForTarget", targetId=self.target))["windowId"]
        await self.session.send("Browser.setWindowBounds", windowId=window,
                                bounds={"windowState": "normal" if shown else "minimized"})

    async def press(self, key, code, key_code):
        """A key pressed and released, as a keyboard sends it."""
        for kind in ("rawKeyDown", "keyUp"):
            await self.send("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code)

    async def send(self, method, **params):
        return await self.session.send(method, self.id, **params)

    async def go(self, url):
        """Navigates, and returns once the new document is the one the page's expressions see."""
        left = await self.evaluate("performance.timeOrigin")
        await self.send("Page.navigate", url=url)
        while await self.evaluate("performance.timeOrigin") == left:
            await asyncio.sleep(0.02)

    async def evaluate(self, expression):
        result = await self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    async def wait_for(self, expression, failing=False, most_seconds=300):
        """Waits until expression (or the promise it gives) is true in the page, polled between the page's own frames.
        A page that says it failed ends the wait with that message, unless `failing` is what is
        awaited; so does a page that never gets there, so that a broken build ends its test."""
        loop = asyncio.get_event_loop()
        give_up = loop.time() + most_seconds
        while not await self.evaluate(f"Promise.resolve({expression}).then(Boolean)"):
            failed = await self.evaluate("document.body && document.body.dataset.state === 'failed'")
            if failed and not failing:
                raise AssertionError("the page failed: " + str(await self.failure()))
            if loop.time() > give_up:
                raise AssertionError(f"the page never came to {expression}")
            await asyncio.sleep(0.05)

    async def failure(self):
        """The words the page shows for its failure."""
        return await self.evaluate("document.getElementById('loading-text').textContent")

    async def tap(self, x, y):
        for kind in ("touchStart", "touchEnd"):
            points = [{"x": x, "y": y}] if kind == "touchStart" else []
            await self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    async def screenshot(self, path):
        import base64
        data = (await self.send("Page.captureScreenshot", format="png"))["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def console_lines(self):
        """What the page printed with console.log."""
        return [" ".join(str(a.get("value", "")) for a in e["params"]["args"]) for e in self.session.events
                if e.get("sessionId") == self.id and e["method"] == "Runtime.consoleAPICalled"
                and e["params"]["type"] == "log"]

    def console_errors(self):
        errors = []
        for event in self.session.events:
            if event.get("sessionId") != self.id:
                continue
            method, params = event["method"], event["params"]
            if method == "Runtime.exceptionThrown":
                errors.append(params["exceptionDetails"].get("text", "exception"))
            elif method == "Runtime.consoleAPICalled" and params["type"] == "error":
                errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                errors.append(params["entry"].get("text", "") + " " + params["entry"].get("url", ""))
        return errors

    async def close(self):
        await self.session.send("Target.closeTarget", targetId=self.target)
