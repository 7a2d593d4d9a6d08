// Figures the player can trust, in Debian's Chromium: results a stopped
// calculation did not reach drawn as out of date, a friend value out of date
// kept out of the total, tips shown as text under their boxes, and the
// circle's grid keeping up (drawn records, keys, an import, long texts).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import type { BrowserContextOptions, Page } from 'playwright-core';
import { SHOTS, answerBox, openPageOf, recordRow, showRecord, useChromiumAndSite } from './browser.js';
import { GB18030_FILE, OUTPUTS } from './fixtures.js';

const chromiumAndSite = useChromiumAndSite();

const openPage = (options: BrowserContextOptions = {}): Promise<Page> => openPageOf(chromiumAndSite, options);

const PHONE = { viewport: { width: 375, height: 667 }, hasTouch: true };
const NOT_INTEGER = (text: string) => `'${text}' is not a valid integer value.`;

// Each result as it reads: its text, whether it is drawn out of date, and
// its accessible description.
const results = (page: Page) =>
  page.evaluate((selectors) => {
    const seen: Record<string, [string, boolean, string]> = {};
    for (const selector of selectors) {
      const element = document.querySelector(selector)!;
      const description = document.getElementById(element.getAttribute('aria-describedby') ?? '');
      seen[selector] = [
        element.textContent ?? '',
        getComputedStyle(element).textDecorationLine.includes('line-through'),
        description?.textContent ?? '',
      ];
    }
    return seen;
  }, OUTPUTS);

// The focused control, how it is marked, and its tip as the player sees it.
const focused = (page: Page) =>
  page.evaluate(() => {
    const element = document.activeElement as HTMLInputElement;
    const tip = document.getElementById(element.getAttribute('aria-describedby') ?? '');
    return {
      label: element.getAttribute('aria-label') ?? element.labels?.[0]?.textContent ?? '',
      marked: element.classList.contains('marked'),
      tip: tip?.textContent ?? null,
      tipVisible: tip !== null && tip.checkVisibility() && tip.getBoundingClientRect().width > 0,
    };
  });

const power = (page: Page, record: number) => page.locator(`${recordRow(record)} td.power input`);

async function fillRecord(page: Page, record: number, name: string, powerText: string, level: string) {
  await page.fill(`${recordRow(record)} td.name input`, name);
  await power(page, record).fill(powerText);
  await page.selectOption(`${recordRow(record)} td.level select`, level);
}

