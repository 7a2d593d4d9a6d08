// Prints the page's size and speed against its targets:
// - the transferred size of the site, gzip (and of the single-file page);
// - navigation to the first calculation possible, in headless Chromium;
// - one calculation's time inside the page, for either button: the click's
//   whole handler, from gathering the texts to showing and keeping the results;
// - a switch between 20 generals of 100 bonds (a double click on a column of
//   the 武将对比 table), its whole handler;
// - opening a share link of a general of 100 bonds: from 打开 to the
//   question, after the link is inflated, read and checked.
// Figures only: the targets are printed beside them, never enforced.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { SINGLE_FILE, SITE, launchBrowser, serveSite } from '../test/browser.js';

const kb = (bytes: number) => `${(bytes / 1024).toFixed(1)} KB`;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let total = 0;
for (const file of readdirSync(SITE).sort()) {
  const gzipped = gzipSync(readFileSync(join(SITE, file)), { level: 9 }).length;
  total += gzipped;
  console.log(`  ${file.padEnd(12)} ${kb(gzipped)} gzip`);
}
console.log(`site, gzip: ${kb(total)} (target: at most 300 KB)`);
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
} finally {
  await browser.close();
  server.stop();
}
