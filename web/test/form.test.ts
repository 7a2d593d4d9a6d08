// The page against the core's form description, and what happens after an
// error: the mark, the tip, the record shown; and the calculation keys.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import type { BrowserContextOptions, Page } from 'playwright-core';
import { Rules, type RulesFactory } from '../src/rules.js';
import { BUILD, SHOTS, answerBox, openPageOf, recordRow, showRecord, useChromiumAndSite } from './browser.js';

const chromiumAndSite = useChromiumAndSite();

const openPage = (options: BrowserContextOptions = {}): Promise<Page> => openPageOf(chromiumAndSite, options);

const answerOk = async (page: Page): Promise<string> => (await answerBox(page, 'OK')).text;

// What the focused element is and how it is marked.
const focused = (page: Page) =>
  page.evaluate(() => {
    const element = document.activeElement as HTMLInputElement;
    const tip = document.getElementById(element.getAttribute('aria-describedby') ?? '');
    const box = element.getBoundingClientRect();
    return {
      label: element.getAttribute('aria-label') ?? element.labels?.[0]?.textContent ?? '',
      invalid: element.getAttribute('aria-invalid'),
      marked: element.classList.contains('marked'),
      selected: element.value.slice(element.selectionStart ?? 0, element.selectionEnd ?? 0),
      tip: tip?.textContent ?? null,
      tipVisible: tip !== null && tip.getBoundingClientRect().width > 0,
      inView: box.top >= 0 && box.bottom <= window.innerHeight,
    };
  });

test('the page holds the form the core describes, with its captions and initial texts', async () => {
  const require = createRequire(import.meta.url);
  const rules = await Rules.load(require(join(BUILD, 'wasm/web/module/rules-single.js')) as RulesFactory);
  const inputs = rules.formInputs();
  const outputs = rules.formOutputs();
  assert.equal(inputs.length, 32);
  const page = await openPage();
  const seen = await page.evaluate(
    ({ inputs, outputs }) => ({
      inputs: inputs.map(({ object, caption }) => {
        const element = document.getElementById(object) as HTMLInputElement | HTMLSelectElement | null;
        const label = document.getElementById(caption) as HTMLLabelElement | null;
        const initial =
          element instanceof HTMLSelectElement
            ? ([...element.options].find((o) => o.defaultSelected) ?? element.options[0]).value
            : (element?.defaultValue ?? null);
        return [object, label?.htmlFor ?? null, label?.textContent ?? null, initial];
      }),
      outputs: outputs.map(({ object, caption }) => [
        object,
        document.getElementById(caption)?.textContent ?? null,
        document.getElementById(object)?.textContent ?? null,
      ]),
    }),
    { inputs, outputs },
  );
  assert.deepEqual(
    seen.inputs,
    inputs.map((i) => [i.object, i.object, i.captionText, i.initial]),
  );
  assert.deepEqual(
    seen.outputs,
    outputs.map((o) => [o.object, o.captionText, o.initial]),
  );

  // Every box the player types in, and the name and costs besides, takes
  // the desktop's limit: the text typed past it is not taken.
  const limit = rules.circleLimits().inputChars;
  const typed = await page.evaluate(() =>
    [...document.querySelectorAll<HTMLInputElement>('#Panel1 input:not([type]), #RenameText, #CostsBox input')].map((box) => [
      box.id,
      box.maxLength,
    ]),
  );
  assert.ok(typed.length > inputs.filter((i) => i.kind !== 'list').length);
  assert.deepEqual(typed, typed.map(([id]) => [id, limit]));
  await page.fill('#Edit1', '');
  await page.locator('#Edit1').focus();
  await page.keyboard.type('名'.repeat(limit + 1));
  assert.equal(await page.locator('#Edit1').inputValue(), '名'.repeat(limit));
  await page.context().close();
});

describe('after an error box', () => {
  for (const [width, height, name] of [
    [1100, 800, 'desktop'],
    [375, 667, 'phone'],
  ] as const) {
    test(`the box it names is marked, focused and selected, with its tip beside it (${name})`, async () => {
      const page = await openPage({ viewport: { width, height } });
      await page.fill('#Edit2', '25，000');
      await page.click('#Button2');
      assert.equal(await answerOk(page), "'25，000' is not a valid floating point value.");
      assert.deepEqual(await focused(page), {
        label: '功勋',
        invalid: 'true',
        marked: true,
        selected: '25，000',
        tip: '“25，000”里有全角字符。请输入半角数字，例如 25000',
        tipVisible: true,
        inView: true,
      });
      await page.screenshot({ path: join(SHOTS, `web-${name}-marked-field.png`) });
      // The mark stays until the text changes.
      await page.keyboard.type('25000');
      assert.equal(await page.locator('#Edit2').getAttribute('aria-invalid'), null);
      assert.equal(await page.locator('#ErrorTip').count(), 0);
      await page.click('#Button2');
      assert.equal(await page.locator('#Label43').textContent(), '168.7');
      await page.context().close();
    });

    test(`a refused power scrolls the grid to its record and marks its cell (${name})`, async () => {
      const page = await openPage({ viewport: { width, height } });
      await page.click('#Tab2');
      await showRecord(page, 60);
      await page.getByRole('textbox', { name: '羁绊名 第61条', exact: true }).fill('刘备');
      await page.getByRole('textbox', { name: '对方个人战斗力 第61条', exact: true }).fill('1,200');
      await page.getByRole('combobox', { name: '羁绊等级 第61条', exact: true }).selectOption('结拜');
      await showRecord(page, 0);
      await page.getByRole('textbox', { name: '羁绊名 第1条', exact: true }).focus();
      await page.click('#Button1');
      await answerOk(page);
      assert.deepEqual(await focused(page), {
        label: '对方个人战斗力 第61条',
        invalid: 'true',
        marked: true,
        selected: '1,200',
        tip: '对方个人战斗力“1,200”不是整数。请输入半角数字，不带逗号、小数点或空格，例如 25000',
        tipVisible: true,
        inView: true,
      });
      await page.screenshot({ path: join(SHOTS, `web-${name}-marked-cell.png`) });
      await page.context().close();
    });
  }
});

test('F9 and Ctrl+Enter calculate the page on view, from a box or a grid cell', async () => {
  const page = await openPage();
  await page.fill('#Edit2', '26000');
  await page.keyboard.press('F9');
  assert.equal(await page.locator('#Label43').textContent(), '169.2');
  await page.fill('#Edit2', '27000');
  await page.keyboard.press('Control+Enter');
  assert.equal(await page.locator('#Label43').textContent(), '169.7');

  await page.click('#Tab2');
  await page.getByRole('textbox', { name: '羁绊名 第1条', exact: true }).fill('刘备');
  await page.getByRole('textbox', { name: '对方个人战斗力 第1条', exact: true }).fill('150');
  await page.getByRole('combobox', { name: '羁绊等级 第1条', exact: true }).selectOption('结拜');
  await page.getByRole('textbox', { name: '对方个人战斗力 第1条', exact: true }).focus();
  await page.keyboard.press('F9');
  assert.equal(await page.locator(`${recordRow(0)} td.value`).textContent(), '0.75');
  await page.context().close();
});
