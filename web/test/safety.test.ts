// The player's work kept safe on the page, in Debian's Chromium: one tab of
// the page edits while another says so and can take editing over, without
// an edit lost; a stored session the page would not have written loads as
// it would have, and says so; both builds carry a Content-Security-Policy
// that refuses what the page does not need.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import type { Page } from 'playwright-core';
import { SINGLE_FILE, answerBox, openPageOf, recordRow, useChromiumAndSite } from './browser.js';

const chromiumAndSite = useChromiumAndSite();
const NOTICE = '#OtherTabNotice';

// Another tab of the same page, in the same browser context (its storage).
async function openTab(first: Page): Promise<Page> {
  const page = await first.context().newPage();
  await page.goto(first.url());
  await page.waitForSelector('main[aria-busy=false]');
  return page;
}

async function type(page: Page, id: string, text: string): Promise<void> {
  await page.locator(`#${id}`).fill(text);
  await page.locator(`#${id}`).press('Tab');
}

const stored = (page: Page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('combat-power-session') ?? '{}') as { generals: { inputs: Record<string, string> }[] });

const notices = async (...pages: Page[]) =>
  (await Promise.all(pages.map((page) => page.locator(NOTICE).isVisible()))).map((shown) => (shown ? 1 : 0));

describe('one tab edits', () => {
  test('a second tab says so, takes editing over, and no edit is lost', async () => {
    const a = await openPageOf(chromiumAndSite);
    await type(a, 'Edit1', '甲的武将');
    const b = await openTab(a);
    // One notice, in the tab that came second; its form takes no input.
    assert.deepEqual(await notices(a, b), [0, 1]);
    assert.equal(await b.locator(NOTICE).locator('p').textContent(), '此页面已在另一个标签页中打开');
    assert.equal(await b.locator('#Form1').getAttribute('inert'), '');
    assert.equal(await a.locator('#Form1').getAttribute('inert'), null);

    // A's last edit is not yet saved when B takes over: A saves it first.
    await a.locator('#Edit2').fill('31000');
    await b.locator('#EditHere').click();
    await b.waitForSelector('#Form1:not([inert])');
    assert.deepEqual(await notices(a, b), [1, 0]);
    assert.equal(await b.locator('#Edit1').inputValue(), '甲的武将');
    assert.equal(await b.locator('#Edit2').inputValue(), '31000');

    await type(b, 'Edit3', '乙的官职');
    await b.click('#Button2');
    // A, no longer editing, saves nothing, even when it is hidden or closed.
    await a.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
    await a.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    await a.locator('#EditHere').click();
    await a.waitForSelector('#Form1:not([inert])');
    assert.deepEqual(await notices(a, b), [0, 1]);
    assert.equal(await a.locator('#Edit1').inputValue(), '甲的武将');
    assert.equal(await a.locator('#Edit2').inputValue(), '31000');
    assert.equal(await a.locator('#Edit3').inputValue(), '乙的官职');
    await b.close();
    await a.reload();
    await a.waitForSelector('main[aria-busy=false]');
    assert.deepEqual(await notices(a), [0]);
    const inputs = (await stored(a)).generals[0].inputs;
    assert.deepEqual([inputs.Edit1, inputs.Edit2, inputs.Edit3], ['甲的武将', '31000', '乙的官职']);
    await a.context().close();
  });

  test('a tab never saves over a newer state it has not loaded', async () => {
    // Two tabs that both edit, as where the browser has no Web Locks.
    const context = await chromiumAndSite.browser().newContext({ locale: 'zh-CN' });
    await context.addInitScript(() => Object.defineProperty(navigator, 'locks', { value: undefined }));
    const a = await context.newPage();
    await a.goto(chromiumAndSite.url());
    await a.waitForSelector('main[aria-busy=false]');
    const b = await openTab(a);
    assert.deepEqual(await notices(a, b), [0, 0]);
    await type(b, 'Edit1', '乙的武将');
    await b.click('#Button2');
    await b.waitForFunction(() => localStorage.getItem('combat-power-session')?.includes('乙的武将'));

    await type(a, 'Edit3', '甲的官职');
    await a.click('#Button2');
    const box = await answerBox(a, 'OK');
    assert.match(box.text, /另一个标签页保存了更新的数据/);
    assert.equal((await stored(a)).generals[0].inputs.Edit1, '乙的武将');
    await context.close();
  });
});

