#!/usr/bin/python3
"""The web build in a real browser: serves the bundle on loopback and drives
Debian's headless Chromium through its DevTools protocol.

usage: web_test.py BUNDLE_FOLDER [PART_OF_A_TEST_NAME...]   (only the tests whose names hold one)
"""
import asyncio
import os
import shutil
import sys
import tempfile
import traceback

from devtools import ROOT, Browser, Page, Server, Session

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


async def playing(ctx, query="?seed=1", server=None):
    """A new page that plays the game (not headless) and has drawn its first frame."""
    page = await Page.open(ctx.session)
    await page.go((server or ctx.server).url + query)
    await page.wait_for("window.mirefen && window.mirefen.frame >= 1")
    return page


async def test_the_canvas_follows_rotation_crisp_and_the_view_refits(ctx):
    page = await playing(ctx)
    # Upright, on its side, upright again: each time the canvas fills the window at
    # three pixels a point, and the game's view refits within it. On its side the
    # view is the widest the game takes (3:4), with pillars beside it.
    for width, height in ((844, 390), (390, 844)):
        await page.hold(width, height)
        await page.wait_for(f"canvas.width === {3 * width} && canvas.height === {3 * height} && "
                            f"mirefen.view[1] === {3 * height}")
        await page.wait_for(f"mirefen.frame > {await page.evaluate('mirefen.frame')}")
        shape = await page.evaluate("[canvas.clientWidth, canvas.clientHeight, innerWidth, innerHeight, mirefen.view]")
        assert shape[:4] == [width, height, width, height], shape
        view_width = shape[4][0]
        expected = 3 * width if height > width else 3 * height * 3 / 4
        assert abs(view_width - expected) <= 1, shape
        await page.screenshot(f"{ctx.shots}/held-{width}x{height}.png")
    assert page.console_errors() == [], page.console_errors()
    await page.close()


async def test_escape_and_the_back_gesture_are_the_back_key(ctx):
    page = await playing(ctx, "?seed=1&scene=2")
    await page.wait_for("mirefen.scene === 2 && !mirefen.paused")
    # In a run the back key pauses, offering the way home; a tap above the card's buttons goes on.
    await page.press("Escape", "Escape", 27)
    await page.wait_for("mirefen.paused")
    await page.tap(195, 120)
    await page.wait_for("!mirefen.paused")
    await page.evaluate("history.back()")
    await page.wait_for("mirefen.paused")
    # The page is still the game's: the back gesture was caught, not followed.
    assert await page.evaluate("location.pathname === '/' && mirefen.scene === 2")
    assert page.console_errors() == [], page.console_errors()
    await page.close()


async def test_a_hidden_tab_pauses_in_silence_and_the_game_goes_on_when_shown(ctx):
    page = await playing(ctx)
    sound = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
    await page.wait_for("Module.SDL2 && Module.SDL2.audioContext")
    await page.tap(195, 600)  # the first tap lets the page make sound
    await page.wait_for(f"({sound}) === 'running' && !mirefen.paused")
    await page.show_window(False)
    await page.wait_for(f"document.hidden && ({sound}) === 'suspended'")
    hidden = await page.evaluate("[mirefen.frame, mirefen.time]")
    # Time goes by while the tab is hidden; none of it reaches the game.
    await asyncio.sleep(0.5)
    assert await page.evaluate("[mirefen.frame, mirefen.time]") == hidden
    await page.show_window(True)
    await page.wait_for(f"mirefen.frame > {hidden[0]} && ({sound}) === 'running'")
    # Back, the game waits on its pause card, its clock where it stood, until a tap.
    assert await page.evaluate("[mirefen.paused, mirefen.time]") == [True, hidden[1]]
    await page.tap(195, 600)
    await page.wait_for(f"!mirefen.paused && mirefen.time > {hidden[1]}")
    assert page.console_errors() == [], page.console_errors()
    await page.close()


async def test_a_page_that_cannot_start_says_why_in_words(ctx):
    page = await Page.open(ctx.session)
    # Straight from the network: an offline copy kept by an earlier visit would hide the gap.
    await page.send("Network.setBypassServiceWorker", bypass=True)
    for missing in ("page.js", "art.js", "mirefen.js", "mirefen.wasm", "mirefen.data"):
        await page.send("Network.setBlockedURLs", urls=[f"*/{missing}?*"])
        await page.go(ctx.server.url + "?headless&frames=1")
        await page.wait_for("document.body && document.body.dataset.state === 'failed'", failing=True)
        said = await page.failure()
        assert said == f"The game could not load: {missing} could not be fetched." or \
            said.startswith(f"The game could not load: {missing} could not be fetched:"), (missing, said)
        assert await page.evaluate("!document.getElementById('loading').hidden"), missing
    await page.send("Network.setBlockedURLs", urls=[])
    # A browser without WebAssembly.
    await page.send("Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly")
    await page.go(ctx.server.url + "?headless&frames=1")
    await page.wait_for("document.body && document.body.dataset.state === 'failed'", failing=True)
    assert await page.failure() == "This browser cannot run the game: it has no WebAssembly."
    await page.close()


def next_build(folder, build):
    """Turns the bundle in folder into another build of it, as the build script names a
    new one: its fingerprint in the page and the offline worker. Returns the new one."""
    new = "0" * len(build) if build != "0" * len(build) else "1" * len(build)
    for name in ("index.html", "sw.js"):
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        assert build in text, name
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(build, new))
    return new


