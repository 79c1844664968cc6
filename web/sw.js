// The service worker: the build's files are cached when it installs (from the browser's own
// copies where the server says they are current, so the first visit downloads them once), so the game starts and
// plays offline after the first visit. Each build has its own worker (the build id below): a
// new build installs beside the old, takes over at once and drops the old build's cache; the
// page in use goes on with the files it has and the next start gets the new ones.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'tinttown-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('tinttown-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files from the cache (the page's query string is its command line, not
// another file); anything else from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request))));
});
