#!/usr/bin/python3
"""Benchmarks of the web bundle in headless Chromium (scripts/bench runs it).

usage: web_bench.py BUNDLE_FOLDER
Prints the bundle's files raw and gzip-compressed, the time from navigation to
the first frame (median of fresh visits), and the mean cost of a frame step in
the page during the whole-game bot's session (headless: fixed steps back to back).
"""
import asyncio
import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
from devtools import Browser, Page, Server, Session  # noqa: E402

VISITS = 5
STEP_FRAMES = 20000


def sizes(bundle):
    raw_total = packed_total = 0
    print("== web bundle (bytes: raw, gzip -9)")
    for name in sorted(os.listdir(bundle)):
        data = open(os.path.join(bundle, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        raw_total += len(data)
        packed_total += packed
        print(f"{name:24} {len(data):10} {packed:10}")
    print(f"{'total':24} {raw_total:10} {packed_total:10}  (target: at most 3000000 gzip)")


async def measure(bundle):
    server = Server(bundle)
    try:
        firsts = []
        for _ in range(VISITS):
            browser = Browser()
            session = await Session.open(browser.address)
            page = await Page.open(session)
            await page.go(server.url + "?seed=1")
            await page.wait_for("window.mirefen && window.mirefen.firstFrameAt !== null")
            firsts.append(await page.evaluate("window.mirefen.firstFrameAt"))
            await session.close()
            browser.close()
        print(f"first frame after navigation: median {statistics.median(firsts):.0f} ms over {VISITS} fresh visits")

        browser = Browser()
        session = await Session.open(browser.address)
        page = await Page.open(session)
        await page.go(server.url + f"?headless&autoplay&seed=1&frames={STEP_FRAMES}")
        await page.wait_for("window.mirefen && window.mirefen.exitCode !== null")
        first, last = await page.evaluate("[window.mirefen.firstFrameAt, window.mirefen.finishedAt]")
        print(f"frame step in the page (bot, {STEP_FRAMES} frames, with one draw per animation frame): "
              f"mean {(last - first) / STEP_FRAMES:.3f} ms")
        await session.close()
        browser.close()
    finally:
        server.close()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    sizes(sys.argv[1])
    asyncio.run(measure(sys.argv[1]))
