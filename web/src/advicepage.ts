// The fourth tab, 提升建议, as on the desktop (src/advice/AdvicePage): the
// steps of the form as it stands, the costs, the budget's plan and the goal,
// each answered by the core (advice.ts). Its captions are the core's; the
// page reads the form and the grid and writes nothing to them. It is brought
// up to date after every calculation while it is on view and whenever it is
// shown; a change of a cost, the budget or the order does so at once.

import type { AdviceCore, AdviceGeneral } from './advice';

export interface AdviceHost {
  general(): AdviceGeneral;
  separator(): string;
  // Saves a moment later: the costs are kept with the session.
  saveSoon(): void;
}

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

function element<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  properties: Partial<HTMLElementTagNameMap[K]> = {},
  ...children: (Node | string)[]
): HTMLElementTagNameMap[K] {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

const labelled = (id: string, caption: string, control: HTMLElement) => [
  element('label', { htmlFor: id, textContent: caption }),
  control,
];

export class PageAdvice {
  private readonly panel = byId('TabSheet4');
  private readonly captions;
  private readonly costs: HTMLInputElement[] = [];
  private readonly byCost: HTMLInputElement;
  private readonly budget: HTMLInputElement;
  private readonly goal: HTMLInputElement;
  private readonly goalLevel: HTMLSelectElement;
  private readonly goalResult: HTMLElement;

  constructor(
    private readonly core: AdviceCore,
    private readonly host: AdviceHost,
    levels: string[],
  ) {
    const c = (this.captions = core.captions());
    byId('Tab4').textContent = c.tab;
    this.byCost = element('input', { type: 'checkbox', id: 'ByCostBox' });
    this.budget = element('input', { id: 'BudgetEdit', inputMode: 'numeric', autocomplete: 'off' });
    this.goal = element('input', { id: 'GoalEdit', inputMode: 'decimal', autocomplete: 'off' });
    this.goalLevel = element('select', { id: 'GoalLevel' }, ...levels.map((level) => element('option', { value: level, textContent: level })));
    this.goalLevel.value = '亲密';
    this.goalResult = element('p', { id: 'GoalResult', className: 'answer' });
    this.goalResult.setAttribute('role', 'status');

    const costBox = element('fieldset', { id: 'CostsBox', className: 'costs' }, element('legend', { textContent: c.costs }));
    for (const kind of c.kinds) {
      const box = element('input', { id: kind.object, inputMode: 'numeric', autocomplete: 'off' });
      this.costs.push(box);
      costBox.append(...labelled(kind.object, kind.caption, box));
    }
    costBox.append(element('label', { className: 'by-cost' }, this.byCost, c.byCost));

    const table = element(
      'table',
      { id: 'PlanTable' },
      element('thead', {}, element('tr', {}, ...c.columns.map((caption) => element('th', { scope: 'col', textContent: caption })))),
      element('tbody'),
    );
    table.setAttribute('aria-label', c.tab);

    byId('AdvicePage').append(
      element(
        'div',
        { className: 'advice-steps' },
        element('p', { id: 'AdviceSummary' }),
        element('p', { id: 'AdviceNote', className: 'note', hidden: true }),
        // Scrolled by the keyboard too.
        element('div', { className: 'grid-scroll', tabIndex: 0 }, table),
      ),
      element(
        'div',
        { className: 'advice-side' },
        costBox,
        element(
          'fieldset',
          { className: 'budget' },
          element('legend', { textContent: c.budget }),
          ...labelled('BudgetEdit', c.budget, this.budget),
          element('p', { id: 'BudgetResult', className: 'answer' }),
        ),
        element(
          'fieldset',
          { className: 'goal' },
          element('legend', { textContent: c.goal }),
          ...labelled('GoalEdit', c.goal, this.goal),
          ...labelled('GoalLevel', c.goalLevel, this.goalLevel),
          element('button', { type: 'button', id: 'GoalButton', textContent: c.goalButton }),
          this.goalResult,
        ),
      ),
    );

    for (const box of this.costs)
      box.addEventListener('input', () => {
        this.refreshIfShown();
        host.saveSoon();
      });
    for (const control of [this.byCost, this.budget]) control.addEventListener('input', () => this.refreshIfShown());
    byId('GoalButton').addEventListener('click', () => this.seekGoal());
    this.goal.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && !event.ctrlKey && !event.metaKey) this.seekGoal();
    });
    new MutationObserver(() => this.refreshIfShown()).observe(this.panel, { attributeFilter: ['hidden'] });
  }

  // The cost texts by their session keys, those typed only.
  savedCosts(): Record<string, string> {
    const out: Record<string, string> = {};
    this.captions.kinds.forEach((kind, n) => this.costs[n].value !== '' && (out[kind.key] = this.costs[n].value));
    return out;
  }

  restoreCosts(saved: Record<string, string>): void {
    this.captions.kinds.forEach((kind, n) => (this.costs[n].value = saved[kind.key] ?? ''));
    this.refreshIfShown();
  }

  refreshIfShown(): void {
    if (!this.panel.hidden) this.refresh();
  }

  private refresh(): void {
    const list = this.core.steps(
      this.host.general(),
      this.costs.map((box) => box.value),
      this.budget.value,
      this.byCost.checked,
      this.host.separator(),
    );
    byId('AdviceSummary').textContent = list.before === '' ? '' : `当前总战斗力 ${list.before}`;
    const note = byId('AdviceNote');
    note.textContent = [list.whyEmpty, list.costNote].filter((text) => text !== '').join('\n');
    note.hidden = note.textContent === '';

    const table = byId<HTMLTableElement>('PlanTable');
    table.classList.toggle('no-costs', !list.costsSet);
    table.tBodies[0].replaceChildren(
      ...list.steps.map((cells) => element('tr', {}, ...cells.map((text) => element('td', { textContent: text })))),
    );
    const parts = list.plan.map((part) => part.what).join('、');
    byId('BudgetResult').textContent = [parts, list.planWords].filter((text) => text !== '').join('\n');
    // A goal shown is sought again over the texts as they now are.
    if (this.goalResult.textContent !== '') this.seekGoal();
  }

  private seekGoal(): void {
    this.goalResult.textContent = this.core.goal(this.host.general(), this.goal.value, this.goalLevel.value, this.host.separator());
  }
}
