// A general as a share link on the page, in Debian's Chromium: a link the
// desktop made opens with the same values (tests/fixtures/share), a link
// the page makes opens again with them and its QR code decodes, with
// zbarimg, to the link; damaged and newer links are refused; a friend's link
// pasted into the circle becomes a bond.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { SHOTS, answerBox, openPageOf, useChromiumAndSite } from './browser.js';

const FIXTURES = resolve(process.env.CPC_SHARE_FIXTURES ?? 'tests/fixtures/share');
const fixture = (name: string) => readFileSync(join(FIXTURES, name), 'utf8').trim();
const fragmentOf = (link: string) => link.slice(link.indexOf('#'));

// The general the fixture links carry (a session document of one general).
const expected = JSON.parse(fixture('general.json')).generals[0] as { inputs: Record<string, string>; circle: string[][] };

const site = useChromiumAndSite();

// What the form shows: every input, and the circle's first records.
async function shown(page: Page, records: number): Promise<{ inputs: Record<string, string>; circle: string[][] }> {
  return page.evaluate(
    ({ names, records }) => ({
      inputs: Object.fromEntries(names.map((name) => [name, (document.getElementById(name) as HTMLInputElement).value])),
      circle: [...document.querySelectorAll('#cxGrid1TableView1 tbody tr[data-record]')].slice(0, records).map((row) =>
        [...row.querySelectorAll('td')].map(
          (cell) => cell.querySelector<HTMLInputElement | HTMLSelectElement>('input, select')?.value ?? cell.textContent ?? '',
        ),
      ),
    }),
    { names: Object.keys(expected.inputs), records },
  );
}

async function generalsCount(page: Page): Promise<number> {
  await page.click('#Tab3');
  return page.locator('#GeneralsTable thead button.column').count();
}

test('a link the desktop made opens beside the general there, and the page makes one that opens again', async () => {
  const page = await openPageOf(site, {}, site.url() + fragmentOf(fixture('version1.link')));
  const asked = await answerBox(page, '添加');
  assert.equal(asked.text, '添加武将“赵云”？它会加在现有武将之后，不会覆盖任何武将。');
  assert.equal(await generalsCount(page), 2);
  // The fragment is gone: a reload does not offer the general again.
  assert.equal(new URL(page.url()).hash, '');
  await page.click('#Tab1');
  assert.deepEqual(await shown(page, 3), { inputs: expected.inputs, circle: expected.circle });

  // The page's own link of the shown general, and its QR code.
  await page.click('#Tab3');
  await page.click('#ShareGeneral');
  const dialog = page.locator('#ShareDialog[open]');
  await dialog.waitFor();
  const link = await page.inputValue('#ShareLinkText');
  assert.ok(link.startsWith(site.url()) && link.includes('#g=1.'), link);
  mkdirSync(SHOTS, { recursive: true });
  await dialog.screenshot({ path: join(SHOTS, 'share-dialog.png') });
  const png = join(SHOTS, 'share-qr.png');
  const dataUrl = await page.evaluate(() => (document.getElementById('ShareQr') as HTMLCanvasElement).toDataURL('image/png'));
  writeFileSync(png, Buffer.from(dataUrl.split(',')[1], 'base64'));
  if (existsSync('/usr/bin/zbarimg'))
    assert.equal(execFileSync('zbarimg', ['--quiet', '--raw', png], { encoding: 'utf8' }).trim(), link);
  await dialog.getByRole('button', { name: '关闭' }).click();
  // The link the desktop's checks open (tests/fixtures/share/page.link).
  writeFileSync(join(SHOTS, 'page.link'), link + '\n');

  // Opened by 打开分享链接… on another page, it gives the same values.
  const other = await openPageOf(site);
  await other.click('#Tab3');
  await other.click('#OpenShareLink');
  await other.fill('#OpenShareText', link);
  await other.locator('#OpenShareDialog').getByRole('button', { name: '打开' }).click();
  await answerBox(other, '添加');
  await other.click('#Tab1');
  assert.deepEqual(await shown(other, 3), { inputs: expected.inputs, circle: expected.circle });
  await other.context().close();
  await page.context().close();
});

test('a link made by the page earlier opens; damaged and newer ones are refused', async () => {
  const cases = [
    { link: fixture('page.link'), answer: '添加', text: '添加武将“赵云”？它会加在现有武将之后，不会覆盖任何武将。', count: 2 },
    { link: fixture('version1.link'), answer: '取消', text: '添加武将“赵云”？它会加在现有武将之后，不会覆盖任何武将。', count: 1 },
    {
      link: fixture('version1.link').replace('#g=1.', '#g=2.'),
      answer: 'OK',
      text: '这个分享链接来自更新版本的战斗力计算器，无法在这个版本中打开。请先更新本程序。',
      count: 1,
    },
    {
      link: fixture('version1.link').slice(0, -8),
      answer: 'OK',
      text: '这个分享链接已损坏或不完整，无法打开。请让对方重新复制完整的链接。',
      count: 1,
    },
  ];
  for (const c of cases) {
    const page = await openPageOf(site, {}, site.url() + fragmentOf(c.link));
    assert.equal((await answerBox(page, c.answer)).text, c.text, c.link);
    assert.equal(await generalsCount(page), c.count, c.link);
    await page.context().close();
  }
});

test("a friend's link pasted into the circle becomes a bond at the level picked", async () => {
  const page = await openPageOf(site);
  await page.click('#Tab2');
  const power = page.locator('#cxGrid1TableView1 tbody tr[data-record]').nth(2).locator('input').nth(1);
  await power.focus();
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.activeElement!.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, fixture('version1.link'));
  const dialog = page.locator('#FriendCardDialog[open]');
  await dialog.waitFor();
  assert.equal(await page.textContent('#FriendCardText'), '赵云：个人战斗力 167');
  await page.selectOption('#FriendCardLevel', '亲密');
  await dialog.getByRole('button', { name: '添加羁绊' }).click();
  await page.waitForFunction(() => document.querySelectorAll('#cxGrid1TableView1 tbody tr[data-record]')[2].querySelector('input')!.value !== '');
  const cells = await shown(page, 3);
  assert.deepEqual(cells.circle[2], ['赵云', '167', '亲密', '0.668']);
  await page.context().close();
});
