// Debian's Chromium, headless, driven by playwright-core (which downloads no
// browser), and the built page on a plain static server on loopback.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { join, resolve } from 'node:path';

export const BUILD = resolve(process.env.CPC_WEB_BUILD ?? 'build/web');
export const SITE = join(BUILD, 'site');
export const SINGLE_FILE = join(BUILD, 'combat-power.html');
// Where every test file puts its screenshots, whichever runs first.
export const SHOTS = join(BUILD, 'screenshots');
mkdirSync(SHOTS, { recursive: true });

// The closed network refuses Chromium's own connections: they are switched off.
const FLAGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-dev-shm-usage',
];

// One browser for a file of tests; each test takes a context of its own, with
// storage of its own. Playwright gives the browser a fresh profile folder.
const CHROMIUM = process.env.CPC_CHROMIUM ?? '/usr/bin/chromium';
export async function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: CHROMIUM, args: FLAGS, headless: true });
}

// A browser on a profile of its own in `folder`, as a player's is: Chromium
// offers to install a page only outside an incognito context.
export async function launchWithProfile(folder: string): Promise<BrowserContext> {
  return chromium.launchPersistentContext(folder, { executablePath: CHROMIUM, args: FLAGS, headless: true, locale: 'zh-CN' });
}

async function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => done(port));
    });
  });
}

export interface Server {
  url: string;
  stop(): void;
}

// The same plain server scripts/web.sh starts, on a free port, for the
// site or a copy of it.
export async function serveSite(folder = SITE): Promise<Server> {
  const port = await freePort();
  const child: ChildProcess = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '-d', folder], {
    stdio: 'ignore',
  });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(url)).ok) return { url, stop: () => child.kill() };
    } catch {
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  child.kill();
  throw new Error('the static server did not start');
}

// Chromium and the site for the tests of one file: started before them,
// stopped after them.
export function useChromiumAndSite(): { browser: () => Browser; url: () => string } {
  let browser: Browser | undefined;
  let server: Server | undefined;
  before(async () => {
    [browser, server] = await Promise.all([launchBrowser(), serveSite()]);
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });
  return { browser: () => browser!, url: () => server!.url };
}

// A page of the site in a context of its own (zh-CN, 1100 x 800 unless the
// options say otherwise), ready for the player; a script error on it fails
// the test when it closes.
export async function openPageOf(
  site: { browser: () => Browser; url: () => string },
  options: BrowserContextOptions = {},
  url = site.url(),
): Promise<Page> {
  const context = await site.browser().newContext({ locale: 'zh-CN', viewport: { width: 1100, height: 800 }, ...options });
  return openPageIn(context, url);
}

// A new page of `context` at `url`, ready for the player; a script error on
// it fails the test when it closes.
export async function openPageIn(context: BrowserContext, url: string): Promise<Page> {
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('close', () => assert.deepEqual(errors, [], 'script errors on the page'));
  await page.goto(url);
  await page.waitForSelector('main[aria-busy=false]');
  return page;
}

// Reads the open message box and presses one of its buttons.
export async function answerBox(page: Page, button: string): Promise<{ title: string; text: string; buttons: string[] }> {
  const box = page.locator('#MessageBox[open]');
  await box.waitFor();
  const seen = {
    title: (await box.locator('h2').textContent()) ?? '',
    text: (await box.locator('#MessageText').textContent()) ?? '',
    buttons: await box.locator('button').allTextContents(),
  };
  await box.getByRole('button', { name: button, exact: true }).click();
  await page.locator('#MessageBox:not([open])').waitFor({ state: 'attached' });
  return seen;
}

// The friend grid draws only the records in view (and a few either side).
export const recordRow = (record: number) => `#cxGrid1TableView1 tbody tr[data-record="${record}"]`;

// A record's row, once the grid is scrolled so far that it is drawn.
export async function showRecord(page: Page, record: number): Promise<void> {
  await page.evaluate((record) => {
    const drawn = document.querySelector<HTMLElement>('#cxGrid1TableView1 tr[data-record]')!;
    document.getElementById('cxGrid1')!.scrollTop = record * drawn.offsetHeight;
  }, record);
  await page.locator(recordRow(record)).waitFor({ state: 'attached' });
}

// How many records the circle holds, drawn or not.
export const recordCount = (page: Page) =>
  page.$eval('#cxGrid1TableView1', (table) => Number(table.getAttribute('aria-rowcount')) - 1);
