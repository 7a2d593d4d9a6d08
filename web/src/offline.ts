// The page as an app: the service worker (web/worker/sw.ts) keeps the build
// for offline use, and when a new build has been fetched whole, the player
// is told, once, with a button that takes it.
// Only a site has a worker: the single-file page opened from a file has none.

const NEW_BUILD_TEXT = '新版本已就绪。';
const TAKE_TEXT = '使用新版本';

export function keepOffline(): void {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  const workers = navigator.serviceWorker;
  // Another build in use now, for this page: the one the player took.
  let taking = false;
  workers.addEventListener('controllerchange', () => taking && location.reload());

  let told = false;
  const tell = (waiting: ServiceWorker) => {
    if (told) return;
    told = true;
    const notice = document.getElementById('UpdateNotice')!;
    const text = document.createElement('span');
    text.textContent = NEW_BUILD_TEXT;
    const take = document.createElement('button');
    take.type = 'button';
    take.textContent = TAKE_TEXT;
    take.addEventListener('click', () => {
      taking = true;
      waiting.postMessage('take-new-build');
    });
    notice.replaceChildren(text, take);
  };

  workers
    .register('sw.js')
    .then((registration) => {
      // The first install is no news: the page in view is that build.
      const isUpdate = () => workers.controller !== null;
      if (registration.waiting && isUpdate()) tell(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const installing = registration.installing;
        installing?.addEventListener('statechange', () => {
          if (installing.state === 'installed' && isUpdate()) tell(installing);
        });
      });
    })
    .catch(() => {
      // No worker (storage refused, a private window): the page works online as before.
    });
}
