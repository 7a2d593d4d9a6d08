// The page in Debian's Chromium: what a player does, and what a player reads.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import type { BrowserContextOptions, Page } from 'playwright-core';
import { SHOTS, SINGLE_FILE, answerBox, openPageOf, recordCount, recordRow, showRecord, useChromiumAndSite } from './browser.js';
import { GB18030_FILE, LEVELS, OUTPUTS, UTF16_FILE, WORKED } from './fixtures.js';

const chromiumAndSite = useChromiumAndSite();

const openPage = (options: BrowserContextOptions = {}, url = chromiumAndSite.url()): Promise<Page> =>
  openPageOf(chromiumAndSite, options, url);

const texts = (page: Page, selectors: string[]) =>
  Promise.all(selectors.map((selector) => page.locator(selector).textContent()));
const cell = (page: Page, record: number, column: 'name' | 'power' | 'level' | 'value') =>
  page.locator(`${recordRow(record)} td.${column}`);

async function fillRecord(page: Page, record: number, name: string, power: string, level: string) {
  await cell(page, record, 'name').locator('input').fill(name);
  await cell(page, record, 'power').locator('input').fill(power);
  await cell(page, record, 'level').locator('select').selectOption(level);
}

describe('the personal page', () => {
  test('the worked example: initial texts, then every result', async () => {
    const page = await openPage();
    assert.deepEqual(await texts(page, OUTPUTS), ['', '', '', '', '', '', '', '', 'nil']);
    assert.equal(await page.locator('#Edit1').inputValue(), '美丽的你');
    assert.deepEqual(await page.locator('#ComboBox20 option').allTextContents(), '0123456789'.split(''));
    await page.click('#Button2');
    assert.deepEqual(await texts(page, OUTPUTS), WORKED);
    await page.context().close();
  });

  test('an error shows its text with one OK button, keeps the results reached, and the page goes on', async () => {
    const page = await openPage();
    await page.fill('#Edit10', 'abc');
    await page.click('#Button2');
    const box = await answerBox(page, 'OK');
    assert.deepEqual(box, { title: 'Project1', text: "'abc' is not a valid floating point value.", buttons: ['OK'] });
    assert.deepEqual(await texts(page, OUTPUTS), ['93.1', '93.1', '12.5', '23.1', 'abc', '30', '', '', 'nil']);
    await page.fill('#Edit10', '10');
    await page.click('#Button2');
    assert.equal(await page.locator('#Label43').textContent(), '168.7');
    await page.context().close();
  });

  test('numbers are read and written with the decimal separator of the browser\'s language', async () => {
    const page = await openPage({ locale: 'de-DE' });
    await page.fill('#Edit2', '25000,5');
    await page.click('#Button2');
    assert.deepEqual(await texts(page, ['#Edit8', '#Edit12', '#Label43']), ['93,1', '12,50025', '168,70025']);
    await page.context().close();
  });

  test('the results copy as the name, then caption, tab, value lines, each once; the page says 已复制 a moment', async () => {
    const page = await openPage();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.click('#Button2');
    await page.click('#CopyResults');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(
      copied,
      '武将名称\t美丽的你\n属性\t93.1\n功勋\t12.5\n技能\t23.1\n战技\t10\n兵种适应\t30\n合计\t168.7\n朋友圈\t0\n总战斗力\t168.7\n',
    );
    const note = page.getByRole('status').filter({ hasText: '已复制' });
    assert.equal(await note.isVisible(), true);
    await note.waitFor({ state: 'hidden' });
    await page.context().close();
  });
});

