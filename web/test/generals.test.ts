// Several generals and the saved session on the page: the session fixtures
// (tests/fixtures/session) through the page's module under Node, as the
// desktop's core reads them; then, in Debian's Chromium, the generals and
// their results kept over a reload, a session exported and imported, the
// switch's time and a phone's width.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import type { BrowserContextOptions, Page } from 'playwright-core';
import { Rules, type RulesFactory } from '../src/rules.js';
import { SessionCore, type SavedGeneral, type SavedSession, type SessionModule } from '../src/session.js';
import {
  BUILD,
  SHOTS,
  addAxe,
  answerBox as answerBoxOf,
  openPageOf,
  recordCount,
  recordRow,
  showRecord,
  useChromiumAndSite,
} from './browser.js';
import { WORKED, OUTPUTS } from './fixtures.js';

const setClipboard = (page: Page, text: string) => page.evaluate((t) => navigator.clipboard.writeText(t), text);

const FIXTURES = resolve(process.env.CPC_SESSION_FIXTURES ?? 'tests/fixtures/session');
// The desktop's session files (tests/support/session_files_driver.cpp), from
// the desktop's test tree, which scripts/test.sh builds before these checks.
const DRIVER = resolve(process.env.CPC_SESSION_DRIVER ?? 'build/test/tests/support/session_files_driver');
const noDriver = existsSync(DRIVER) ? false : `no desktop build at ${DRIVER}`;
const scratch = mkdtempSync(join(tmpdir(), 'sessions-'));

// What the desktop's code wrote or read, as the fixture table writes a session.
function desktop(command: 'write' | 'read', path: string): { status: string; session?: TableCase['session'] } {
  return JSON.parse(execFileSync(DRIVER, [command, path], { encoding: 'utf8' })) as ReturnType<typeof desktop>;
}

async function loadCore(): Promise<SessionCore> {
  const require = createRequire(import.meta.url);
  const factory = require(join(BUILD, 'wasm/web/module/rules-single.js')) as RulesFactory;
  return new SessionCore((await Rules.load(factory)).module as SessionModule);
}

// A text of the fixture table: a string, or its UTF-16 code units.
type TableText = string | number[];
const text = (value: TableText) => (typeof value === 'string' ? value : String.fromCharCode(...value));
const texts = (map: Record<string, TableText>) =>
  Object.fromEntries(Object.entries(map).map(([key, value]) => [key, text(value)]));

interface TableGeneral {
  inputs: Record<string, TableText>;
  circle: TableText[][];
  results: Record<string, TableText>;
}
interface TableCase {
  file: string;
  padTo?: number;
  read: string;
  session?: { current: number; folder: TableText; generals: TableGeneral[] };
}

const expected = (session: NonNullable<TableCase['session']>): SavedSession => ({
  current: session.current,
  folder: text(session.folder),
  generals: session.generals.map((general) => ({
    inputs: texts(general.inputs),
    circle: general.circle.map((record) => record.map(text)),
    results: texts(general.results),
  })),
});

// Objects compare without regard to the order of their keys.
const sorted = (session: SavedSession) =>
  JSON.parse(
    JSON.stringify(session, (_key, value: unknown) =>
      value !== null && typeof value === 'object' && !Array.isArray(value)
        ? Object.fromEntries(Object.entries(value).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)))
        : value,
    ),
  ) as SavedSession;

describe('the session fixtures through the module', async () => {
  const core = await loadCore();
  const table = JSON.parse(readFileSync(join(FIXTURES, 'cases.json'), 'utf8')) as { cases: TableCase[] };

  for (const entry of table.cases) {
    test(`${entry.file}${entry.padTo ? ` padded to ${entry.padTo}` : ''}: ${entry.read}`, () => {
      let bytes = readFileSync(join(FIXTURES, entry.file));
      if (entry.padTo !== undefined) bytes = Buffer.concat([bytes, Buffer.alloc(entry.padTo - bytes.length, ' ')]);
      const read = core.read(bytes);
      assert.equal(read.status, entry.read);
      if (read.status !== 'ok') return;
      const want = sorted(expected(entry.session!));
      assert.deepEqual(sorted(read.session), want);

      // Written again: read back the same by the module, and by the
      // browser's own JSON reader, every code unit as it was.
      const written = core.write(read.session);
      const again = core.readText(written);
      assert.equal(again.status, 'ok');
      assert.deepEqual(sorted((again as { session: SavedSession }).session), want);
      const plain = JSON.parse(written) as { generals: Partial<SavedGeneral>[]; current: number; folder?: string };
      const generals = plain.generals.map((g) => ({ inputs: g.inputs!, circle: g.circle!, results: g.results ?? {} }));
      assert.deepEqual(sorted({ generals, current: plain.current, folder: plain.folder ?? '' }), want);
    });
  }
});

