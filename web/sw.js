// Keeps the bundle for offline play. Each build has its own cache, and its files
// are named with the build's fingerprint (the build script writes it below and
// into index.html). The page itself comes from the network whenever there is
// one, so the next visit after a new build runs it at once: its new file names
// are not in the old cache and come from the network, while this worker's
// successor fetches them into a new cache, takes over and drops the old one.
// Offline, the kept page names the kept files.
"use strict";
const BUILD = "@BUILD@";
const OF_THIS_BUILD = ["page.css", "page.js", "art.js", "mirefen.js", "mirefen.wasm", "mirefen.data"];
const FILES = ["./", "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png",
               ...OF_THIS_BUILD.map((file) => file + "?v=" + BUILD)];
const CACHE = "mirefen-" + BUILD;

self.addEventListener("install", (event) => {
  // The network's own copies: the browser's HTTP cache may still hold an older build's.
  const fresh = FILES.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("mirefen-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() => caches.open(CACHE).then((cache) => cache.match("./"))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request).then((hit) => hit || fetch(request))));
});
