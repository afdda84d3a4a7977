// Keeps the game's files so that it starts without a network after the first visit. The cache
// name carries the build's version (scripts/web.sh writes it): a new build installs a new cache
// and the old one is removed once it takes over.
const CACHE = 'xiuxian-@VERSION@';
const FILES = ['./', 'index.html', 'xiuxian.js', 'xiuxian.wasm', 'xiuxian.data', 'manifest.webmanifest',
               'icon-256.png', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('xiuxian-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Our own files from the cache first, then the network; anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request)));
});
