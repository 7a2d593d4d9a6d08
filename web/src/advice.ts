// The fourth tab's advice, from the module (web/module/advice_exports.cpp,
// over src/front_core/advice.h): the steps, the goal and the budget plan
// come back as texts to show; nothing is computed here.
import { decode, type Rules, type RulesModule } from './rules.js';

interface AdviceModule extends RulesModule {
  _AdviceAnswerUnits(): number;
  _AdviceTexts(): number;
  _AdviceSteps(pointer: number, units: number): number;
  _AdviceGoal(pointer: number, units: number): number;
}

export interface CostKind {
  object: string; // the cost box's id
  caption: string;
  key: string; // its key in the saved session
}

export interface AdviceCaptions {
  tab: string;
  columns: string[]; // 提升, 之后总战斗力, 增加, 每单位成本增加
  goal: string;
  goalButton: string;
  goalLevel: string;
  costs: string;
  byCost: string;
  budget: string;
  kinds: CostKind[];
}

export interface AdviceList {
  before: string;
  whyEmpty: string;
  costNote: string;
  costsSet: boolean;
  steps: string[][]; // what, total, gain, gain per cost
  planWords: string;
  plan: { what: string; cost: string }[];
}

// The general as the form holds it: one text per input of the form, in the
// form's order, and every record's four cells.
export interface AdviceGeneral {
  inputs: string[];
  circle: string[][];
}

export class AdviceCore {
  private readonly module: AdviceModule;

  constructor(private readonly rules: Rules) {
    this.module = rules.module as AdviceModule;
  }

  private call(entry: (pointer: number, units: number) => number, texts: string[]): string[] {
    return this.rules.call(entry, texts, () => this.module._AdviceAnswerUnits()).map((text) => text ?? '');
  }

  captions(): AdviceCaptions {
    const pointer = this.module._AdviceTexts();
    const units = this.module._AdviceAnswerUnits();
    const texts = decode(this.module.HEAPU16.slice(pointer >>> 1, (pointer >>> 1) + units)) as string[];
    const kinds: CostKind[] = [];
    for (let at = 11; at + 3 <= texts.length; at += 3) kinds.push({ object: texts[at], caption: texts[at + 1], key: texts[at + 2] });
    const [tab, c1, c2, c3, c4, goal, goalButton, goalLevel, costs, byCost, budget] = texts;
    return { tab, columns: [c1, c2, c3, c4], goal, goalButton, goalLevel, costs, byCost, budget, kinds };
  }

  steps(general: AdviceGeneral, costs: string[], budget: string, byCost: boolean, separator: string): AdviceList {
    const texts = this.call(this.module._AdviceSteps, [
      separator,
      byCost ? '1' : '',
      ...costs,
      budget,
      ...general.inputs,
      ...general.circle.flat(),
    ]);
    let at = 0;
    const next = () => texts[at++] ?? '';
    const list: AdviceList = {
      before: next(),
      whyEmpty: next(),
      costNote: next(),
      costsSet: next() === '1',
      steps: [],
      planWords: '',
      plan: [],
    };
    for (let n = Number(next()); n > 0; --n) list.steps.push([next(), next(), next(), next()]);
    list.planWords = next();
    for (let n = Number(next()); n > 0; --n) list.plan.push({ what: next(), cost: next() });
    return list;
  }

  goal(general: AdviceGeneral, target: string, level: string, separator: string): string {
    return this.call(this.module._AdviceGoal, [separator, target, level, ...general.inputs, ...general.circle.flat()])[0] ?? '';
  }
}
