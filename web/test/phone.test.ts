// The page made for a thumb, in Debian's Chromium as a touch phone: the
// number keyboard, the totals in view after Calculation, reflow down to a
// 375 px phone at 200 % zoom, the group boxes' margins, and the page in
// dark and in forced colours (axe for both: accessibility.test.ts).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import type { BrowserContextOptions, Page } from 'playwright-core';
import { SHOTS, answerBox, openPageOf, useChromiumAndSite } from './browser.js';

const chromiumAndSite = useChromiumAndSite();

const phone = (width = 375, options: BrowserContextOptions = {}): Promise<Page> =>
  openPageOf(chromiumAndSite, { viewport: { width, height: 667 }, hasTouch: true, isMobile: true, ...options });

test('the boxes the rules read as numbers open the number keyboard, with the decimal separator', async () => {
  const page = await phone();
  const modes = await page.evaluate(() =>
    Object.fromEntries([...document.querySelectorAll<HTMLInputElement>('#Panel1 input')].map((box) => [box.id, box.inputMode])),
  );
  assert.deepEqual(modes, {
    Edit1: '', Edit2: 'decimal', Edit3: '',
    Edit4: 'decimal', Edit5: 'decimal', Edit6: 'decimal', Edit7: 'decimal',
    Edit9: '', Edit10: 'decimal',
    ComboBox21: '', ComboBox22: '', ComboBox23: '',
  });
  await page.context().close();
});

// The bar's text, and whether all of it is on screen and on top there.
const totalsInView = (page: Page) =>
  page.evaluate(() => {
    const bar = document.getElementById('TotalInView')!;
    const box = bar.getBoundingClientRect();
    const onTop = (x: number, y: number) => bar.contains(document.elementFromPoint(x, y));
    const seen =
      !bar.hidden && box.height > 0 && box.top >= 0 && box.bottom <= innerHeight &&
      onTop(box.left + 2, box.top + box.height / 2) && onTop(box.right - 2, box.top + box.height / 2);
    return { seen, text: bar.textContent };
  });

test('at 375 x 667 with touch, the totals are in view after Calculation, from anywhere on the page', async () => {
  for (const colorScheme of ['light', 'dark'] as const) {
    const page = await phone(375, { colorScheme });
    assert.equal((await totalsInView(page)).seen, false, 'nothing to show before a calculation');
    await page.tap('#Button2');
    assert.deepEqual(await totalsInView(page), { seen: true, text: '总战斗力 168.7 个人 168.7' });
    await page.screenshot({ path: join(SHOTS, `web-phone-${colorScheme}.png`) });
    // A change far up the page, calculated again: the new totals at once.
    await page.fill('#Edit10', '20');
    await page.evaluate(() => scrollTo(0, 0));
    await page.tap('#Button2');
    assert.deepEqual(await totalsInView(page), { seen: true, text: '总战斗力 178.7 个人 178.7' });
    // An error: the bar shows what the results show, the box named gets the focus.
    await page.fill('#Edit2', 'x');
    await page.tap('#Button2');
    await answerBox(page, 'OK');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'Edit2');
    const shown = await page.evaluate(
      () => `总战斗力 ${document.getElementById('Label43')!.textContent} 个人 ${document.getElementById('Edit16')!.textContent}`,
    );
    assert.equal((await totalsInView(page)).text, shown);
    await page.context().close();
  }
});

test('no sideways scroll at 320 px nor at 187 px (375 px at 200 %), on every page and with a message box', async () => {
  for (const width of [320, 187]) {
    const page = await phone(width);
    const wider = () => page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    for (const tab of ['#Tab1', '#Tab2', '#Tab3']) {
      await page.click(tab);
      assert.equal(await wider(), 0, `${tab} at ${width} px`);
    }
    await page.click('#Tab1');
    await page.tap('#Button2');
    assert.equal(await wider(), 0, `the results at ${width} px`);
    await page.fill('#Edit4', 'abc');
    await page.tap('#Button2');
    await page.locator('#MessageBox[open]').waitFor();
    const box = await page.locator('#MessageBox').boundingBox();
    assert.ok(box!.x >= 0 && box!.x + box!.width <= width, `the message box at ${width} px`);
    await answerBox(page, 'OK');
    if (width === 187) await page.screenshot({ path: join(SHOTS, 'web-phone-187.png'), fullPage: true });
    await page.context().close();
  }
});

test('at 375 px every control of a group box keeps an inner margin from its frame', async () => {
  const page = await phone();
  const tight = await page.evaluate(() =>
    [...document.querySelectorAll('#Panel1 fieldset')].flatMap((group) => {
      const frame = group.getBoundingClientRect();
      return [...group.querySelectorAll<HTMLElement>('input, select, output, button')]
        .filter((control) => {
          const box = control.getBoundingClientRect();
          return box.left - frame.left < 8 || frame.right - box.right < 8 || frame.bottom - box.bottom < 8;
        })
        .map((control) => `${group.id} ${control.id}`);
    }),
  );
  assert.deepEqual(tight, []);
  await page.context().close();
});

test('in forced colours every control keeps a frame or text of its own colour', async () => {
  const page = await phone(375, { forcedColors: 'active' });
  await page.tap('#Button2');
  const unseen = async () =>
    page.evaluate(() => {
      const canvas = getComputedStyle(document.body).backgroundColor;
      return [...document.querySelectorAll<HTMLElement>('input, select, button, output, [role=tab]')]
        .filter((control) => control.getClientRects().length > 0 && !control.closest('[hidden]'))
        .filter((control) => {
          const framed = (element: Element | null) => {
            if (!element) return false;
            const style = getComputedStyle(element);
            return parseFloat(style.borderTopWidth) > 0 && style.borderTopStyle !== 'none' && style.borderTopColor !== canvas;
          };
          // A grid's cell box has the grid's lines for a frame.
          const lettered = (control.textContent ?? '') !== '' && getComputedStyle(control).color !== canvas;
          return !framed(control) && !framed(control.closest('td')) && !lettered;
        })
        .map((control) => control.id || control.outerHTML.slice(0, 60));
    });
  assert.deepEqual(await unseen(), [], 'the personal page');
  await page.click('#Tab2');
  assert.deepEqual(await unseen(), [], 'the friend page');
  await page.click('#Tab3');
  assert.deepEqual(await unseen(), [], 'the generals');
  await page.click('#Tab1');
  await page.screenshot({ path: join(SHOTS, 'web-phone-forced-colors.png') });
  await page.context().close();
});
