// The fourth tab in Chromium, as a player uses it: the worked example's
// steps under the core's captions, the goal in words, the costs' column and
// plan, kept over a reload; the other pages left as they were; a phone's
// layout without sideways scrolling. Screenshots at 1280 and 375 px.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { SHOTS, openPageOf, useChromiumAndSite } from './browser.js';

const rows = (page: Page) =>
  page.locator('#PlanTable tbody tr').evaluateAll((trs) =>
    trs.map((tr) => [...tr.querySelectorAll('td')].filter((td) => getComputedStyle(td).display !== 'none').map((td) => td.textContent)),
  );

// What the other pages show: every result and every grid cell.
const elsewhere = (page: Page) =>
  page.evaluate(() => [
    ...[...document.querySelectorAll('#TabSheet1 .out, #Label43')].map((out) => out.textContent),
    ...[...document.querySelectorAll('#cxGrid1TableView1 tbody td')].map((td) => {
      const control = td.querySelector('input, select') as HTMLInputElement | null;
      return control ? control.value : td.textContent;
    }),
  ]);

describe('the advice tab', () => {
  const site = useChromiumAndSite();

  test('lists the worked example, answers the goal, and takes costs that stay', async () => {
    const page = await openPageOf(site, { viewport: { width: 1280, height: 900 } });
    await page.getByRole('tab', { name: '提升建议' }).click();
    const all = await rows(page);
    assert.equal(all.length, 25);
    assert.deepEqual(all[0], ['说破 0→1', '169.7', '1']);
    assert.deepEqual(all[24], ['智力 83→84', '168.8', '0.1']);
    assert.equal(await page.locator('#AdviceSummary').textContent(), '当前总战斗力 168.7');

    await page.getByLabel('目标总战斗力', { exact: true }).fill('200');
    await page.getByRole('button', { name: '计算目标' }).click();
    assert.equal(await page.locator('#GoalResult').textContent(), '功勋至少 87600（还差 62600）\n新羁绊（亲密）的对方个人战斗力至少 7825');

    await page.getByLabel('技能一级').fill('4');
    await page.getByLabel('属性一点').fill('1');
    await page.getByLabel('按每单位成本增加排序').check();
    assert.deepEqual((await rows(page))[0], ['政治 100→101', '169.4', '0.7', '0.7']);
    await page.getByLabel('成本预算', { exact: true }).fill('10');
    assert.equal(await page.locator('#BudgetResult').textContent(), '政治 100→110\n花费 10 / 10，之后总战斗力 175.7（增加 7）');
    await page.screenshot({ path: join(SHOTS, 'advice-1280.png'), fullPage: true });

    // Kept with the session: back after a reload.
    await page.waitForTimeout(500);
    await page.reload();
    await page.waitForSelector('main[aria-busy=false]');
    assert.equal(await page.locator('#CostEdit1').inputValue(), '4');
    assert.equal(await page.locator('#CostEdit3').inputValue(), '1');
    await page.close();
  });

  test('reads the form as it stands, changes nothing else, follows a calculation', async () => {
    const page = await openPageOf(site);
    await page.locator('#Edit2').fill('');
    const before = await elsewhere(page);
    await page.getByRole('tab', { name: '提升建议' }).click();
    assert.equal(await page.locator('#PlanTable tbody tr').count(), 0);
    assert.match((await page.locator('#AdviceNote').textContent()) ?? '', /^当前的输入无法计算（功勋：/);
    await page.getByLabel('目标总战斗力', { exact: true }).fill('200');
    await page.getByLabel('目标总战斗力', { exact: true }).press('Enter');
    await page.getByLabel('技能一级').fill('1');
    await page.getByLabel('成本预算', { exact: true }).fill('5');
    assert.deepEqual(await elsewhere(page), before);

    await page.getByRole('tab', { name: '个人战斗力' }).click();
    await page.locator('#Edit2').fill('26000');
    await page.getByRole('tab', { name: '提升建议' }).click();
    assert.equal(await page.locator('#PlanTable tbody tr').count(), 25);
    assert.match((await page.locator('#GoalResult').textContent()) ?? '', /^功勋至少 87600（还差 61600）/);
    await page.close();
  });

  test('on a phone: one column, nothing wider than the screen', async () => {
    const page = await openPageOf(site, { viewport: { width: 375, height: 800 }, isMobile: true, hasTouch: true });
    await page.getByRole('tab', { name: '提升建议' }).click();
    await page.getByLabel('目标总战斗力', { exact: true }).fill('200');
    await page.getByRole('button', { name: '计算目标' }).click();
    const widest = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(widest <= 375, `the page is ${widest} px wide`);
    const [steps, side] = await Promise.all(['.advice-steps', '.advice-side'].map((s) => page.locator(s).boundingBox()));
    assert.ok(side!.y >= steps!.y + steps!.height - 1, 'the costs and the goal come under the steps');
    const goalButton = await page.getByRole('button', { name: '计算目标' }).boundingBox();
    assert.ok(goalButton!.height >= 44);
    await page.screenshot({ path: join(SHOTS, 'advice-375.png'), fullPage: true });
    await page.close();
  });
});
