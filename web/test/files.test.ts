// The circle's files on the page in Debian's Chromium: the table of few-byte
// files both front ends run (tests/fixtures/decoding), the limits said before
// a file is read, and formulas leaving as text.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { answerBox, openPageOf, recordRow, useChromiumAndSite } from './browser.js';

const chromiumAndSite = useChromiumAndSite();
const openPage = () => openPageOf(chromiumAndSite);

interface DecodingCase {
  name: string;
  bytes: string;
  names?: string[];
  refusal?: string;
}
const DECODING: DecodingCase[] = JSON.parse(
  readFileSync(resolve('tests/fixtures/decoding/cases.json'), 'utf8'),
).cases;

const csv = (name: string, buffer: Buffer) => ({ name, mimeType: 'text/csv', buffer });
// The names of the first records, which the grid draws from the top.
const names = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('#cxGrid1TableView1 tbody tr[data-record]')]
      .sort((a, b) => Number(a.dataset.record) - Number(b.dataset.record))
      .slice(0, 8)
      .map((row) => row.querySelector<HTMLInputElement>('td.name input')!.value),
  );
const nameInput = (page: Page, record: number) => page.locator(`${recordRow(record)} td.name input`);

describe('circle files', () => {
  test('the table of decodings: each file reads its names, or is refused whole naming the line', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    const initial = await names(page);
    for (const c of DECODING) {
      await page.setInputFiles('#CsvFile', csv('few.csv', Buffer.from(c.bytes, 'hex')));
      if (c.refusal !== undefined) {
        assert.deepEqual(await answerBox(page, 'OK'), { title: '导入', text: c.refusal, buttons: ['OK'] }, c.name);
        assert.deepEqual(await names(page), initial, `${c.name}: nothing changed`);
        continue;
      }
      await page.waitForFunction(
        (first) =>
          document.querySelector<HTMLInputElement>('#cxGrid1TableView1 tbody tr[data-record="0"] td.name input')
            ?.value === first,
        c.names![0],
      );
      assert.deepEqual((await names(page)).slice(0, c.names!.length), c.names, c.name);
      // Back to the empty circle, so that the next import asks nothing.
      await page.click('#UndoRecords');
      assert.deepEqual(await names(page), initial, `${c.name}: undone`);
    }
    await page.context().close();
  });

  test('a file over 1 MB, 10,001 records and a 101-character name are refused; a typed name too', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    const initial = await names(page);
    const refusals = [
      [Buffer.alloc(1024 * 1024 + 1, 'a'), '文件超过 1 MB：朋友圈文件最大 1 MB（1048576 字节）。\n未导入任何记录。'],
      [Buffer.from('x\n'.repeat(10_001)), '第 10001 行：记录超过 10000 条：朋友圈最多 10000 条记录。\n未导入任何记录。'],
      [Buffer.from(`a,1\n${'名'.repeat(101)},1\n`), '第 2 行：羁绊名有 101 个字符，最多 100 个字符。\n未导入任何记录。'],
    ] as const;
    for (const [bytes, text] of refusals) {
      await page.setInputFiles('#CsvFile', csv('big.csv', bytes));
      assert.deepEqual(await answerBox(page, 'OK'), { title: '导入', text, buttons: ['OK'] });
      assert.deepEqual(await names(page), initial);
    }

    // 100 characters stay; the 101st is refused, and the cell keeps its text.
    await nameInput(page, 0).fill('名'.repeat(100));
    await nameInput(page, 0).press('End');
    await page.keyboard.type('x');
    assert.deepEqual(await answerBox(page, 'OK'), {
      title: '输入',
      text: '羁绊名有 101 个字符，最多 100 个字符。',
      buttons: ['OK'],
    });
    assert.equal(await nameInput(page, 0).inputValue(), '名'.repeat(100));
    await page.context().close();
  });

  test('formulas leave as text and every name comes back, "\'=x" typed on purpose too', async () => {
    const page = await openPage();
    await page.click('#Tab2');
    const typed = ['=1+1', "'=x", '@SUM(A1)', '-2+3', '+x', 'plain', "'plain"];
    for (const [record, name] of typed.entries()) await nameInput(page, record).fill(name);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#ExportCsv')]);
    const lines = readFileSync(await download.path(), 'utf8').split('\r\n');
    assert.deepEqual(
      lines.slice(1, 1 + typed.length).map((line) => line.split(',')[0]),
      ["'=1+1", "''=x", "'@SUM(A1)", "'-2+3", "'+x", 'plain', "'plain"],
    );
    await page.setInputFiles('#CsvFile', csv('back.csv', readFileSync(await download.path())));
    await answerBox(page, '是(Y)');
    assert.deepEqual((await names(page)).slice(0, typed.length), typed);
    await page.context().close();
  });
});
