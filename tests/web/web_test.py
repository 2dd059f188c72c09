#!/usr/bin/python3
"""The web build in a real browser: serves the bundle on loopback and drives
Debian's headless Chromium through its DevTools protocol.

usage: web_test.py BUNDLE_FOLDER
"""
import asyncio
import os
import sys
import traceback

from devtools import Browser, Page, Server, Session

# Enough frames for the bot, from an empty save, to feed the pond and bring a tadpole home.
BOT_FRAMES = 20000
# The keys a whole-game session writes that a later visit must find as they were.
KEPT_KEYS = ("CoinCount", "FreeTadCode", "Mission", "NumberOfFeed", "TadpoleCount")


def progress_of(listing):
    """`mirefen progress list` text as {key: value}."""
    values = {}
    for line in listing.splitlines():
        parts = line.split("\t")
        if len(parts) == 3:
            values[parts[0]] = parts[2]
    return values


async def finished_run(page, url):
    """Opens url (a headless run with progress=list) and returns its progress once it has ended."""
    await page.go(url)
    await page.wait_for("window.mirefen && window.mirefen.exitCode !== null")
    assert await page.evaluate("window.mirefen.exitCode") == 0, await page.evaluate("window.mirefen.errors.join('\\n')")
    return progress_of(await page.evaluate("document.getElementById('progress').textContent"))


async def test_first_frame_is_the_start_up_scene_drawn_crisp_and_a_tap_reaches_the_game(ctx):
    page = await Page.open(ctx.session)
    await page.go(ctx.server.url + "?seed=1")
    await page.wait_for("window.mirefen && window.mirefen.frame >= 1")
    assert await page.evaluate("window.mirefen.firstScene") == 0, await page.evaluate("window.mirefen.firstScene")
    assert await page.evaluate("document.getElementById('loading').hidden")
    # The canvas has the device's pixels: 390 x 844 points at a pixel ratio of 3.
    size = await page.evaluate("[canvas.width, canvas.height]")
    assert size == [1170, 2532], size
    await page.screenshot(ctx.shots + "/start-up.png")
    await page.tap(195, 600)
    await page.wait_for("window.mirefen.taps >= 1")
    assert page.console_errors() == [], page.console_errors()
    await page.close()


async def test_the_bot_feeds_the_pond_and_catches_a_tadpole_and_a_reload_keeps_it(ctx):
    page = await Page.open(ctx.session)
    played = await finished_run(page, ctx.server.url + f"?headless&autoplay&seed=1&frames={BOT_FRAMES}&progress=list")
    assert int(played["NumberOfFeed"]) >= 1, played
    kinds = played["FreeTadCode"]
    assert len(kinds) - kinds.count("0") >= 2, played  # the first start's tadpole and a caught one
    # The last commits reach IndexedDB after the run ended; then a new visit reads them back.
    await page.wait_for("window.mirefen.keptSince(window.mirefen.endedAt)")
    again = await finished_run(page, ctx.server.url + "?headless&frames=1&progress=list")
    assert {k: again.get(k) for k in KEPT_KEYS} == {k: played.get(k) for k in KEPT_KEYS}, (played, again)
    assert page.console_errors() == [], page.console_errors()
    await page.close()


async def test_a_browser_that_refuses_storage_still_plays(ctx):
    browser = Browser()
    session = await Session.open(browser.address)
    try:
        page = await Page.open(session)
        # The quota can be set once the browser has met the origin, and before the
        # origin stores anything: a look at a file of the bundle first. That visit's
        # console (it has no favicon) is no part of the game's.
        await page.go(ctx.server.url + "manifest.webmanifest")
        await page.wait_for("document.readyState === 'complete'")
        # One byte of room for this page's origin, as in a full or private profile.
        await page.send("Storage.overrideQuotaForOrigin", origin=ctx.server.url.rstrip("/"), quotaSize=1)
        await page.go("about:blank")
        await page.wait_for("location.href === 'about:blank' && document.readyState === 'complete'")
        session.events.clear()
        played = await finished_run(page, ctx.server.url + "?headless&autoplay&seed=1&frames=3000&progress=list")
        assert await page.evaluate("window.mirefen.storageRefused()")
        assert int(played["Mission"]) >= 2, played
        assert page.console_errors() == [], page.console_errors()
    finally:
        await session.close()
        browser.close()


class Context:
    pass


async def main(bundle):
    ctx = Context()
    ctx.server = Server(bundle)
    ctx.shots = os.path.join(os.path.dirname(os.path.abspath(bundle)), "web-test")
    os.makedirs(ctx.shots, exist_ok=True)
    browser = Browser()
    ctx.session = await Session.open(browser.address)
    tests = [value for name, value in sorted(globals().items()) if name.startswith("test_")]
    passed = failed = 0
    try:
        for test in tests:
            try:
                await test(ctx)
                passed += 1
                print(f"ok      {test.__name__}", flush=True)
            except Exception:
                failed += 1
                print(f"FAILED  {test.__name__}\n{traceback.format_exc()}", flush=True)
    finally:
        await ctx.session.close()
        browser.close()
        ctx.server.close()
    print(f"web: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    sys.exit(asyncio.run(main(sys.argv[1])))
