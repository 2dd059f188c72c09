// The page around the game: the loading bar, the query string as the command
// line, the save folder kept in IndexedDB, sound unlocked by the first tap,
// pause when hidden, the back gesture as the back key, and the offline copy.
"use strict";

(function () {
  const loading = document.getElementById("loading");
  const fill = document.getElementById("loading-fill");
  const text = document.getElementById("loading-text");
  const query = new URLSearchParams(location.search);
  const errors = [];

  // index.html's own: says in words why the game cannot go on.
  const fail = window.mirefenFail;
  // A script before this one could not be fetched, and the page says so already.
  if (document.body.dataset.state === "failed") return;

  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run the game: it has no WebAssembly.");
    return;
  }
  // The build's files are named with its fingerprint, so that a new build's page
  // never runs with an older build's program kept by the offline copy (sw.js).
  const build = document.querySelector('meta[name="mirefen-build"]').content;
  const ofThisBuild = (file) => file + "?v=" + build;

  // ?seed=1&autoplay&frames=200 is --seed 1 --autoplay --frames 200; progress=list is the page's own.
  const args = [];
  let progressList = false;
  for (const [key, value] of query) {
    if (key === "progress") {
      progressList = value === "list";
      continue;
    }
    args.push("--" + key);
    if (value !== "") args.push(value);
  }
  const headless = query.has("headless");

  // Real progress: the bytes of the program and of the packed files as they arrive.
  const bytes = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = bytes.wasm[0] + bytes.data[0];
    const total = bytes.wasm[1] + bytes.data[1];
    if (total > 0) fill.style.width = Math.min(100, (100 * done) / total).toFixed(1) + "%";
  }

  async function fetchWithProgress(file, slot) {
    const response = await fetch(ofThisBuild(file)).catch(() => {
      throw new Error(file + " could not be fetched: the connection failed.");
    });
    if (!response.ok) throw new Error(file + " could not be fetched (HTTP " + response.status + ").");
    const length = Number(response.headers.get("Content-Length")) || 0;
    bytes[slot][1] = length;
    if (!response.body || !length) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      bytes[slot][0] += value.length;
      showProgress();
    }
    const all = new Uint8Array(bytes[slot][0]);
    let at = 0;
    for (const chunk of chunks) {
      all.set(chunk, at);
      at += chunk.length;
    }
    return all;
  }

  // The save: /save is kept in IndexedDB. A browser that refuses storage (a
  // private window, a full quota) gets the game's notice and an unsaved game.
  const page = {
    storageRefused: false,
    progressList: progressList,
    resumed: false,
    syncing: false,
    takeResumed() {
      const was = this.resumed;
      this.resumed = false;
      return was;
    },
    // The loading bar stays until the first picture is presented.
    frameDone(frame, scene, presented, tapped, time, paused, viewWidth, viewHeight) {
      window.mirefen.frame = frame;
      window.mirefen.scene = scene;
      window.mirefen.time = time;
      window.mirefen.paused = paused;
      window.mirefen.view = [viewWidth, viewHeight];
      if (tapped) window.mirefen.taps += 1;
      if (window.mirefen.firstScene === null) window.mirefen.firstScene = scene;
      if (window.mirefen.firstFrameAt === null && presented) {
        window.mirefen.firstFrameAt = performance.now();
        Module.mirefenArt.pictureShown();
        loading.hidden = true;
        document.body.dataset.state = "playing";
      }
    },
    finished(code, progress) {
      window.mirefen.endedAt = page.requested;
      window.mirefen.finishedAt = performance.now();
      page.persist();
      window.mirefen.exitCode = code;
      if (progress !== null) {
        const pre = document.getElementById("progress");
        pre.textContent = progress;
        pre.hidden = false;
      }
      if (code !== 0) fail("The game stopped:\n" + (errors.join("\n") || "exit status " + code));
      else document.body.dataset.state = "finished";
    },
    // Copies the save folder to IndexedDB; one copy at a time, never waited for.
    // Copies are numbered as asked for: `kept` is the last one finished.
    requested: 0,
    kept: 0,
    persist() {
      if (page.storageRefused || !Module.FS) return;
      page.requested += 1;
      if (page.syncing) return;
      page.syncing = true;
      const copy = page.requested;
      Module.FS.syncfs(false, (error) => {
        page.syncing = false;
        if (error) console.warn("the save could not be kept: " + error);
        else page.kept = copy;
        if (page.requested > copy) page.persist();
      });
    },
  };
  // What the page shows of the game, for a person's console and the tests.
  // firstFrameAt (the first picture presented) and finishedAt are milliseconds
  // since the navigation (the way
  // there is marked too: performance marks "mirefen-files-in", "-program-in",
  // "-main", "-art-start" and "-art-end": the first frame's pictures asked
  // for and decoded); time is the
  // game's clock (seconds of frame time), paused whether its pause card shows, and
  // view the game view's size in the canvas's pixels.
  window.mirefen = { build: build, frame: 0, scene: -1, firstScene: null, firstFrameAt: null, finishedAt: null,
                     taps: 0, time: 0, paused: false, view: [0, 0],
                     exitCode: null, endedAt: null, errors: errors,
                     storageRefused: () => page.storageRefused,
                     // Whether every copy asked for up to `request` has reached IndexedDB.
                     keptSince: (request) => page.kept > request };

  function probeStorage(done) {
    let request;
    try {
      request = indexedDB.open("mirefen-probe");
    } catch (e) {
      return done(false);
    }
    request.onerror = () => done(false);
    request.onupgradeneeded = () => request.result.createObjectStore("probe");
    request.onsuccess = () => {
      const db = request.result;
      // A new record each time (room for it is asked anew), cleared once written.
      let tx;
      try {
        tx = db.transaction("probe", "readwrite");
        tx.objectStore("probe").put(new Uint8Array(4096), "write-" + Date.now());
      } catch (e) {
        db.close();
        return done(false);
      }
      tx.oncomplete = () => {
        db.transaction("probe", "readwrite").objectStore("probe").clear();
        db.close();
        done(true);
      };
      tx.onerror = tx.onabort = () => { db.close(); done(false); };
    };
  }

  // The trial write runs while the program and the packed files download,
  // rather than after them, ahead of the game's start.
  const storageProbed = new Promise(probeStorage);

  // Mounts the save's folder and reads it in from IndexedDB. It runs when the
  // program's script has set up its file system, while the program itself is
  // still being instantiated (the file system needs nothing of it), and the
  // game starts once the folder is read.
  function mountSave() {
    const FS = Module.FS;
    FS.mkdir("/memory");
    Module.addRunDependency("save");
    storageProbed.then((usable) => {
      if (!usable) {
        page.storageRefused = true;
        Module.removeRunDependency("save");
        return;
      }
      FS.mkdir("/save");
      FS.mount(Module.IDBFS, {}, "/save");
      FS.syncfs(true, (error) => {
        if (error) page.storageRefused = true;
        Module.removeRunDependency("save");
      });
    });
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    mirefenPage: page,
    mirefenArt: new MirefenArt(),
    preInit: [mountSave],
    onRuntimeInitialized: () => {
      text.textContent = "Starting…";
      Module.mirefenArt.readFolder(Module.FS, "/assets/art");
      performance.mark("mirefen-main");
    },
    print: (line) => console.log(line),
    printErr: (line) => {
      errors.push(line);
      console.warn(line);
    },
    // The packed files, fetched below, are handed to the file packager's loader.
    getPreloadedPackage: () => packedFiles,
    instantiateWasm: (imports, receive) => {
      program
        .then((binary) => {
          performance.mark("mirefen-program-in");
          return WebAssembly.instantiate(binary, imports);
        })
        .then((result) => receive(result.instance, result.module))
        .catch((e) => fail("The game could not load: " + e.message));
      return {};
    },
    onAbort: (what) => fail("The game stopped: " + (errors.join("\n") || what)),
  };

  // Sound starts with the first tap or key: browsers refuse it before a gesture.
  let unlocked = false;
  function unlockSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    unlocked = true;
    if (context.state === "suspended" && !document.hidden) context.resume();
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, unlockSound, true);

  // Hidden: no frames (the browser stops animation frames), no frame time, no sound, and the save kept now.
  document.addEventListener("visibilitychange", () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (document.hidden) {
      page.resumed = true;
      if (context) context.suspend();
      page.persist();
    } else if (context && unlocked) {
      context.resume();
    }
  });
  window.addEventListener("pagehide", () => page.persist());
  setInterval(() => page.persist(), 1000);

  // The back gesture is the back key: one history entry is kept to catch it.
  if (!headless) {
    history.pushState({ game: true }, "");
    window.addEventListener("popstate", () => {
      history.pushState({ game: true }, "");
      const init = { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true };
      window.dispatchEvent(new KeyboardEvent("keydown", init));
      window.dispatchEvent(new KeyboardEvent("keyup", init));
    });
  }
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("gesturestart", (e) => e.preventDefault());

  // The offline copy. The worker is named with the build, so the first visit to
  // a new build installs its worker at once (the browser's own check for a changed
  // worker may wait a day), and that worker keeps the new files.
  if ("serviceWorker" in navigator && !headless) navigator.serviceWorker.register(ofThisBuild("sw.js")).catch(() => {});

  window.addEventListener("error", (e) => fail("The game could not start: " + e.message));
  // The program and the packed files download together; the program's script
  // runs once the files are here (its loader takes them synchronously).
  let packedFiles = null;
  // Where the packed files hold the first frame's pictures (index.html, written by scripts/web).
  const firstArt = JSON.parse(document.getElementById("first-art").textContent);
  const program = fetchWithProgress("mirefen.wasm", "wasm");
  program.catch(() => {});  // reported when the script asks for it, or the files' failure first
  fetchWithProgress("mirefen.data", "data")
    .then((files) => {
      performance.mark("mirefen-files-in");
      packedFiles = files.buffer;
      // The first frame's pictures decode while the program downloads and compiles.
      Module.mirefenArt.decodeFirst(packedFiles, firstArt);
      const script = document.createElement("script");
      script.src = ofThisBuild("mirefen.js");
      script.onerror = () => window.mirefenScriptMissing("mirefen.js");
      document.body.appendChild(script);
    })
    .catch((e) => fail("The game could not load: " + e.message));
})();
