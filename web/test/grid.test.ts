// The friend grid in Debian's Chromium as the desktop's behaves: undo and
// redo, an import that asks first, blocks pasted from a spreadsheet, and
// copy, cut and Delete on a block selected with Shift and the arrows.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import type { Page } from 'playwright-core';
import { answerBox, openPageOf, recordCount, recordRow, showRecord, useChromiumAndSite } from './browser.js';
import { GB18030_FILE } from './fixtures.js';

const chromiumAndSite = useChromiumAndSite();

const REPLACE_QUESTION = '导入的记录将替换朋友圈里现有的记录（可以用 Ctrl+Z 撤销）。继续导入吗？';
const LEVEL_LIST = '仇敌、认识、信赖、亲密、结拜、夫妻';

// The friend page, with the clipboard open to the page as a player's paste
// and copy keys have it.
async function openCircle(): Promise<Page> {
  const page = await openPageOf(chromiumAndSite);
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.click('#Tab2');
  return page;
}

const control = (page: Page, record: number, column: 'name' | 'power' | 'level') =>
  page.locator(`${recordRow(record)} td.${column}`).locator('input, select');

// The drawn records' cells (name, power, level, value), each at its
// record's index.
const cells = (page: Page) =>
  page.evaluate(() => {
    const records: (string | null)[][] = [];
    for (const row of document.querySelectorAll<HTMLElement>('#cxGrid1TableView1 tbody tr[data-record]'))
      records[Number(row.dataset.record)] = [
        ...[...row.querySelectorAll('input, select')].map((c) => (c as HTMLInputElement).value),
        row.lastElementChild!.textContent,
      ];
    return records;
  });

async function fillRecord(page: Page, record: number, name: string, power: string, level: string) {
  await control(page, record, 'name').fill(name);
  await control(page, record, 'power').fill(power);
  await control(page, record, 'level').selectOption(level);
}

const importGb18030 = (page: Page) =>
  page.setInputFiles('#CsvFile', { name: 'gb.csv', mimeType: 'text/csv', buffer: GB18030_FILE });

const setClipboard = (page: Page, text: string) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
// The clipboard once it holds `text` (the page writes it a moment after the key), or as it is.
async function clipboard(page: Page, text: string): Promise<string> {
  await page
    .waitForFunction(async (t) => (await navigator.clipboard.readText()) === t, text, { timeout: 5000 })
    .catch(() => undefined);
  return page.evaluate(() => navigator.clipboard.readText());
}

const buttonsEnabled = async (page: Page) => ({
  undo: await page.getByRole('button', { name: '撤销', exact: true }).isEnabled(),
  redo: await page.getByRole('button', { name: '重做', exact: true }).isEnabled(),
});

describe('undo and redo', () => {
  test('an edit, an insert and an import go back and forth, and the values follow', async () => {
    const page = await openCircle();
    assert.deepEqual(await buttonsEnabled(page), { undo: false, redo: false });
    await fillRecord(page, 0, '张飞', '10000', '亲密');
    await control(page, 0, 'level').selectOption('夫妻');
    await page.click('#Button1');
    assert.deepEqual((await cells(page))[0], ['张飞', '10000', '夫妻', '60']);
    assert.deepEqual(await buttonsEnabled(page), { undo: true, redo: false });

    // The buttons: each value is calculated again at once.
    await page.click('#UndoRecords');
    assert.deepEqual((await cells(page))[0], ['张飞', '10000', '亲密', '40']);
    assert.deepEqual(await buttonsEnabled(page), { undo: true, redo: true });
    await page.click('#RedoRecords');
    assert.deepEqual((await cells(page))[0], ['张飞', '10000', '夫妻', '60']);

    // Text typed and not yet left is one step, undone whole by the keys.
    await control(page, 0, 'name').fill('张翼德');
    await page.keyboard.press('Control+Z');
    assert.equal(await control(page, 0, 'name').inputValue(), '张飞');
    await page.keyboard.press('Control+Y');
    assert.equal(await control(page, 0, 'name').inputValue(), '张翼德');

    await control(page, 0, 'name').focus();
    await page.click('#InsertRecord');
    assert.equal(await recordCount(page), 101);
    assert.equal(await control(page, 1, 'name').inputValue(), '张翼德');
    await page.keyboard.press('Control+Z');
    assert.equal(await recordCount(page), 100);
    assert.equal(await control(page, 0, 'name').inputValue(), '张翼德');
    await page.keyboard.press('Control+Shift+Z');
    assert.equal(await recordCount(page), 101);
    await page.keyboard.press('Control+Z');

    const before = await cells(page);
    await importGb18030(page);
    await answerBox(page, '是(Y)');
    assert.deepEqual((await cells(page))[0], ['关羽', '12000', '结拜', '60']);
    await page.click('#UndoRecords');
    assert.deepEqual(await cells(page), before);
    // The keys work on the grid's buttons too.
    await page.keyboard.press('Control+Y');
    assert.deepEqual((await cells(page)).slice(0, 2), [
      ['关羽', '12000', '结拜', '60'],
      ['张飞', '10000', '亲密', '40'],
    ]);

    // Everything undone: nothing is left to undo.
    await control(page, 3, 'name').focus();
    for (let n = 0; n < 10; ++n) await page.keyboard.press('Control+Z');
    assert.deepEqual((await cells(page))[0], ['', '', '', '0']);
    assert.deepEqual(await buttonsEnabled(page), { undo: false, redo: true });
    await page.context().close();
  });

  test('an import over records asks first: No keeps them, Yes replaces them', async () => {
    const page = await openCircle();
    // Into an empty circle, nothing to ask.
    await importGb18030(page);
    assert.equal(await control(page, 0, 'name').inputValue(), '关羽');
    assert.equal(await page.locator('#MessageBox[open]').count(), 0);

    await fillRecord(page, 0, '刘备', '5', '认识');
    await importGb18030(page);
    assert.deepEqual(await answerBox(page, '否(N)'), { title: '导入', text: REPLACE_QUESTION, buttons: ['是(Y)', '否(N)'] });
    assert.equal(await control(page, 0, 'name').inputValue(), '刘备');
    await importGb18030(page);
    await answerBox(page, '是(Y)');
    assert.equal(await control(page, 0, 'name').inputValue(), '关羽');
    await page.context().close();
  });
});

