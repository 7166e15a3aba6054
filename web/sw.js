// Keeps the game's files so that it starts without a connection after one visit. The cache
// is named after the build (scripts/build-web writes its version below); a new build's
// worker fills its own cache and, once in charge, removes the caches of older builds.
"use strict";
const VERSION = "@TW_WEB_VERSION@";
const CACHE = "tailwaggers-" + VERSION;
const FILES = ["./", "index.html", "tailwaggers.js", "tailwaggers.wasm", "tailwaggers.data",
               "manifest.webmanifest", "icons/256.png", "icons/512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("tailwaggers-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files from the cache first (its address parameters do not matter); everything
// else, the promotion feeds among them, from the network as usual.
self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(req, {ignoreSearch: true}).then((hit) =>
    hit || fetch(req))));
});