async def test_after_a_first_visit_the_game_plays_offline_and_a_new_build_replaces_it(ctx):
    folder = tempfile.mkdtemp(prefix="mirefen-offline-")
    bundle = os.path.join(folder, "web")
    shutil.copytree(ctx.bundle, bundle)
    server = Server(bundle)
    port = int(server.url.rstrip("/").rsplit(":", 1)[1])
    # Which build the page runs, and which builds' files it fetched.
    ran = ("[mirefen.build, [...new Set(performance.getEntriesByType('resource').map((r) => r.name)"
           ".filter((n) => n.includes('?v=')).map((n) => n.split('?v=')[1]))]]")
    kept = "caches.keys().then((names) => names.filter((n) => n.startsWith('mirefen-')))"
    page = None
    try:
        page = await playing(ctx, server=server)
        await page.wait_for("navigator.serviceWorker.controller")
        build = await page.evaluate("mirefen.build")
        assert await page.evaluate(kept) == ["mirefen-" + build], await page.evaluate(kept)
        for online in (False, True, False):
            if online:
                build = next_build(bundle, build)
                server = Server(bundle, port)
            else:
                server.close()  # nothing serves the game any more
            await page.go(server.url + "?seed=1")
            await page.wait_for("window.mirefen && window.mirefen.firstFrameAt !== null && mirefen.firstScene === 0")
            assert await page.evaluate(ran) == [build, [build]], (online, await page.evaluate(ran))
            if online:
                # The new build's worker keeps it, and the old build's copy goes (the worker
                # takes over the page before it drops the old copy).
                await page.wait_for(f"navigator.serviceWorker.controller && "
                                    f"navigator.serviceWorker.controller.scriptURL.endsWith('sw.js?v={build}')")
                await page.wait_for(f"{kept}.then((names) => names.join() === 'mirefen-{build}')"), await page.evaluate(kept)
    finally:
        if page:
            await page.close()
        server.close()
        shutil.rmtree(folder, ignore_errors=True)


async def test_first_frame_is_the_start_up_scene_drawn_crisp_and_a_tap_reaches_the_game(ctx):
    page = await Page.open(ctx.session)
    await page.go(ctx.server.url + "?seed=1")
    # The loading bar stays until the first picture is presented.
    await page.wait_for("window.mirefen && window.mirefen.frame >= 1")
    assert await page.evaluate("(mirefen.firstFrameAt === null) !== document.getElementById('loading').hidden")
    await page.wait_for("window.mirefen.firstFrameAt !== null")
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


async def test_a_first_visit_decodes_the_first_frames_pictures_before_the_program_runs(ctx):
    # A new origin is a first visit: no save, so the first frame is the one of a new player.
    server = Server(ctx.bundle)
    page = await Page.open(ctx.session)
    try:
        await page.go(server.url + "?seed=1")
        await page.wait_for("window.mirefen && window.mirefen.firstFrameAt !== null")
        # web/first-art.txt names exactly the pictures the first frame asked for...
        listing = open(os.path.join(ROOT, "web", "first-art.txt"), encoding="utf-8")
        listed = sorted(f"/assets/art/{name}.svg" for name in (line.split("#", 1)[0].strip() for line in listing) if name)
        wanted = await page.evaluate("Module.mirefenArt.firstWanted()")
        assert wanted == listed, ("web/first-art.txt should name these pictures", [w[12:-4] for w in wanted])
        # ...and the page started decoding them from the packed files before the program's main ran.
        began, main = await page.evaluate("['art-start', 'main'].map((name) => "
                                          "performance.getEntriesByName('mirefen-' + name)[0].startTime)")
        assert began < main, (began, main)
        assert page.console_errors() == [], page.console_errors()
    finally:
        await page.close()
        server.close()


async def test_the_bot_feeds_the_pond_and_catches_a_tadpole_and_a_reload_keeps_it(ctx):
    page = await Page.open(ctx.session)
    played = await finished_run(page, ctx.server.url + f"?headless&autoplay&seed=1&frames={BOT_FRAMES}&progress=list")
    assert int(played["NumberOfFeed"]) >= 1, played
    kinds = played["FreeTadCode"]
    assert len(kinds) - kinds.count("0") >= 2, played  # the first start's tadpole and a caught one
    # Every scene's pictures were decoded before a frame drew them.
    undrawn = await page.evaluate("mirefen.errors.filter((line) => line.includes('could not draw a picture'))")
    assert undrawn == [], undrawn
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
        # The player is told: the game's notice is up in the first second.
        await page.go(ctx.server.url + "?headless&frames=60&dump=Notice")
        await page.wait_for("window.mirefen && window.mirefen.exitCode !== null")
        assert await page.evaluate("window.mirefen.exitCode") == 0, await page.evaluate("mirefen.errors.join('\\n')")
        assert any('"Notice"' in line for line in page.console_lines()), page.console_lines()
        assert page.console_errors() == [], page.console_errors()
    finally:
        await session.close()
        browser.close()


class Context:
    pass


async def main(bundle, only):
    ctx = Context()
    ctx.bundle = bundle
    ctx.server = Server(bundle)
    ctx.shots = os.path.join(os.path.dirname(os.path.abspath(bundle)), "web-test")
    os.makedirs(ctx.shots, exist_ok=True)
    browser = Browser()
    ctx.session = await Session.open(browser.address)
    tests = [value for name, value in sorted(globals().items())
             if name.startswith("test_") and (not only or any(part in name for part in only))]
    passed = failed = 0
    try:
        for test in tests:
            started = asyncio.get_event_loop().time()
            try:
                await test(ctx)
                passed += 1
                print(f"ok      {test.__name__} ({asyncio.get_event_loop().time() - started:.1f} s)", flush=True)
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
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    sys.exit(asyncio.run(main(sys.argv[1], sys.argv[2:])))
