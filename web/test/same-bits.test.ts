// The same bits: the scenarios the native build prints (the rules' tables
// and generated inputs, with both separators) give the same texts, errors,
// marks and tips through the page's WebAssembly module, under Node; and the
// same advice: step lists, goals and budget plans.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { Rules, type RulesFactory } from '../src/rules.js';
import { AdviceCore } from '../src/advice.js';
import { BUILD } from './browser.js';

const driver = process.env.CPC_RULES_DRIVER ?? join(BUILD, 'native/tests/rules/rules_json_driver');
const generated = process.env.CPC_SAME_BITS_COUNT ?? '1000';

interface Scenario {
  kind: 'personal' | 'circle' | 'advice';
  separator: string;
  inputs: string[];
  friendValues: string[];
  records: [string, string, string][];
  texts: string[];
  values: (string | null)[];
  error: string | null;
  mark: string | number | null;
  tip: string;
  // An advice scenario's question and the native answers.
  circle: string[][];
  costs: string[];
  budget: string;
  target: string;
  level: string;
  byCost: boolean;
  steps: string[][];
  whyEmpty: string;
  costNote: string;
  goal: string;
  plan: string[];
  planWords: string;
}

test('the module gives the native rules\' texts and errors', async () => {
  const require = createRequire(import.meta.url);
  const factory = require(join(BUILD, 'wasm/web/module/rules-single.js')) as RulesFactory;
  const rules = await Rules.load(factory);
  const advice = new AdviceCore(rules);
  const output = execFileSync(driver, [generated], { maxBuffer: 1 << 30, encoding: 'utf8' });
  const scenarios = output.trim().split('\n').map((line) => JSON.parse(line) as Scenario);

  let compared = 0;
  let advised = 0;
  for (const [index, s] of scenarios.entries()) {
    const where = `scenario ${index} (${s.kind}, "${s.separator}")`;
    if (s.kind === 'personal') {
      const got = rules.calculatePersonal(s.inputs, s.friendValues, s.separator);
      assert.deepEqual(got.texts, s.texts, where);
      assert.equal(got.error ?? null, s.error, where);
      assert.deepEqual([got.mark?.object ?? null, got.mark?.tip ?? ''], [s.mark, s.tip], where);
    } else if (s.kind === 'advice') {
      const general = { inputs: s.inputs, circle: s.circle };
      const got = advice.steps(general, s.costs, s.budget, s.byCost, s.separator);
      assert.deepEqual(got.steps, s.steps, where);
      assert.deepEqual([got.whyEmpty, got.costNote], [s.whyEmpty, s.costNote], where);
      assert.deepEqual([got.plan.map((part) => part.what), got.planWords], [s.plan, s.planWords], where);
      assert.equal(advice.goal(general, s.target, s.level, s.separator), s.goal, where);
      ++advised;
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
  assert.ok(advised >= 50, `only ${advised} advice scenarios`);
  console.log(`same bits: ${compared} scenarios compared, ${advised} of them advice`);
});
