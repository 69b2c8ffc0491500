// The page's service worker: keeps the whole build in a cache named after its content hash, so the
// game starts with the network off. A new build's worker fills its own cache in the background,
// takes over and drops the older caches; the page it loaded shows on the next start.
'use strict';
const build = /*DD_BUILD*/{ id: 'dev', files: [] }/*DD_BUILD*/;
const cacheName = 'digdrop-' + build.id;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Revalidated rather than taken from the HTTP cache as it stands: an older build's file must not
    // end up under this build's name.
    await cache.addAll(build.files.map((name) => new Request(name, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('digdrop-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    // The query words are the game's options: every address of the page is the same page.
    const hit = await caches.match(request, { cacheName, ignoreSearch: true });
    return hit || fetch(request);
  })());
});
