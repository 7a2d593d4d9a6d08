// axe-core finds nothing on either page nor in the message box, in the light
// and dark schemes and in forced colours, and every control a player types
// into or picks from has a label.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import type { BrowserContextOptions, Page } from 'playwright-core';
import { useChromiumAndSite } from './browser.js';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const chromiumAndSite = useChromiumAndSite();

interface Finding {
  id: string;
  nodes: string[];
}

async function violations(page: Page): Promise<Finding[]> {
  await page.addScriptTag({ path: axePath });
  return page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run(): Promise<{ violations: { id: string; nodes: { target: string[] }[] }[] }> } }).axe;
    const result = await axe.run();
    return result.violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target.join(' ')) }));
  });
}

const unlabelled = (page: Page) =>
  page.evaluate(() =>
    [...document.querySelectorAll<HTMLInputElement | HTMLSelectElement>('input, select')]
      .filter((e) => !e.labels?.length && !e.getAttribute('aria-label') && !e.getAttribute('aria-labelledby'))
      .map((e) => e.outerHTML),
  );

// The system's light and dark schemes, and its high contrast (forced colours).
const LOOKS: Record<string, BrowserContextOptions> = {
  light: { colorScheme: 'light' },
  dark: { colorScheme: 'dark' },
  'forced colours': { forcedColors: 'active' },
};

for (const width of [1000, 375]) for (const [look, options] of Object.entries(LOOKS)) {
  test(`no violations on either page, nor in the message box, at ${width} px, ${look}`, async () => {
    const context = await chromiumAndSite.browser().newContext({ locale: 'zh-CN', viewport: { width, height: 760 }, ...options });
    const page = await context.newPage();
    await page.goto(chromiumAndSite.url());
    await page.waitForSelector('main[aria-busy=false]');
    await page.click('#Button2');
    assert.deepEqual(await violations(page), [], 'personal page');
    assert.deepEqual(await unlabelled(page), []);
    await page.click('#Tab2');
    assert.deepEqual(await violations(page), [], 'friend page');
    await page.fill('tbody tr[data-record="0"] td.name input', '甲');
    await page.fill('tbody tr[data-record="0"] td.power input', 'x');
    await page.selectOption('tbody tr[data-record="0"] td.level select', '亲密');
    await page.click('#Button1');
    await page.waitForSelector('#MessageBox[open]');
    assert.deepEqual(await violations(page), [], 'message box');
    await context.close();
  });
}