describe('sessions across the front ends', async () => {
  const core = await loadCore();

  test('a session the desktop wrote reads the same in the module', { skip: noDriver }, () => {
    const path = join(scratch, 'desktop.json');
    const written = desktop('write', path);
    const read = core.read(readFileSync(path));
    assert.equal(read.status, 'ok');
    assert.deepEqual(sorted((read as { session: SavedSession }).session), sorted(expected(written.session!)));
  });

  test('a session the module wrote reads the same on the desktop', { skip: noDriver }, () => {
    const path = join(scratch, 'desktop.json');
    desktop('write', path);
    const session = (core.read(readFileSync(path)) as { session: SavedSession }).session;
    session.generals.push({ inputs: { Edit1: '\udfff\ufeff' }, circle: [['\ud83d']], results: { Label43: 'nil' } });
    session.current = 3;
    writeFileSync(join(scratch, 'page.json'), core.write(session));
    const read = desktop('read', join(scratch, 'page.json'));
    assert.equal(read.status, 'ok');
    assert.deepEqual(sorted(expected(read.session!)), sorted(session));
  });
});

describe('generals on the page', () => {
  const chromiumAndSite = useChromiumAndSite();

  const openPage = (options: BrowserContextOptions = {}): Promise<Page> =>
    openPageOf(chromiumAndSite, { acceptDownloads: true, ...options });

  // What axe-core finds wrong on the page as it is.
  async function violations(page: Page): Promise<string[]> {
    await addAxe(page);
    return page.evaluate(async () => {
      const axe = (window as unknown as { axe: { run(): Promise<{ violations: { id: string }[] }> } }).axe;
      return (await axe.run()).violations.map((v) => v.id);
    });
  }

  const column = (page: Page, general: number) =>
    page.locator(`#GeneralsTable tbody td[data-general="${general}"]`).allTextContents();
  const headers = (page: Page) => page.locator('#GeneralsTable thead button').allTextContents();
  const results = (page: Page) => Promise.all(OUTPUTS.map((selector) => page.locator(selector).textContent()));

  const answerBox = async (page: Page, button: string): Promise<string> => (await answerBoxOf(page, button)).text;

  async function rename(page: Page, name: string): Promise<void> {
    await page.click('#RenameGeneral');
    await page.locator('#RenameDialog[open]').waitFor();
    await page.fill('#RenameText', name);
    await page.locator('#RenameDialog').getByRole('button', { name: '确定' }).click();
    // The dialog closes a moment after the click.
    await page.waitForFunction(
      (name) => [...document.querySelectorAll('#GeneralsTable tbody tr:first-child td')].some((td) => td.textContent === name),
      name,
    );
  }

  // An import reads its file, and a box's answer acts, a moment later.
  const generalsShown = (page: Page, count: number) =>
    page.waitForFunction((n) => document.querySelectorAll('#GeneralsTable thead button').length === n, count);

  test('the generals, each with its results, are kept over a reload', async () => {
    const page = await openPage();
    await page.click('#Button2');
    await page.click('#Tab3');
    assert.deepEqual(
      await page.locator('#GeneralsPage .toolbar button').allTextContents(),
      ['新建武将', '复制当前武将', '切换到此武将', '改名…', '删除…', '复制表格', '导出 CSV…', '导出存档…', '导入存档…', '分享链接', '打开分享链接…'],
    );
    assert.equal(await page.locator('#RemoveGeneral').isDisabled(), true);
    await page.click('#AddGeneral');
    await rename(page, '张飞');
    assert.deepEqual(await headers(page), ['武将 1', '武将 2（当前）']);
    assert.equal(await page.locator('#Label43').textContent(), 'nil'); // the new one, never calculated
    assert.deepEqual(await violations(page), []);

    await page.reload();
    await page.waitForSelector('main[aria-busy=false]');
    await page.click('#Tab3');
    assert.deepEqual(await headers(page), ['武将 1', '武将 2（当前）']);
    assert.deepEqual(await column(page, 0), ['美丽的你', '丞相', ...WORKED.slice(1)]);
    assert.deepEqual((await column(page, 1)).slice(0, 1), ['张飞']);
    await page.locator('#GeneralsTable td[data-general="0"]').first().dblclick();
    assert.equal(await page.locator('#Edit1').inputValue(), '美丽的你');
    assert.deepEqual(await results(page), WORKED);

    // The last results after a reload, on the form too.
    await page.reload();
    await page.waitForSelector('main[aria-busy=false]');
    assert.deepEqual(await results(page), WORKED);

    // Removing asks first, by name.
    await page.click('#Tab3');
    await page.locator('#GeneralsTable td[data-general="1"]').first().click();
    await page.click('#RemoveGeneral');
    assert.equal(await answerBox(page, '删除'), '删除武将“张飞”？它的输入和朋友圈将一并删除。');
    await generalsShown(page, 1);
    assert.deepEqual(await headers(page), ['武将 1（当前）']);
    await page.context().close();
  });

  test('a session exported, then imported after the generals of another page', async () => {
    const page = await openPage();
    // A lone surrogate, typed in the page: it would not cross the browser's
    // protocol whole.
    await page.evaluate("document.getElementById('Edit1').value = '关羽\\ud800'");
    await page.click('#Button2');
    await page.click('#Tab3');
    await page.click('#CopyGeneral');
    await rename(page, '赵云');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#ExportSession')]);
    assert.equal(download.suggestedFilename(), '战斗力存档.json');
    const exported = readFileSync(await download.path());
    await page.context().close();

    // The desktop reads every text of it as the module does.
    if (!noDriver) {
      writeFileSync(join(scratch, 'exported.json'), exported);
      const onDesktop = desktop('read', join(scratch, 'exported.json'));
      const inModule = (await loadCore()).read(exported) as { session: SavedSession };
      assert.deepEqual(sorted(expected(onDesktop.session!)), sorted(inModule.session));
      assert.equal(inModule.session.generals[1].inputs.Edit1, '赵云');
    }

    const other = await openPage();
    await other.fill('#Edit1', '刘备');
    await other.click('#Tab3');
    await other.setInputFiles('#SessionFile', { name: 's.json', mimeType: 'application/json', buffer: exported });
    await generalsShown(other, 3);
    assert.deepEqual(await headers(other), ['武将 1（当前）', '武将 2', '武将 3']);
    const names = await other.evaluate(() =>
      [...document.querySelectorAll('#GeneralsTable tbody tr:first-child td')].map((td) =>
        [...td.textContent!].map((c) => c.charCodeAt(0).toString(16)).join(' '),
      ),
    );
    assert.deepEqual(names, ['5218 5907', '5173 7fbd d800', '8d75 4e91']);
    assert.deepEqual((await column(other, 2)).slice(2), WORKED.slice(1));

    // Files that cannot be used are refused by name, with the reason.
    const newer = Buffer.from(exported.toString('utf8').replace('"version": 2', '"version": 3'));
    for (const [name, buffer, reason] of [
      ['newer.json', newer, '文件来自更新的版本'],
      ['cut.json', exported.subarray(0, 100), '文件已损坏'],
      ['big.json', Buffer.alloc(32 * 1024 * 1024 + 1, ' '), '文件过大'],
    ] as const) {
      await other.setInputFiles('#SessionFile', { name, mimeType: 'application/json', buffer });
      assert.equal(await answerBox(other, 'OK'), `无法导入存档“${name}”：${reason}。`);
    }
    assert.equal((await headers(other)).length, 3);
    await other.context().close();
  });

  test('20 generals of 100 bonds imported, each switched to by a double click', async () => {
    const page = await openPage();
    await page.click('#Tab3');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#ExportSession')]);
    const session = JSON.parse(readFileSync(await download.path(), 'utf8')) as SavedSession;
    const general = session.generals[0];
    session.generals = Array.from({ length: 20 }, (_, g) => ({
      ...general,
      inputs: { ...general.inputs, Edit1: `武将${g}` },
      circle: Array.from({ length: 100 }, (_, r) => [`羁绊${g}-${r}`, String(1000 + r), '结拜', String(r)]),
    }));
    const buffer = Buffer.from(JSON.stringify({ format: 'combat-power-session', version: 2, ...session }));
    await page.setInputFiles('#SessionFile', { name: 'twenty.json', mimeType: 'application/json', buffer });
    await generalsShown(page, 21);
    assert.equal((await headers(page)).length, 21);

    // How long a switch takes is the page benchmark's (bench/web/page.sh).
    await page.evaluate(() => {
      for (let g = 1; g <= 20; ++g)
        document
          .querySelector(`#GeneralsTable td[data-general="${g}"]`)!
          .dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    });
    assert.equal(await page.locator('#Edit1').inputValue(), '武将19');
    assert.equal(await recordCount(page), 100);
    await page.click('#Tab2');
    await showRecord(page, 99);
    assert.equal(await page.locator(`${recordRow(99)} td.name input`).inputValue(), '羁绊19-99');
    await page.context().close();
  });

  test('at the limits, generals and records that would pass them are refused by name, and nothing changes', async () => {
    const page = await openPage();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.click('#Tab3');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#ExportSession')]);
    const session = JSON.parse(readFileSync(await download.path(), 'utf8')) as SavedSession;
    const general = session.generals[0];
    const file = (generals: number, records: (g: number) => number) =>
      Buffer.from(
        JSON.stringify({
          format: 'combat-power-session',
          version: 2,
          current: 0,
          generals: Array.from({ length: generals }, (_, g) => ({
            ...general,
            circle: Array.from({ length: records(g) }, () => ['', '', '', '0']),
          })),
        }),
      );
    // 99 generals, 11,900 records: room for one general, or 100 records.
    await page.setInputFiles('#SessionFile', { name: 'many.json', mimeType: 'application/json', buffer: file(98, (g) => (g === 0 ? 160 : 120)) });
    await generalsShown(page, 99);

    const generals = '武将超过 100 个：最多 100 个武将。';
    const records = '记录超过 12000 条：所有武将的朋友圈合计最多 12000 条记录。';
    // Refused with the box, and the generals and the circle shown as they were.
    const refused = async (act: () => Promise<unknown>, title: string, text: string, count: number, shown: number) => {
      await act();
      const box = await answerBoxOf(page, 'OK');
      assert.deepEqual({ title: box.title, text: box.text }, { title, text });
      assert.equal((await headers(page)).length, count);
      assert.equal(await recordCount(page), shown);
    };
    await refused(
      () => page.setInputFiles('#SessionFile', { name: 'two.json', mimeType: 'application/json', buffer: file(2, () => 1) }),
      '导入存档',
      `无法导入存档“two.json”：导入后${generals}`,
      99,
      100,
    );
    await page.click('#Tab2');
    await refused(
      () => page.setInputFiles('#CsvFile', { name: 'big.csv', mimeType: 'text/csv', buffer: Buffer.from('甲,1\n'.repeat(201)) }),
      '导入',
      `导入后${records}\n未导入任何记录。`,
      99,
      100,
    );
    await setClipboard(page, '甲\t1\n'.repeat(102));
    await showRecord(page, 99);
    await page.locator(`${recordRow(99)} td.name input`).focus();
    await refused(() => page.keyboard.press('Control+V'), '粘贴', `粘贴后${records}\n未粘贴任何内容。`, 99, 100);

    // A new general of 100 records fills both limits.
    await page.click('#Tab3');
    await page.click('#AddGeneral');
    await generalsShown(page, 100);
    await refused(() => page.click('#CopyGeneral'), '复制当前武将', generals, 100, 100);
    await refused(() => page.click('#AddGeneral'), '新建武将', generals, 100, 100);
    await page.click('#Tab2');
    await refused(() => page.click('#InsertRecord'), '插入记录', records, 100, 100);
    await page.context().close();
  });

  test('a phone of 375 px: the buttons and the table within reach, no sideways scrolling, nothing for axe-core', async () => {
    const page = await openPage({ viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true });
    await page.click('#Tab3');
    await page.click('#CopyGeneral');
    await page.click('#CopyGeneral');
    const layout = await page.evaluate(() => ({
      scrollWidth: document.documentElement.scrollWidth,
      buttons: [...document.querySelectorAll('#GeneralsPage .toolbar button')].map((b) => {
        const box = b.getBoundingClientRect();
        return { right: box.right, height: box.height };
      }),
    }));
    assert.ok(layout.scrollWidth <= 375, `the page is ${layout.scrollWidth} px wide`);
    for (const button of layout.buttons) {
      assert.ok(button.right <= 375);
      assert.ok(button.height >= 44);
    }
    assert.deepEqual(await violations(page), []);
    await page.screenshot({ path: join(SHOTS, 'generals-375.png'), fullPage: true });
    await page.context().close();
  });
});
