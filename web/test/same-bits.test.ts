// The same bits: the scenarios the native build prints (the rules' tables
// and generated inputs, with both separators) give the same texts, errors,
// marks and tips through the page's WebAssembly module, under Node.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { Rules, type RulesFactory } from '../src/rules.js';
import { BUILD } from './browser.js';

const driver = process.env.CPC_RULES_DRIVER ?? join(BUILD, 'native/tests/rules/rules_json_driver');
const generated = process.env.CPC_SAME_BITS_COUNT ?? '1000';

interface Scenario {
  kind: 'personal' | 'circle';
  separator: string;
  inputs: string[];
  friendValues: string[];
  records: [string, string, string][];
  texts: string[];
  values: (string | null)[];
  error: string | null;
  mark: string | number | null;
  tip: string;
}

test('the module gives the native rules\' texts and errors', async () => {
  const require = createRequire(import.meta.url);
  const factory = require(join(BUILD, 'wasm/web/module/rules-single.js')) as RulesFactory;
  const rules = await Rules.load(factory);
  const output = execFileSync(driver, [generated], { maxBuffer: 1 << 30, encoding: 'utf8' });
  const scenarios = output.trim().split('\n').map((line) => JSON.parse(line) as Scenario);

  let compared = 0;
  for (const [index, s] of scenarios.entries()) {
    const where = `scenario ${index} (${s.kind}, "${s.separator}")`;
    if (s.kind === 'personal') {
      const got = rules.calculatePersonal(s.inputs, s.friendValues, s.separator);
      assert.deepEqual(got.texts, s.texts, where);
      assert.equal(got.error ?? null, s.error, where);
      assert.deepEqual([got.mark?.object ?? null, got.mark?.tip ?? ''], [s.mark, s.tip], where);
    } else {
      const records = s.records.map(([name, power, level]) => ({ name, power, level }));
      const got = rules.calculateFriendCircle(records, s.separator);
      assert.deepEqual(got.values, s.values, where);
      assert.equal(got.error ?? null, s.error, where);
      assert.deepEqual([got.mark?.record ?? null, got.mark?.tip ?? ''], [s.mark, s.tip], where);
    }
    ++compared;
  }
  assert.ok(compared >= 2 * Number(generated), `only ${compared} scenarios`);
  console.log(`same bits: ${compared} scenarios compared`);
});