describe('the friend circle', () => {
  test('100 records, the six levels, values by Calculation, and insert and delete with confirmation', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    assert.equal(await recordCount(page), 100);
    assert.deepEqual(await page.locator('thead th').allTextContents(), ['序号', '羁绊名', '对方个人战斗力', '羁绊等级', '值']);
    assert.deepEqual(await cell(page, 0, 'level').locator('option').allTextContents(), ['', ...LEVELS]);
    await showRecord(page, 99);
    assert.equal(await cell(page, 99, 'value').textContent(), '0');
    await showRecord(page, 0);

    await fillRecord(page, 0, '关羽', '12345', '仇敌');
    await fillRecord(page, 1, '张飞', '10000', '亲密');
    await page.click('#Button1');
    assert.deepEqual(await texts(page, [`${recordRow(0)} td.value`, `${recordRow(1)} td.value`]), ['-61.725', '40']);

    // Insert goes before the current record; delete asks, and No keeps it.
    await cell(page, 1, 'name').locator('input').focus();
    await page.click('#InsertRecord');
    assert.equal(await recordCount(page), 101);
    assert.equal(await cell(page, 1, 'name').locator('input').inputValue(), '');
    assert.equal(await cell(page, 2, 'name').locator('input').inputValue(), '张飞');
    await page.click('#DeleteRecord');
    assert.deepEqual(await answerBox(page, '否(N)'), { title: '确认', text: '删除这条记录吗？', buttons: ['是(Y)', '否(N)'] });
    assert.equal(await recordCount(page), 101);
    await page.click('#DeleteRecord');
    await answerBox(page, '是(Y)');
    assert.equal(await recordCount(page), 100);
    assert.equal(await cell(page, 1, 'name').locator('input').inputValue(), '张飞');

    // A power that is no integer stops the run at its record.
    await fillRecord(page, 2, '赵云', '12.5', '结拜');
    await fillRecord(page, 3, '马超', '1000', '结拜');
    await page.click('#Button1');
    assert.equal((await answerBox(page, 'OK')).text, "'12.5' is not a valid integer value.");
    assert.deepEqual(await texts(page, [`${recordRow(2)} td.value`, `${recordRow(3)} td.value`]), ['0', '0']);
    await page.context().close();
  });

  test('every page switch calculates the circle, and the personal page sums it', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    await fillRecord(page, 0, '张飞', '10000', '亲密');
    await page.click('#Tab1');
    await page.click('#Button2');
    assert.equal(await page.locator('#Edit17').textContent(), '40');
    assert.equal(await page.locator('#Label43').textContent(), '208.7');
    await page.click('#Tab2');
    await fillRecord(page, 0, '张飞', '10000', '夫妻');
    await page.click('#Tab1');
    await page.click('#Tab2');
    assert.equal(await cell(page, 0, 'value').textContent(), '60');
    await page.context().close();
  });
});