describe('results out of date', () => {
  test('after an error the results not reached are struck through, described 未更新, and current again once rewritten', async () => {
    for (const [options, name] of [
      [{}, 'desktop'],
      [PHONE, 'phone'],
    ] as const) {
      const page = await openPage(options);
      await page.click('#Button2');
      const current = await results(page);
      assert.ok(Object.values(current).every(([, stale, note]) => !stale && note === ''));

      await page.fill('#Edit2', '25，000');
      await page.keyboard.press('F9');
      await answerBox(page, 'OK');
      const after = await results(page);
      // The merit's result and those after it were not reached: same texts, out of date.
      OUTPUTS.forEach((selector, n) => {
        const stale = n >= OUTPUTS.indexOf('#Edit12');
        assert.deepEqual(after[selector], [current[selector][0], stale, stale ? '未更新' : ''], selector);
      });
      if (name === 'phone') {
        await page.locator('#Label43').scrollIntoViewIfNeeded();
        await page.screenshot({ path: join(SHOTS, 'web-phone-stale-total.png') });
      }

      await page.fill('#Edit2', '26000');
      await page.keyboard.press('F9');
      assert.ok(Object.values(await results(page)).every(([, stale, note]) => !stale && note === ''));
      assert.equal(await page.locator('#Label43').textContent(), '169.2');
      await page.context().close();
    }
  });

  test('a refused bond never enters the total: the personal run stops with the circle\'s error at its record', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    await fillRecord(page, 0, '刘备', '150', '夫妻');
    await page.click('#Button1');
    assert.equal(await page.locator(`${recordRow(0)} td.value`).textContent(), '0.9');
    await power(page, 0).fill('1,200');
    // Typed over, the value is out of date at once.
    assert.equal(await page.locator(`${recordRow(0)} td.value.stale`).count(), 1);
    await page.click('#Tab1');
    assert.equal((await answerBox(page, 'OK')).text, NOT_INTEGER('1,200'));

    await page.click('#Button2');
    assert.equal((await answerBox(page, 'OK')).text, NOT_INTEGER('1,200'));
    // The circle's page shows the record, marked as the circle's own error marks it.
    assert.equal(await page.locator('#TabSheet2').isVisible(), true);
    assert.deepEqual(await focused(page), {
      label: '对方个人战斗力 第1条',
      marked: true,
      tip: '对方个人战斗力“1,200”不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000',
      tipVisible: true,
    });
    const total = await results(page);
    assert.notEqual(total['#Label43'][0], '182.06');
    assert.equal(total['#Label43'][1], true);
    assert.equal(total['#Edit17'][1], true);

    // Mended and calculated, the bond counts again.
    await power(page, 0).fill('1200');
    await page.click('#Tab1');
    await page.click('#Button2');
    assert.deepEqual((await results(page))['#Label43'], ['175.9', false, '']);
    await page.context().close();
  });

  test('a friend value out of date stays so, whatever records are inserted above, until a calculation writes it', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    await fillRecord(page, 2, '刘备', '1,200', '夫妻');
    await page.click('#Button1');
    await answerBox(page, 'OK');
    const staleRecords = () =>
      page.$$eval('#cxGrid1TableView1 tr[data-record]:has(td.value.stale)', (rows) => rows.map((row) => (row as HTMLElement).dataset.record));
    assert.deepEqual(await staleRecords(), ['2']);
    assert.equal(await page.locator(`${recordRow(2)} td.value`).getAttribute('aria-describedby'), 'StaleNote');
    await page.focus(`${recordRow(0)} td.name input`);
    await page.click('#InsertRecord');
    assert.deepEqual(await staleRecords(), ['3']);
    await power(page, 3).fill('1200');
    await page.click('#Button1');
    assert.deepEqual(await staleRecords(), []);
    assert.equal(await page.locator(`${recordRow(3)} td.value`).textContent(), '7.2');
    await page.context().close();
  });

  test('复制全部结果 says which results are out of date', async () => {
    const page = await openPage();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.fill('#Edit1', '黄忠');
    await page.click('#Button2');
    await page.fill('#Edit10', 'x');
    await page.click('#Button2');
    await answerBox(page, 'OK');
    await page.click('#CopyResults');
    const lines = (await page.evaluate(() => navigator.clipboard.readText())).split('\n');
    assert.equal(lines[0], '武将名称\t黄忠');
    assert.deepEqual(lines.slice(-3), ['朋友圈\t0\t未更新', '总战斗力\t168.7\t未更新', '']);
    await page.context().close();
  });
});

describe('tips as text', () => {
  test('a power past the integer range is called too large, naming the limit', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    await fillRecord(page, 0, '刘备', '9999999999', '结拜');
    await page.click('#Button1');
    assert.equal((await answerBox(page, 'OK')).text, NOT_INTEGER('9999999999'));
    assert.equal((await focused(page)).tip, '对方个人战斗力“9999999999”太大，不能超过 2147483647');
    await page.context().close();
  });

  test('a grade in lower case gets its note under the box, without a box or hover, until it is typed over', async () => {
    const page = await openPage(PHONE);
    await page.fill('#ComboBox21', 's');
    await page.click('#Button2');
    assert.equal(await page.locator('#MessageBox[open]').count(), 0);
    const note = page.locator('#GroupBox4 .note-tip');
    assert.equal(await note.textContent(), '兵种适应只认大写的 S、A、B、C');
    assert.equal(await note.isVisible(), true);
    assert.equal(await page.getByRole('combobox', { name: '步兵', exact: true }).getAttribute('aria-describedby'), await note.getAttribute('id'));
    // Under the box, not over it.
    const [boxBottom, noteTop] = await Promise.all([
      page.locator('#ComboBox21').evaluate((e) => e.getBoundingClientRect().bottom),
      note.evaluate((e) => e.getBoundingClientRect().top),
    ]);
    assert.ok(noteTop >= boxBottom, `${noteTop} >= ${boxBottom}`);
    await note.scrollIntoViewIfNeeded();
    await page.screenshot({ path: join(SHOTS, 'web-phone-grade-note.png') });
    await page.fill('#ComboBox21', 'S');
    assert.equal(await note.count(), 0);
    await page.context().close();
  });

  test('an error tip stays with its grid cell while the grid is scrolled away and back', async () => {
    const page = await openPage(PHONE);
    await page.click('#Tab2');
    await showRecord(page, 60);
    await fillRecord(page, 60, '刘备', '1,200', '结拜');
    await page.click('#Button1');
    await answerBox(page, 'OK');
    assert.equal((await focused(page)).tipVisible, true);
    await page.screenshot({ path: join(SHOTS, 'web-phone-cell-tip.png') });
    const tip = page.locator('#ErrorTip');
    await showRecord(page, 0);
    await page.locator('#cxGrid1').evaluate((e) => (e.scrollTop = 0));
    await tip.waitFor({ state: 'hidden' });
    await showRecord(page, 60);
    await power(page, 60).scrollIntoViewIfNeeded();
    await tip.waitFor({ state: 'visible' });
    assert.equal(await power(page, 60).getAttribute('aria-describedby'), 'ErrorTip');
    assert.equal(await power(page, 60).getAttribute('class'), 'marked');
    const [cell, under] = await Promise.all([
      power(page, 60).evaluate((e) => e.getBoundingClientRect().bottom),
      tip.evaluate((e) => e.getBoundingClientRect().top),
    ]);
    assert.ok(under >= cell && under - cell < 10, `tip at ${under}, cell ends at ${cell}`);
    await page.context().close();
  });
});