describe('a stored session the page would not have written', () => {
  test('a level none of the six, and a circle without records, load as the page writes them', async () => {
    const context = await chromiumAndSite.browser().newContext({ locale: 'zh-CN' });
    const a = await context.newPage();
    await a.goto(chromiumAndSite.url());
    await a.waitForSelector('main[aria-busy=false]');
    await a.click('#Button2');
    await a.waitForFunction(() => localStorage.getItem('combat-power-session') !== null);
    const session = await a.evaluate(() => JSON.parse(localStorage.getItem('combat-power-session')!) as {
      generals: { circle: string[][] }[];
    });
    await a.evaluate(() => localStorage.clear());
    await a.close();
    const second = structuredClone(session.generals[0]);
    session.generals[0].circle[0] = ['关羽', '12000', '神仙', '0'];
    session.generals[0].circle[1] = ['张飞', '10000', '结拜', '0'];
    second.circle = [];
    session.generals.push(second);
    await context.addInitScript(
      ([value]) => {
        if (!sessionStorage.getItem('planted')) {
          localStorage.setItem('combat-power-session', value);
          sessionStorage.setItem('planted', '1');
        }
      },
      [JSON.stringify(session)],
    );
    const page = await context.newPage();
    await page.goto(chromiumAndSite.url());
    const box = await answerBox(page, 'OK');
    assert.equal(
      box.text,
      '保存的数据中有程序不会写出的内容，已改成程序的写法：\n' +
        '有 1 条羁绊的等级不是六个等级之一，已清空这些等级。\n' +
        '有 1 个武将的朋友圈没有记录，已换成 100 条空记录。',
    );
    await page.click('#Tab2');
    const level = (record: number) => page.locator(`${recordRow(record)} td.level select`);
    assert.equal(await level(0).inputValue(), '');
    assert.equal(await level(1).inputValue(), '结拜');
    await context.close();
  });
});

describe('the Content-Security-Policy', () => {
  for (const [build, url] of [
    ['the site', () => chromiumAndSite.url()],
    ['the single file', () => pathToFileURL(SINGLE_FILE).href],
  ] as const) {
    test(`${build} refuses nothing of its own, and a script of another's`, async () => {
      // (openPageOf fails every other test on a refusal the page meets.)
      const context = await chromiumAndSite.browser().newContext({ locale: 'zh-CN' });
      const page = await context.newPage();
      const refusals: string[] = [];
      page.on('console', (message) => {
        if (message.text().includes('Content Security Policy')) refusals.push(message.text());
      });
      await page.goto(url());
      await page.waitForSelector('main[aria-busy=false]');
      const policy = await page.locator('meta[http-equiv=Content-Security-Policy]').getAttribute('content');
      assert.match(policy!, /^default-src 'self';/);
      assert.match(policy!, /script-src [^;]*'wasm-unsafe-eval'/);
      assert.doesNotMatch(policy!, /'unsafe-eval'|'unsafe-inline'/);
      await page.click('#Button2');
      assert.equal(await page.locator('#Label43').textContent(), '168.7');
      await page.click('#Tab2');
      await page.click('#Tab3');
      assert.deepEqual(refusals, []);

      const refused = await page.evaluate(() => {
        const blocked = new Promise<string>((done) =>
          document.addEventListener('securitypolicyviolation', (event) => done(event.effectiveDirective)),
        );
        const script = document.createElement('script');
        script.textContent = 'window.injected = true';
        document.body.append(script);
        return blocked;
      });
      assert.match(refused, /^script-src/);
      assert.equal(await page.evaluate(() => 'injected' in window), false);
      await context.close();
    });
  }
});
