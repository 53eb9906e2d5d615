// Keeps the game's files on the phone, so a second visit starts at once and offline. The cache
// is named by the build: a new build's worker fills its own cache while the page plays, takes
// over at the next start and drops the old one.
'use strict';
const VERSION = '@MONSTILE_BUILD@';
const CACHE = `monstile-${VERSION}`;
const FILES = ['./', 'index.html', 'manifest.webmanifest', 'monstile.js', 'monstile.wasm',
               'monstile-data.js', 'monstile.data', 'icon-192.png', 'icon-512.png',
               'icon-180.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('monstile-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The build's own files from its cache; anything else (the game's About page) from the network,
// and from the cache when there is no network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries the game's options (?screen=...): it is the same page.
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(request, { ignoreSearch: page }).then((hit) => hit || fetch(request))));
});
