// The page as an app, in Debian's Chromium on a profile of its own: what
// Chromium asks to install it, the page offline after its first visit, and a
// new build of the site taken whole or not at all.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import type { BrowserContext, Page } from 'playwright-core';
import { SINGLE_FILE, SITE, launchWithProfile, openPageIn, serveSite, type Server } from './browser.js';

// The build's own step that writes the service worker for a site's files
// (web/offline-build.mjs, beside web/.out/test/).
const offlineBuild: { writeServiceWorker(site: string): Promise<string> } = await import(
  new URL('../../offline-build.mjs', import.meta.url).href
);

const scratch = mkdtempSync(join(tmpdir(), 'cpc-app-'));
let context: BrowserContext;
const servers: Server[] = [];
before(async () => {
  context = await launchWithProfile(join(scratch, 'profile'));
});
after(async () => {
  await context.close();
  for (const server of servers) server.stop();
  rmSync(scratch, { recursive: true, force: true });
});

// A server of its own for a test, on an origin, and so a worker, of its own.
async function serve(folder?: string): Promise<Server> {
  const server = await serveSite(folder);
  servers.push(server);
  return server;
}

const open = (url: string): Promise<Page> => openPageIn(context, url);

const ready = async (page: Page) => {
  await page.waitForSelector('main[aria-busy=false]');
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
};
const total = async (page: Page) => {
  await page.click('#Button2');
  return page.locator('#Label43').textContent();
};
const builds = (page: Page) => page.evaluate(() => caches.keys());
// Asks the server for the worker again; the state the new one reaches, if
// there is one: "installed" (waiting) or "redundant" (its install failed).
// A check the browser started on its own (after a navigation) may still be
// fetching the worker from before the deployment, and an update() asked
// meanwhile joins it: the check is asked again while it finds nothing.
const checkForUpdate = (page: Page) =>
  page.evaluate(async () => {
    const registration = (await navigator.serviceWorker.getRegistration())!;
    for (let attempt = 0; attempt < 5; attempt++) {
      await registration.update();
      const worker = registration.installing ?? registration.waiting;
      if (worker) {
        while (worker.state === 'installing')
          await new Promise((done) => worker.addEventListener('statechange', done, { once: true }));
        return worker.state;
      }
      await new Promise((done) => setTimeout(done, 200));
    }
    return 'none';
  });

test('installable: the manifest, its icons, no installability error, and the caption kept', async () => {
  const server = await serve();
  const page = await open(server.url);
  await ready(page);
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data!);
  assert.deepEqual(
    [data.name, data.short_name, data.display, data.start_url],
    ['战斗力计算器', '战斗力', 'standalone', './'],
  );
  assert.match(data.theme_color, /^#[0-9a-f]{6}$/);
  const icons: { src: string; sizes: string; purpose?: string }[] = data.icons;
  assert.deepEqual(
    icons.map((icon) => `${icon.sizes} ${icon.purpose ?? 'any'}`),
    ['192x192 any', '512x512 any', '512x512 maskable'],
  );
  for (const icon of icons) {
    const drawn = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, icon.src);
    assert.equal(drawn, icon.sizes, icon.src);
  }
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  assert.equal(await page.title(), 'Form1');
  await page.close();
});

test('after the first visit the page opens and calculates with the network cut', async () => {
  const server = await serve();
  const page = await open(server.url);
  await ready(page);
  assert.equal(await total(page), '168.7');
  server.stop();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.reload();
  await page.waitForSelector('main[aria-busy=false]');
  await page.fill('#Edit10', '20');
  assert.equal(await total(page), '178.7');
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
  await page.close();
});

test('a new build is told once and taken whole on the player\'s word; a half-deployed one is not taken', async () => {
  const site = join(scratch, 'site');
  cpSync(SITE, site, { recursive: true });
  const server = await serve(site);
  const page = await open(server.url);
  await ready(page);
  await page.reload();
  await ready(page);
  const [first] = await builds(page);
  const buildOf = () => page.evaluate(() => document.querySelector('meta[name=build]')?.getAttribute('content') ?? '1');
  const deploy = async (build: string) => {
    const html = readFileSync(join(SITE, 'index.html'), 'utf8').replace('<title>', `<meta name="build" content="${build}"><title>`);
    writeFileSync(join(site, 'index.html'), html);
    await offlineBuild.writeServiceWorker(site);
    return html;
  };

  const second = await deploy('2');
  assert.equal(await checkForUpdate(page), 'installed');
  const notice = page.locator('#UpdateNotice');
  await notice.getByRole('button', { name: '使用新版本' }).waitFor();
  assert.equal(await notice.textContent(), '新版本已就绪。使用新版本');
  // Asked again, nothing new: still the one notice.
  assert.equal(await checkForUpdate(page), 'installed');
  assert.equal(await notice.locator('button').count(), 1);
  // Until the player takes it, a reload stays on the build in use.
  await page.reload();
  await ready(page);
  assert.equal(await buildOf(), '1');
  assert.equal(await total(page), '168.7');

  await notice.getByRole('button', { name: '使用新版本' }).click();
  await page.waitForSelector('meta[name=build][content="2"]', { state: 'attached' });
  await ready(page);
  assert.equal(await total(page), '168.7');
  await page.waitForFunction((old) => caches.keys().then((names) => names.length === 1 && names[0] !== old), first);
  const [taken] = await builds(page);

  // The server has the worker of build 3 but still the page of build 2: the
  // new worker's install fails, and build 2 stays in use, whole.
  await deploy('3');
  writeFileSync(join(site, 'index.html'), second);
  assert.equal(await checkForUpdate(page), 'redundant');
  assert.deepEqual(await builds(page), [taken]);
  await page.reload();
  await ready(page);
  assert.equal(await buildOf(), '2');
  assert.equal(await notice.textContent(), '');
  await page.close();
});

test('the single-file page names no manifest and registers no worker', async () => {
  const html = readFileSync(SINGLE_FILE, 'utf8');
  assert.ok(!html.includes('manifest.webmanifest') && !html.includes('icons/'));
  const page = await open(pathToFileURL(SINGLE_FILE).href);
  assert.equal(await total(page), '168.7');
  assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
  await page.close();
});
