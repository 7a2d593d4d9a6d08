// The player's steps again in Debian's Firefox ESR, headless, driven by
// puppeteer-core over WebDriver BiDi (no browser download), with a scratch
// profile. Skipped where Firefox ESR is not installed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer, { type Browser, type KeyInput, type Page } from 'puppeteer-core';
import { SHOTS, SINGLE_FILE, serveSite, type Server } from './browser.js';
import { GB18030_FILE, LEVELS, OUTPUTS, WORKED } from './fixtures.js';

const FIREFOX = process.env.CPC_FIREFOX ?? '/usr/bin/firefox-esr';
const skip = existsSync(FIREFOX) ? false : `no ${FIREFOX}`;

let browser: Browser;
let server: Server;
let scratch: string;
before(async () => {
  if (skip) return;
  scratch = mkdtempSync(join(tmpdir(), 'cpc-firefox-'));
  [browser, server] = await Promise.all([
    puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: true, userDataDir: join(scratch, 'profile') }),
    serveSite(),
  ]);
});
after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// Each page in a context of its own, so that no test finds another's kept work.
async function open(url: string, width = 1000, height = 760): Promise<Page> {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport({ width, height });
  await page.goto(url);
  await page.waitForSelector('main[aria-busy=false]');
  return page;
}

const texts = (page: Page, selectors: string[]) =>
  Promise.all(selectors.map((selector) => page.$eval(selector, (e) => e.textContent)));
const row = (n: number) => `#cxGrid1TableView1 tbody tr[data-record="${n}"]`;
const recordCount = (page: Page) =>
  page.$eval('#cxGrid1TableView1', (table) => Number(table.getAttribute('aria-rowcount')) - 1);

async function fillRecord(page: Page, n: number, name: string, power: string, level: string) {
  // The grid draws the records in view: scrolled to draw this one.
  await page.evaluate((n) => {
    const drawn = document.querySelector<HTMLElement>('#cxGrid1TableView1 tr[data-record]')!;
    document.getElementById('cxGrid1')!.scrollTop = n * drawn.offsetHeight;
  }, n);
  await page.waitForSelector(row(n));
  await page.locator(`${row(n)} td.name input`).fill(name);
  await page.locator(`${row(n)} td.power input`).fill(power);
  await page.select(`${row(n)} td.level select`, level);
}

async function answerBox(page: Page, button: string): Promise<string> {
  await page.waitForSelector('#MessageBox[open]');
  const text = await page.$eval('#MessageText', (e) => e.textContent ?? '');
  const buttons = await page.$$('#MessageBox button');
  for (const each of buttons) if ((await each.evaluate((e) => e.textContent)) === button) await each.click();
  await page.waitForSelector('#MessageBox:not([open])');
  return text;
}

test('the worked example, an error, the circle, page switches, a reload, a GB18030 file', { skip }, async () => {
  const page = await open(server.url);
  await page.click('#Button2');
  assert.deepEqual(await texts(page, OUTPUTS), WORKED);
  await page.locator('#Edit2').fill('abc');
  await page.click('#Button2');
  assert.equal(await answerBox(page, 'OK'), "'abc' is not a valid floating point value.");
  await page.locator('#Edit2').fill('25000');

  await page.click('#Tab2');
  assert.equal(await recordCount(page), 100);
  assert.deepEqual(await page.$$eval(`${row(0)} td.level option`, (o) => o.map((e) => e.textContent)), ['', ...LEVELS]);
  await fillRecord(page, 0, '张飞', '10000', '亲密');
  await page.click('#Tab1');
  await page.click('#Button2');
  assert.deepEqual(await texts(page, ['#Edit17', '#Label43']), ['40', '208.7']);

  await page.click('#Tab2');
  await page.focus(`${row(0)} td.name input`);
  await page.click('#InsertRecord');
  assert.equal(await recordCount(page), 101);
  await page.click('#DeleteRecord');
  await answerBox(page, '是(Y)');
  assert.equal(await recordCount(page), 100);

  await page.reload();
  await page.waitForSelector('main[aria-busy=false]');
  assert.equal(await page.$eval(`${row(0)} td.name input`, (e) => (e as HTMLInputElement).value), '张飞');

  const csv = join(scratch, 'gb18030.csv');
  writeFileSync(csv, GB18030_FILE);
  const input = await page.$('#CsvFile');
  await (input as unknown as { uploadFile(path: string): Promise<void> }).uploadFile(csv);
  // The circle holds a record: the import asks first.
  assert.equal(await answerBox(page, '是(Y)'), '导入的记录将替换朋友圈里现有的记录（可以用 Ctrl+Z 撤销）。继续导入吗？');
  await page.waitForFunction(() => document.querySelector<HTMLInputElement>('tbody td.name input')?.value === '关羽');
  assert.equal(await page.$eval(`${row(1)} td.power input`, (e) => (e as HTMLInputElement).value), '10000');
  await page.waitForFunction(() => document.querySelector('tbody tr[data-record="1"] td.value')?.textContent === '40');
  await page.close();
});

