#!/usr/bin/python3
"""Benchmarks of the web bundle in headless Chromium (scripts/bench runs it).

usage: web_bench.py BUNDLE_FOLDER WEB_BUILD_FOLDER
(scripts/web --bench builds both: the bundle, and beside it the benchmarks'
programs bare_window and web_pond_feed.)

Prints the bundle's files raw and gzip-compressed; the time from navigation to
the first presented frame of the game's page and of a bare SDL2 page (bare_window,
built as the game is), visited in turn in fresh browsers; the pond's frame step
in the page during a feed with a full pond; and the mean cost of a frame step
during the whole-game bot's session. A line with a target says PASS or MISS.
"""
import asyncio
import gzip
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web"))
from devtools import Browser, Page, Server, Session  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VISITS = 7
STEP_FRAMES = 20000
BUNDLE_MOST_GZIP = 3_000_000
FIRST_FRAME_MOST_RATIO = 1.5
POND_P99_MOST_MS = 4.0
BENCH_FILES = ("bare_window.js", "bare_window.wasm", "web_pond_feed.js", "web_pond_feed.wasm", "web_pond_feed.data")
BENCH_PAGES = ("bare.html", "pond_feed.html")


def verdict(value, most):
    return "PASS" if value <= most else f"MISS ({value / most:.2f}x the target)"


def sizes(bundle):
    raw_total = packed_total = 0
    print("== web bundle (bytes: raw, gzip -9)")
    for name in sorted(os.listdir(bundle)):
        data = open(os.path.join(bundle, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        raw_total += len(data)
        packed_total += packed
        print(f"{name:24} {len(data):10} {packed:10}")
    print(f"web bundle: {raw_total} bytes, {packed_total} gzip   {verdict(packed_total, BUNDLE_MOST_GZIP)}"
          f"   (target <= {BUNDLE_MOST_GZIP} gzip)")


# The game page's way to its first frame, from its performance marks.
GAME_PHASES = ("[window.mirefen.firstFrameAt, ...['files-in', 'program-in', 'art-start', 'art-end', 'main']"
               ".map((name) => performance.getEntriesByName('mirefen-' + name)[0].startTime)]")


async def fresh_visit(url, ready, when):
    """Opens url in a new browser (an empty profile: nothing cached) and returns the page's `when` once `ready`."""
    browser = Browser()
    session = await Session.open(browser.address)
    try:
        page = await Page.open(session)
        await page.go(url)
        await page.wait_for(ready)
        return await page.evaluate(when)
    finally:
        await session.close()
        browser.close()


async def first_frames(server):
    """The game's and the bare page's first frame, visited in turn so that the machine's load falls on both."""
    game, bare = [], []
    for _ in range(VISITS):
        game.append(await fresh_visit(server.url + "?seed=1", "window.mirefen && window.mirefen.firstFrameAt !== null",
                                      GAME_PHASES))
        bare.append(await fresh_visit(server.url + "bare.html", "window.bareFirstFrameAt !== undefined",
                                      "window.bareFirstFrameAt"))
    g, b = statistics.median(visit[0] for visit in game), statistics.median(bare)
    files, program, art_start, art_end, main = (statistics.median(visit[i] for visit in game) for i in range(1, 6))
    print(f"first frame after navigation, median of {VISITS} fresh visits each: game {g:.0f} ms, bare SDL2 page "
          f"{b:.0f} ms, ratio {g / b:.2f}   {verdict(g / b, FIRST_FRAME_MOST_RATIO)}"
          f"   (target <= {FIRST_FRAME_MOST_RATIO})")
    print(f"  the game's way there (medians, ms): packed files in {files:.0f}, program in {program:.0f}, "
          f"art decoded {art_start:.0f}-{art_end:.0f}, main {main:.0f}, first frame {g:.0f}")


async def visit(session, url, ready, what):
    """Opens url in a new page of session, waits until `ready` holds there, and returns `what` evaluated."""
    page = await Page.open(session)
    await page.go(url)
    await page.wait_for(ready)
    value = await page.evaluate(what)
    await page.close()
    return value


async def pond_feed(session, server):
    figures = await visit(session, server.url + "pond_feed.html", "window.pondFeed !== undefined", "window.pondFeed")
    if "error" in figures:
        raise RuntimeError("the pond feed did not run: " + figures["error"])
    print(f"pond frame step in the page, feed with 36 tadpoles ({figures['frames']} frames, "
          f"{figures['objects']} objects, no drawing): mean {figures['mean_ms']:.3f} ms, median "
          f"{figures['median_ms']:.3f} ms, slowest {figures['slowest_ms']:.3f} ms (the page's clock ticks in 0.1 ms)")
    print(f"  its 99th percentile:    {figures['p99_ms']:.3f} ms   {verdict(figures['p99_ms'], POND_P99_MOST_MS)}"
          f"   (target <= {POND_P99_MOST_MS} ms)")


async def bot_session(session, server):
    first, last = await visit(session, server.url + f"?headless&autoplay&seed=1&frames={STEP_FRAMES}",
                              "window.mirefen && window.mirefen.exitCode !== null",
                              "[window.mirefen.firstFrameAt, window.mirefen.finishedAt]")
    print(f"frame step in the page (bot, {STEP_FRAMES} frames, with one draw per animation frame): "
          f"mean {(last - first) / STEP_FRAMES:.3f} ms")


async def measure(bundle, build):
    # The bundle and the benchmarks' pages, served from one folder on one origin.
    folder = tempfile.mkdtemp(prefix="mirefen-web-bench-")
    served = os.path.join(folder, "web")
    shutil.copytree(bundle, served)
    for name in BENCH_FILES:
        shutil.copy(os.path.join(build, name), served)
    for name in BENCH_PAGES:
        shutil.copy(os.path.join(ROOT, "bench", "web", name), served)
    server = Server(served)
    try:
        await first_frames(server)
        browser = Browser()
        session = await Session.open(browser.address)
        try:
            await pond_feed(session, server)
            await bot_session(session, server)
        finally:
            await session.close()
            browser.close()
    finally:
        server.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    sizes(sys.argv[1])
    asyncio.run(measure(sys.argv[1], sys.argv[2]))
