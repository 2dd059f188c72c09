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
    """scripts/serve_web.py on a free loopback port."""

    def __init__(self, folder):
        self.process = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "serve_web.py"), folder, "0"],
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
        for domain in ("Page.enable", "Runtime.enable", "Log.enable"):
            await page.send(domain)
        await page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                        mobile=True)
        await page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        return page

    async def send(self, method, **params):
        return await self.session.send(method, self.id, **params)

    async def go(self, url):
        await self.send("Page.navigate", url=url)

    async def evaluate(self, expression):
        result = await self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    async def wait_for(self, expression):
        """Waits until expression is true in the page (polled between the page's own frames)."""
        while not await self.evaluate(f"Boolean({expression})"):
            failed = await self.evaluate("document.body && document.body.dataset.state === 'failed'")
            if failed:
                raise AssertionError("the page failed: " + str(await self.evaluate(
                    "document.getElementById('loading-text').textContent")))
            await asyncio.sleep(0.05)

    async def tap(self, x, y):
        for kind in ("touchStart", "touchEnd"):
            points = [{"x": x, "y": y}] if kind == "touchStart" else []
            await self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    async def screenshot(self, path):
        import base64
        data = (await self.send("Page.captureScreenshot", format="png"))["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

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