test('the grid: undo and redo by the keys, a spreadsheet block pasted and calculated', { skip }, async () => {
  const page = await open(server.url);
  await page.click('#Tab2');
  await fillRecord(page, 0, '张飞', '10000', '亲密');
  await page.focus(`${row(0)} td.level select`);
  await page.select(`${row(0)} td.level select`, '夫妻');
  const keys = async (...pressed: KeyInput[]) => {
    for (const key of pressed) await page.keyboard.down(key);
    for (const key of pressed.reverse()) await page.keyboard.up(key);
  };
  const cellsOf = (n: number) =>
    page.$eval(row(n), (r) => [
      ...[...r.querySelectorAll('input, select')].map((c) => (c as HTMLInputElement).value),
      r.lastElementChild!.textContent,
    ]);
  await keys('Control', 'z');
  assert.deepEqual(await cellsOf(0), ['张飞', '10000', '亲密', '40']);
  await keys('Control', 'y');
  assert.deepEqual(await cellsOf(0), ['张飞', '10000', '夫妻', '60']);

  await page.evaluate(() => navigator.clipboard.writeText('关羽\t12000\t結拜\n'));
  await page.focus(`${row(1)} td.name input`);
  await keys('Control', 'v');
  assert.deepEqual(await cellsOf(1), ['关羽', '12000', '结拜', '60']);
  await page.close();
});

test('after an error box the box and the grid cell are marked with their tips; F9 calculates', { skip }, async () => {
  const page = await open(server.url);
  const marked = () =>
    page.evaluate(() => {
      const element = document.activeElement as HTMLInputElement;
      return [
        element.getAttribute('aria-invalid'),
        document.getElementById(element.getAttribute('aria-describedby') ?? '')?.textContent ?? null,
        element.value.slice(element.selectionStart ?? 0, element.selectionEnd ?? 0),
      ];
    });
  await page.locator('#Edit4').fill('9８');
  await page.click('#Button2');
  await answerBox(page, 'OK');
  assert.deepEqual(await marked(), ['true', '“9８”里有全角字符。请输入半角数字，例如 98', '9８']);
  await page.keyboard.type('98');
  await page.keyboard.press('F9');
  assert.equal(await page.$eval('#Label43', (e) => e.textContent), '168.7');

  await page.click('#Tab2');
  await fillRecord(page, 40, '刘备', '12.5', '结拜');
  await page.click('#Button1');
  await answerBox(page, 'OK');
  assert.deepEqual(await marked(), [
    'true',
    '对方个人战斗力“12.5”不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000',
    '12.5',
  ]);
  await page.close();
});

test('generals and the results shown come back after a reload', { skip }, async () => {
  const page = await open(server.url);
  await page.locator('#Edit2').fill('27000');
  await page.click('#Button2');
  await page.click('#Tab3');
  await page.click('#CopyGeneral');
  await page.waitForFunction(() => document.querySelectorAll('#GeneralsTable thead button').length === 2);
  await page.reload();
  await page.waitForSelector('main[aria-busy=false]');
  assert.equal(await page.$eval('#Label43', (e) => e.textContent), '169.7');
  await page.click('#Tab3');
  assert.equal((await page.$$('#GeneralsTable thead button')).length, 2);
  await page.close();
});

test('a phone of 375 × 667, and the single-file page from a file', { skip }, async () => {
  const phone = await open(server.url, 375, 667);
  await phone.click('#Button2');
  // No sideways scrolling (Firefox's scroll bar takes its own width here).
  const { scrollWidth, clientWidth } = await phone.evaluate(() => ({
    scrollWidth: document.documentElement.scrollWidth,
    clientWidth: document.documentElement.clientWidth,
  }));
  assert.equal(scrollWidth, clientWidth);
  await phone.screenshot({ path: join(SHOTS, 'firefox-phone-personal.png') });
  assert.equal(await phone.$('#MessageBox[open]'), null);
  await phone.close();

  const single = await open(pathToFileURL(SINGLE_FILE).href);
  await single.click('#Button2');
  assert.deepEqual(await texts(single, OUTPUTS), WORKED);
  await single.close();
});