describe('blocks', () => {
  test('a spreadsheet block pastes from the focused cell, levels read as in files, and is calculated', async () => {
    const page = await openCircle();
    await fillRecord(page, 0, '刘备', '5', '仇敌');
    // Whole rows as a spreadsheet copies them, values and all, past the last record.
    await setClipboard(page, '关羽\t12000\t 結拜\t9999\r\n张飞\t10000\t親密\u3000\t9999\r\n');
    await showRecord(page, 99);
    await control(page, 99, 'name').focus();
    await page.keyboard.press('Control+V');
    const pasted = await cells(page);
    assert.equal(await recordCount(page), 101);
    assert.deepEqual(pasted.slice(99), [
      ['关羽', '12000', '结拜', '60'],
      ['张飞', '10000', '亲密', '40'],
    ]);
    assert.equal(await page.locator('td.in-block').count(), 8);
    await showRecord(page, 0);

    // One value fills a selection, pasted in a level cell.
    await setClipboard(page, '夫妻\n');
    await control(page, 0, 'level').focus();
    await page.keyboard.press('Shift+ArrowDown');
    await page.keyboard.press('Shift+ArrowDown');
    await page.keyboard.press('Control+V');
    // The clipboard is read a moment after the key, in a level cell.
    await control(page, 2, 'level').locator('option:checked[value="夫妻"]').waitFor({ state: 'attached' });
    assert.deepEqual((await cells(page)).slice(0, 3).map((record) => record[2]), ['夫妻', '夫妻', '夫妻']);

    // A refused block names its line and changes nothing.
    const before = await cells(page);
    await setClipboard(page, 'a\t1\t亲密\nb\t2\t朋友\n');
    await control(page, 5, 'name').focus();
    await page.keyboard.press('Control+V');
    assert.deepEqual(await answerBox(page, 'OK'), {
      title: '粘贴',
      text: `粘贴内容的第 2 行：羁绊等级“朋友”不是${LEVEL_LIST}之一。\n未粘贴任何内容。`,
      buttons: ['OK'],
    });
    assert.deepEqual(await cells(page), before);

    // Each paste is a step to undo.
    await page.keyboard.press('Control+Z');
    await page.keyboard.press('Control+Z');
    assert.equal(await recordCount(page), 100);
    await showRecord(page, 0);
    assert.deepEqual((await cells(page))[0], ['刘备', '5', '仇敌', '-0.025']);
    await page.context().close();
  });

  test('copy, cut and Delete on a block selected with Shift and the arrows, shown in forced colors too', async () => {
    const page = await openCircle();
    await fillRecord(page, 0, '关羽', '12000', '结拜');
    await fillRecord(page, 1, '张飞', '10000', '亲密');
    await page.click('#Button1');
    await control(page, 0, 'name').focus();
    await page.keyboard.press('Shift+ArrowDown');
    await page.keyboard.press('Shift+ArrowRight');
    assert.equal(await page.locator('td.in-block').count(), 4);
    await page.keyboard.press('Control+C');
    const copied = '关羽\t12000\n张飞\t10000\n';
    assert.equal(await clipboard(page, copied), copied);

    const shade = () =>
      page.evaluate(() => ({
        block: getComputedStyle(document.querySelector('td.in-block')!).backgroundColor,
        other: getComputedStyle(document.querySelector('tbody tr[data-record="4"] td.name')!).backgroundColor,
      }));
    const normal = await shade();
    assert.notEqual(normal.block, normal.other);
    await page.emulateMedia({ forcedColors: 'active' });
    const forced = await shade();
    assert.notEqual(forced.block, forced.other);
    await page.emulateMedia({ forcedColors: 'none' });

    // Past the value column: Delete empties what can be typed in; the value stays.
    await page.keyboard.press('Shift+ArrowRight');
    await page.keyboard.press('Shift+ArrowRight');
    await page.keyboard.press('Delete');
    assert.deepEqual((await cells(page)).slice(0, 2), [
      ['', '', '', '60'],
      ['', '', '', '40'],
    ]);
    await page.keyboard.press('Control+Z');
    assert.deepEqual((await cells(page)).slice(0, 2), [
      ['关羽', '12000', '结拜', '60'],
      ['张飞', '10000', '亲密', '40'],
    ]);

    await control(page, 1, 'power').focus();
    await page.keyboard.press('Shift+ArrowUp');
    await page.keyboard.press('Shift+ArrowRight');
    await page.keyboard.press('Control+X');
    const cut = '12000\t结拜\n10000\t亲密\n';
    assert.equal(await clipboard(page, cut), cut);
    assert.deepEqual((await cells(page)).slice(0, 2).map((record) => record.slice(0, 3)), [
      ['关羽', '', ''],
      ['张飞', '', ''],
    ]);
    // The cut block pastes back where it was.
    await control(page, 0, 'power').focus();
    await page.keyboard.press('Control+V');
    assert.deepEqual((await cells(page)).slice(0, 2), [
      ['关羽', '12000', '结拜', '60'],
      ['张飞', '10000', '亲密', '40'],
    ]);
    await page.context().close();
  });
});