describe('the grid keeps up', () => {
  test('Enter and ArrowDown go to the next record, Shift+Enter and ArrowUp back, far past the drawn rows', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    await power(page, 0).focus();
    assert.equal(await power(page, 0).getAttribute('inputmode'), 'numeric');
    const at = () => page.evaluate(() => document.activeElement?.getAttribute('aria-label'));
    await page.keyboard.type('150');
    await page.keyboard.press('Enter');
    assert.equal(await at(), '对方个人战斗力 第2条');
    assert.equal(await power(page, 0).inputValue(), '150');
    await page.keyboard.press('ArrowDown');
    assert.equal(await at(), '对方个人战斗力 第3条');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Shift+Enter');
    assert.equal(await at(), '对方个人战斗力 第1条');
    // The level list too, and on past the records drawn at first.
    await page.focus(`${recordRow(0)} td.level select`);
    for (let n = 0; n < 70; ++n) await page.keyboard.press('ArrowDown');
    assert.equal(await at(), '羁绊等级 第71条');
    assert.equal(await page.locator(`${recordRow(0)} td.level select`).count(), 0, 'record 1 no longer drawn');
    for (let n = 0; n < 70; ++n) await page.keyboard.press('Enter');
    assert.equal(await at(), '羁绊等级 第100条');
    await page.context().close();
  });

  test('an import shows its first record, selected; long texts show whole in their tooltips; the columns widen', async () => {
    const page = await openPage({ viewport: { width: 480, height: 700 } });
    await page.click('#Tab2');
    await showRecord(page, 90);
    await page.focus(`${recordRow(90)} td.name input`);
    await page.setInputFiles('#CsvFile', { name: 'gb.csv', mimeType: 'text/csv', buffer: GB18030_FILE });
    await page.waitForFunction(() => document.activeElement?.getAttribute('aria-label') === '羁绊名 第1条');
    assert.equal(await page.locator('#cxGrid1').evaluate((e) => e.scrollTop), 0);
    assert.equal(await page.locator(`${recordRow(0)}.current`).count(), 1);
    assert.equal(await page.locator(`${recordRow(0)} td.name input`).inputValue(), '关羽');

    const long = '诸葛孔明'.repeat(20);
    await page.fill(`${recordRow(1)} td.name input`, long);
    await page.fill(`${recordRow(1)} td.power input`, '2147483647');
    await page.selectOption(`${recordRow(1)} td.level select`, '夫妻');
    await page.click('#Button1');
    assert.equal(await page.locator(`${recordRow(1)} td.name input`).getAttribute('title'), long);
    assert.equal(await page.locator(`${recordRow(1)} td.value`).getAttribute('title'), '12884901.882');
    const nameWidth = () => page.locator('#cxGrid1TableView1Column1').evaluate((e) => e.getBoundingClientRect().width);
    const narrow = await nameWidth();
    await page.setViewportSize({ width: 690, height: 700 });
    assert.ok((await nameWidth()) > narrow + 40, `name column ${narrow} px, then ${await nameWidth()} px`);
    await page.context().close();
  });
});
