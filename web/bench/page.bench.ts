// Prints the page's size and speed against its targets:
// - the transferred size of the site, gzip: the page, its service worker,
//   manifest and icons (and of the single-file page);
// - navigation to the first calculation possible, in headless Chromium, on
//   a first visit and on a later one, served by the service worker;
// - one calculation's time inside the page, for either button: the click's
//   whole handler, from gathering the texts to showing and keeping the results;
// - a switch between 20 generals of 100 bonds (a double click on a column of
//   the 武将对比 table), its whole handler;
// - a circle of 10,000 records: its import (from the file's choice to the
//   records drawn with their values), the circle's Calculation, a page switch
//   either way and the personal Calculation over it, each its whole handler;
// - opening a share link of a general of 100 bonds: from 打开 to the
//   question, after the link is inflated, read and checked.
// Figures only: the targets are printed beside them, never enforced.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import type { Browser } from 'playwright-core';
import { SINGLE_FILE, SITE, launchBrowser, serveSite } from '../test/browser.js';

const kb = (bytes: number) => `${(bytes / 1024).toFixed(1)} KB`;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page, its service worker and its icons: every file of the site.
let total = 0;
const files = readdirSync(SITE, { recursive: true, encoding: 'utf8' })
  .filter((file) => statSync(join(SITE, file)).isFile())
  .sort();
for (const file of files) {
  const gzipped = gzipSync(readFileSync(join(SITE, file)), { level: 9 }).length;
  total += gzipped;
  console.log(`  ${file.padEnd(22)} ${kb(gzipped)} gzip`);
}
console.log(`site (page, service worker, manifest and icons), gzip: ${kb(total)} (target: at most 300 KB)`);
console.log(`single-file page, gzip: ${kb(gzipSync(readFileSync(SINGLE_FILE), { level: 9 }).length)}`);

const browser = await launchBrowser();
const server = await serveSite();
try {
  const ready: number[] = [];
  for (let run = 0; run < 10; ++run) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('main[aria-busy=false]');
    ready.push(await page.evaluate(() => performance.getEntriesByName('cpc-ready')[0].startTime));
    await context.close();
  }
  console.log(
    `navigation to first calculation possible: median ${median(ready).toFixed(0)} ms, ` +
      `slowest ${Math.max(...ready).toFixed(0)} ms of ${ready.length} (target: within 1000 ms)`,
  );

  // A later visit: the page from the service worker's cache.
  const again: number[] = [];
  const context = await browser.newContext();
  const visited = await context.newPage();
  await visited.goto(server.url);
  await visited.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  for (let run = 0; run < 10; ++run) {
    await visited.reload();
    await visited.waitForSelector('main[aria-busy=false]');
    again.push(await visited.evaluate(() => performance.getEntriesByName('cpc-ready')[0].startTime));
  }
  const fromWorker = await visited.evaluate(() => navigator.serviceWorker.controller !== null);
  await context.close();
  console.log(
    `the same from the service worker's cache${fromWorker ? '' : ' (NOT served by the worker)'}: median ` +
      `${median(again).toFixed(0)} ms, slowest ${Math.max(...again).toFixed(0)} ms of ${again.length} (target: within 1000 ms)`,
  );

  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForSelector('main[aria-busy=false]');
  const timeClicks = (selector: string) =>
    page.evaluate((id) => {
      const button = document.querySelector<HTMLButtonElement>(id)!;
      // The page's clock is coarse (0.1 ms): batches of 100 clicks each.
      const times: number[] = [];
      for (let batch = 0; batch < 20; ++batch) {
        const start = performance.now();
        for (let i = 0; i < 100; ++i) button.click();
        times.push((performance.now() - start) / 100);
      }
      return times;
    }, selector);
  for (const [name, selector] of [['personal (Calculation)', '#Button2'], ['friend circle, 100 records', '#Button1']]) {
    const times = await timeClicks(selector);
    console.log(`one calculation, ${name}: median ${(median(times) * 1000).toFixed(0)} µs (target: under 1000 µs)`);
  }

  // Twenty generals of 100 bonds each, from a session file made of the page's
  // own export.
  await page.click('#Tab3');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#ExportSession')]);
  const session = JSON.parse(readFileSync(await download.path(), 'utf8'));
  const general = session.generals[0];
  session.generals = Array.from({ length: 20 }, (_, g) => ({
    ...general,
    inputs: { ...general.inputs, Edit1: `武将${g}` },
    circle: Array.from({ length: 100 }, (_, r) => [`羁绊${g}-${r}`, String(1000 + r), '结拜', String(r)]),
  }));
  await page.setInputFiles('#SessionFile', {
    name: 'twenty.json',
    mimeType: 'application/json',
    buffer: Buffer.from(JSON.stringify(session)),
  });
  await page.waitForFunction(() => document.querySelectorAll('#GeneralsTable td[data-general="20"]').length > 0);
  const switches = await page.evaluate(() => {
    const times: number[] = [];
    for (let round = 0; round < 3; ++round)
      for (let g = 1; g <= 20; ++g) {
        const cell = document.querySelector(`#GeneralsTable td[data-general="${g}"]`)!;
        const start = performance.now();
        cell.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
        times.push(performance.now() - start);
      }
    return times;
  });
  console.log(
    `a switch between 20 generals of 100 bonds: median ${median(switches).toFixed(1)} ms, ` +
      `slowest ${Math.max(...switches).toFixed(1)} ms of ${switches.length} (target: under 50 ms)`,
  );

  await page.click('#ShareGeneral');
  await page.locator('#ShareDialog[open]').waitFor();
  const link = await page.inputValue('#ShareLinkText');
  await page.locator('#ShareDialog').getByRole('button', { name: '关闭' }).click();
  const opens: number[] = [];
  for (let run = 0; run < 10; ++run) {
    await page.click('#OpenShareLink');
    await page.fill('#OpenShareText', link);
    opens.push(
      await page.evaluate(
        () =>
          new Promise<number>((resolve) => {
            const box = document.getElementById('MessageBox')!;
            const start = performance.now();
            new MutationObserver((_, observer) => {
              if (!box.hasAttribute('open')) return;
              observer.disconnect();
              resolve(performance.now() - start);
            }).observe(box, { attributes: true });
            document.querySelector<HTMLButtonElement>('#OpenShareDialog button[value=ok]')!.click();
          }),
      ),
    );
    const asked = await page.textContent('#MessageText');
    if (!asked?.startsWith('添加武将')) throw new Error(`the link was not offered: ${asked}`);
    await page.locator('#MessageBox').getByRole('button', { name: '取消' }).click();
  }
  console.log(
    `opening a share link of 100 bonds (${link.length} characters): median ${median(opens).toFixed(1)} ms, ` +
      `slowest ${Math.max(...opens).toFixed(1)} ms of ${opens.length} (target: under 100 ms)`,
  );
  await bigCircle(browser);
} finally {
  await browser.close();
  server.stop();
}

