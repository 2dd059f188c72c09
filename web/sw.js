// Keeps the bundle for offline play. Each build has its own cache (the build
// script writes the bundle's fingerprint below), so a new build's worker
// fetches the new files, takes over, and drops the old cache.
"use strict";
const BUILD = "@BUILD@";
const FILES = ["./", "index.html", "page.css", "page.js", "art.js", "mirefen.js", "mirefen.wasm", "mirefen.data",
               "manifest.webmanifest", "icon.svg"];
const CACHE = "mirefen-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("mirefen-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
