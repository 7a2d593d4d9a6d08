// The page's service worker: it keeps one build of the site, whole, in a
// cache named after that build, and serves the site's files from there
// first, so that the page opens offline after the first visit.
//
// A new build comes as a new copy of this file (its list of files and their
// digests differ). It installs beside the running one, fetching every file
// of its build into a cache of its own; a file whose digest does not match
// (a half-deployed site) fails the install, and the build in use stays. The
// new worker then waits: an open page goes on with the build it started
// with until the player takes the new one (the page's notice posts
// "take-new-build"), or until every page of the old one is closed. Each
// worker answers only from its own cache: a page never gets a mix of files
// of two builds.

// A module, so that `self` here is the worker's scope.
export {};
declare const self: ServiceWorkerGlobalScope;

// Written in at build time (web/build.mjs): the build's name and every file
// of the site with its Subresource Integrity digest.
declare const BUILD: { version: string; files: Record<string, string> };

const CACHE_PREFIX = 'combat-power-';
const CACHE = CACHE_PREFIX + BUILD.version;

const scope = () => self.registration.scope;
const urlOf = (file: string) => new URL(file, scope()).href;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) =>
        // All or nothing: addAll stores none of them when one fails.
        cache.addAll(
          Object.entries(BUILD.files).map(
            ([file, integrity]) => new Request(urlOf(file), { cache: 'no-cache', integrity }),
          ),
        ),
      )
      .catch(async (error: unknown) => {
        await caches.delete(CACHE);
        throw error;
      }),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE).map((name) => caches.delete(name))),
      ),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-new-build') void self.skipWaiting();
});

// The file of the build a request asks for: the scope itself is the page.
function fileOf(request: Request): string | undefined {
  if (request.method !== 'GET') return undefined;
  const url = new URL(request.url);
  const home = new URL(scope());
  if (url.origin !== home.origin || !url.pathname.startsWith(home.pathname)) return undefined;
  const file = url.pathname.slice(home.pathname.length) || 'index.html';
  return file in BUILD.files ? file : undefined;
}

self.addEventListener('fetch', (event) => {
  const file = fileOf(event.request);
  if (file === undefined) return; // not the site's: the network, as without a worker
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(urlOf(file)))
      .then((cached) => cached ?? fetch(event.request)),
  );
});