describe('CSV files', () => {
  const file = (name: string, buffer: Buffer) => ({ name, mimeType: 'text/csv', buffer });
  // The first 20 records' cells (the grid draws the records in view).
  const gridCells = (page: Page) =>
    page.evaluate(() =>
      [...document.querySelectorAll('#cxGrid1TableView1 tbody tr[data-record]')].map((row) => [
        ...[...row.querySelectorAll('input, select')].map((c) => (c as HTMLInputElement).value),
        row.lastElementChild!.textContent,
      ]).slice(0, 20),
    );

  test('export then import restores every cell; GB18030 and UTF-16 files read and calculate; a bad file is refused whole', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    await fillRecord(page, 0, '关羽, "云长"', '12000', '结拜');
    await fillRecord(page, 2, '张飞', '-5', '仇敌');
    await page.click('#Button1');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#ExportCsv')]);
    // The header and the records that hold something, named after the general.
    assert.equal(download.suggestedFilename(), '朋友圈-美丽的你.csv');
    const exported = readFileSync(await download.path());
    assert.equal(
      exported.toString('utf8'),
      '\uFEFF羁绊名,对方个人战斗力,羁绊等级,\r\n"关羽, ""云长""",12000,结拜,60\r\n张飞,-5,仇敌,0.025\r\n',
    );
    assert.deepEqual([...exported.subarray(0, 3)], [0xef, 0xbb, 0xbf]);

    await page.setInputFiles('#CsvFile', file('gb.csv', GB18030_FILE));
    await answerBox(page, '是(Y)');
    assert.deepEqual((await gridCells(page)).slice(0, 3), [
      ['关羽', '12000', '结拜', '60'],
      ['张飞', '10000', '亲密', '40'],
      ['', '', '', '0'],
    ]);
    assert.equal(await recordCount(page), 100);

    await page.setInputFiles('#CsvFile', file('utf16.csv', UTF16_FILE));
    await answerBox(page, '是(Y)');
    assert.deepEqual((await gridCells(page))[0], ['甲', '1', '仇敌', '-0.005']);

    // Every record that held something comes back, in order.
    await page.setInputFiles('#CsvFile', file('round.csv', exported));
    await answerBox(page, '是(Y)');
    const before = await gridCells(page);
    assert.deepEqual(before.slice(0, 3), [
      ['关羽, "云长"', '12000', '结拜', '60'],
      ['张飞', '-5', '仇敌', '0.025'],
      ['', '', '', '0'],
    ]);

    await page.setInputFiles('#CsvFile', file('bad.csv', Buffer.from('甲,1,亲密\n乙,2,朋友\n')));
    assert.deepEqual(await answerBox(page, 'OK'), {
      title: '导入',
      text: '第 2 行：羁绊等级“朋友”不是仇敌、认识、信赖、亲密、结拜、夫妻之一。\n未导入任何记录。',
      buttons: ['OK'],
    });
    assert.deepEqual(await gridCells(page), before);
    await page.context().close();
  });
});

describe('keeping work', () => {
  test('a reload keeps the inputs and the circle; a reset asks first', async () => {
    const page = await openPage();
    await page.fill('#Edit1', '张飞');
    await page.selectOption('#ComboBox20', '9');
    await page.fill('#ComboBox22', '');
    await page.click('#Tab2');
    await fillRecord(page, 4, '关羽', '10000', '结拜');
    await page.click('#Button1');
    await page.reload();
    await page.waitForSelector('main[aria-busy=false]');
    assert.equal(await page.locator('#Edit1').inputValue(), '张飞');
    assert.equal(await page.locator('#ComboBox20').inputValue(), '9');
    assert.equal(await page.locator('#ComboBox22').inputValue(), '');
    assert.equal(await cell(page, 4, 'name').locator('input').inputValue(), '关羽');
    assert.equal(await cell(page, 4, 'level').locator('select').inputValue(), '结拜');
    assert.equal(await cell(page, 4, 'value').textContent(), '50');

    await page.click('#ResetButton');
    assert.deepEqual((await answerBox(page, '取消')).buttons, ['重新开始', '取消']);
    assert.equal(await page.locator('#Edit1').inputValue(), '张飞');
    await page.click('#ResetButton');
    await answerBox(page, '重新开始');
    await page.reload();
    await page.waitForSelector('main[aria-busy=false]');
    assert.equal(await page.locator('#Edit1').inputValue(), '美丽的你');
    assert.equal(await page.locator('#ComboBox20').inputValue(), '5');
    assert.equal(await cell(page, 4, 'name').locator('input').inputValue(), '');
    await page.context().close();
  });

  for (const [kind, stored, reason] of [
    ['damaged', '{"format":"combat-power-session","version":1,"inputs":{"Edit1":', '数据已损坏'],
    ['newer', '{"format":"combat-power-session","version":3,"inputs":{},"circle":[]}', '数据来自更新的版本'],
  ]) {
    test(`a ${kind} stored state is kept aside, and the page says so once`, async () => {
      const context = await chromiumAndSite.browser().newContext({ locale: 'zh-CN' });
      await context.addInitScript(
        ([value]) => {
          if (!sessionStorage.getItem('planted')) {
            localStorage.setItem('combat-power-session', value);
            sessionStorage.setItem('planted', '1');
          }
        },
        [stored],
      );
      const page = await context.newPage();
      await page.goto(chromiumAndSite.url());
      const box = await answerBox(page, 'OK');
      assert.match(box.text, new RegExp(`上次保存的数据无法使用（${reason}），已另存为浏览器存储中的“combat-power-session\\.${kind}-\\d{8}-\\d{6}”`));
      assert.equal(await page.locator('#Edit1').inputValue(), '美丽的你');
      const aside = await page.evaluate(() =>
        Object.keys(localStorage).filter((key) => key.startsWith('combat-power-session.')).map((key) => localStorage.getItem(key)),
      );
      assert.deepEqual(aside, [stored]);
      await page.click('#Button2');
      await page.reload();
      await page.waitForSelector('main[aria-busy=false]');
      assert.equal(await page.locator('#MessageBox[open]').count(), 0);
      await context.close();
    });
  }

  test('full storage is told once, and the page goes on', async () => {
    const context = await chromiumAndSite.browser().newContext({ locale: 'zh-CN' });
    await context.addInitScript(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
    });
    const page = await context.newPage();
    await page.goto(chromiumAndSite.url());
    await page.waitForSelector('main[aria-busy=false]');
    await page.click('#Button2');
    const box = await answerBox(page, 'OK');
    assert.equal(box.text, '无法保存数据：浏览器的存储空间已满。\n上次保存的数据保持不变，页面继续运行。');
    await page.click('#Button2');
    await page.fill('#Edit2', '1');
    await page.click('#Tab2');
    await page.waitForTimeout(400);
    assert.equal(await page.locator('#MessageBox[open]').count(), 0);
    assert.equal(await page.locator('#Edit17').textContent(), '0');
    await context.close();
  });
});