// 10,000 records of 20 characters or so a line: imported, calculated, and
// switched to and from, five times each on a fresh page.
async function bigCircle(browser: Browser): Promise<void> {
  const RECORDS = 10_000;
  const lines = ['羁绊名,对方个人战斗力,羁绊等级,'];
  for (let n = 0; n < RECORDS; ++n) lines.push(`羁绊${n},${100000 + n},结拜,`);
  const csv = lines.join('\r\n') + '\r\n';
  const figures: Record<string, number[]> = { import: [], calculation: [], switch: [], personal: [] };
  for (let run = 0; run < 5; ++run) {
    // A context of its own: no circle kept from the run before.
    const page = await (await browser.newContext()).newPage();
    await page.goto(server.url);
    await page.waitForSelector('main[aria-busy=false]');
    await page.click('#Tab2');
    const times = await page.evaluate(
      async ({ csv, records }) => {
        const input = document.getElementById('CsvFile') as HTMLInputElement;
        const files = new DataTransfer();
        files.items.add(new File([csv], 'big.csv', { type: 'text/csv' }));
        input.files = files.files;
        const table = document.getElementById('cxGrid1TableView1')!;
        const lastValue = () => document.querySelector('#cxGrid1TableView1 tr[data-record="0"] td.value')?.textContent;
        let start = performance.now();
        input.dispatchEvent(new Event('change'));
        // The import reads the file in a task of its own: done once the grid
        // shows its records with their values.
        while (table.getAttribute('aria-rowcount') !== String(records + 1) || lastValue() !== '500')
          await new Promise((done) => setTimeout(done, 0));
        const imported = performance.now() - start;
        const time = (id: string) => {
          start = performance.now();
          document.getElementById(id)!.click();
          return performance.now() - start;
        };
        const calculation = time('Button1');
        const switches = [time('Tab1'), time('Tab2'), time('Tab1')];
        const personal = time('Button2');
        return { imported, calculation, switches, personal };
      },
      { csv, records: RECORDS },
    );
    figures.import.push(times.imported);
    figures.calculation.push(times.calculation);
    figures.switch.push(...times.switches);
    figures.personal.push(times.personal);
    await page.context().close();
  }
  const line = (what: string, times: number[]) =>
    console.log(
      `${what}, 10,000 records: median ${median(times).toFixed(0)} ms, slowest ${Math.max(...times).toFixed(0)} ms ` +
        `of ${times.length} (target: under 1000 ms)`,
    );
  line('import', figures.import);
  line('friend circle Calculation', figures.calculation);
  line('page switch', figures.switch);
  line('personal Calculation over the circle', figures.personal);
}