describe('look and reach', () => {
  // The friend page with two bonds calculated, as a picture.
  async function shootCircle(page: Page, name: string) {
    await page.click('#Tab2');
    await fillRecord(page, 0, '关羽', '12000', '结拜');
    await fillRecord(page, 1, '张飞', '10000', '亲密');
    await page.click('#Button1');
    await page.screenshot({ path: join(SHOTS, name) });
  }

  test('a phone of 375 × 667: one column, no sideways scrolling, typed text of 16 px or more', async () => {
    const page = await openPage({ viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true });
    await page.click('#Button2');
    const layout = await page.evaluate(() => ({
      width: document.documentElement.scrollWidth,
      smallest: Math.min(
        ...[...document.querySelectorAll('input, select')].map((e) => parseFloat(getComputedStyle(e).fontSize)),
      ),
      columns: new Set([...document.querySelectorAll('fieldset')].map((e) => Math.round(e.getBoundingClientRect().left))).size,
    }));
    assert.deepEqual(layout, { width: 375, smallest: 16, columns: 1 });
    // The calculation button stays in reach of the thumb at the bottom.
    const button = await page.locator('#Button2').boundingBox();
    assert.ok(button !== null && button.y + button.height <= 667 && button.y > 667 - 80, JSON.stringify(button));
    await page.screenshot({ path: join(SHOTS, 'web-phone-personal.png') });
    await shootCircle(page, 'web-phone-friends.png');
    await page.context().close();
  });

  test('a desktop screen, both pages', async () => {
    const page = await openPage({ viewport: { width: 1000, height: 760 } });
    await page.click('#Button2');
    await page.screenshot({ path: join(SHOTS, 'web-desktop-personal.png'), fullPage: true });
    await shootCircle(page, 'web-desktop-friends.png');
    await page.context().close();
  });

  test('the single-file page works opened from a file', async () => {
    const page = await openPage({}, pathToFileURL(SINGLE_FILE).href);
    await page.click('#Button2');
    assert.deepEqual(await texts(page, OUTPUTS), WORKED);
    await page.context().close();
  });
});
