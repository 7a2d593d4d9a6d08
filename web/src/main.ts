// The page: the desktop program's pages as tabs. It gathers the texts the
// player typed, hands them to the core (rules.ts, the WebAssembly module)
// and shows what they return; an error the rules report goes to a modal
// box, after the results it reached, then the page points at the text to
// correct, and goes on. Which inputs and results the form has, their order
// and their initial texts are the core's form description: the page finds
// its elements by the objects it names.

import { OK, showMessage } from './dialogs';
import { FriendGrid, LEVEL, NAME, POWER } from './grid';
import { decimalSeparator } from './locale';
import { markInput, showNotes, unmark } from './marks';
import { showStale } from './stale';
import { Rules, type FormInput, type FormOutput, type RulesFactory } from './rules';
import { PageGenerals } from './generals';
import { OneTab } from './onetab';
import { AdviceCore } from './advice';
import { PageAdvice } from './advicepage';
import { SessionCore, type SavedGeneral, type SessionModule } from './session';
import { setUpCsv } from './csv';
import { keepOffline } from './offline';
import { askForNumberKeyboard, keepTotalsInView } from './thumb';

declare const createRulesModule: RulesFactory;

const TITLE = 'Project1';

// A calculation stopped by an error: its message, and how to point at the
// text that stopped it, once the box is answered.
interface Stopped {
  error: string;
  point?: () => void;
}

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;
const box = (id: string) => byId<HTMLInputElement | HTMLSelectElement>(id);

class Page {
  readonly grid: FriendGrid;
  readonly generals: PageGenerals;
  readonly advice: PageAdvice;
  private busy = false; // a box is open: nothing else runs, as under the desktop's modal box
  editing = true; // this tab edits and saves (onetab.ts)
  // The form's description: every input (each one kept), the results in
  // the order a calculation writes them.
  readonly inputs: FormInput[];
  readonly outputs: FormOutput[];

  constructor(readonly rules: Rules) {
    this.inputs = rules.formInputs();
    this.outputs = rules.formOutputs();
    this.grid = new FriendGrid(
      byId<HTMLTableElement>('cxGrid1TableView1').tBodies[0],
      rules.bondLevels(),
      rules.bondCells(),
      () => this.saveSoon(),
    );
    this.advice = new PageAdvice(
      new AdviceCore(rules),
      {
        general: () => ({ inputs: this.inputs.map((input) => box(input.object).value), circle: this.grid.records }),
        separator: decimalSeparator,
        saveSoon: () => this.saveSoon(),
      },
      rules.bondLevels(),
    );
    this.generals = new PageGenerals(new SessionCore(rules.module as SessionModule), this);
  }

  // The advice's costs, kept with the session.
  costs(): Record<string, string> {
    return this.advice.savedCosts();
  }
  restoreCosts(costs: Record<string, string>): void {
    this.advice.restoreCosts(costs);
  }

  start(): void {
    this.grid.fill();
    this.generals.start();

    byId('Button2').addEventListener('click', () => this.run(() => this.cal()));
    byId('Button1').addEventListener('click', () => this.run(() => this.calfriends()));
    byId('InsertRecord').addEventListener('click', () => this.grid.insert());
    byId('DeleteRecord').addEventListener('click', () => void this.deleteRecord());
    byId('ResetButton').addEventListener('click', () => void this.askReset());
    byId('CopyResults').addEventListener('click', () => void copyText(this.allResults(), byId('CopyResultsNote')));
    byId('Panel1').addEventListener('input', () => this.saveSoon());
    byId('Panel1').addEventListener('change', () => this.saveSoon());
    this.setUpCalculationKeys();
    window.addEventListener('pagehide', () => this.save());
    document.addEventListener('visibilitychange', () => document.visibilityState === 'hidden' && this.save());
    this.setUpTabs();
    askForNumberKeyboard(this.inputs);
    // A box the player types in (an input, a name, a cost) takes what the
    // desktop's take.
    const typed = [...this.inputs.map((input) => byId<HTMLInputElement>(input.object)), byId<HTMLInputElement>('RenameText')];
    typed.push(...document.querySelectorAll<HTMLInputElement>('#CostsBox input'));
    for (const box of typed) if (box instanceof HTMLInputElement) box.maxLength = this.rules.circleLimits().inputChars;
    keepTotalsInView();
    setUpCsv(this);
    this.grid.connect(this);
    void this.generals.share.openFromAddress();
    window.addEventListener('hashchange', () => void this.generals.share.openFromAddress());
  }

  holdsShareLink(text: string): boolean {
    return this.generals.share.holds(text);
  }

  // A friend's share link as a bond's cells, tab-separated as pasted.
  friendCard(text: string): Promise<string | null> {
    return this.generals.share.card(text, decimalSeparator(), this.rules.bondLevels());
  }

  // Runs a calculation and shows its error, if any; once the box is
  // answered, the text that stopped it is pointed at.
  run(calculation: () => Stopped | undefined): void {
    if (this.busy) return;
    const stopped = calculation();
    this.advice.refreshIfShown();
    // Kept a moment later, so that the click shows its results at once.
    this.saveSoon();
    if (stopped !== undefined) void this.showError(stopped.error).then(() => stopped.point?.());
  }

  // The personal run takes no friend value that is out of date: it stops at
  // the first such record, with the circle's error, and points at it there.
  private cal(): Stopped | undefined {
    const result = this.rules.calculatePersonalOverCircle(
      this.inputs.map((input) => box(input.object).value),
      this.grid.records,
      decimalSeparator(),
    );
    showNotes(result.notes.map(({ object, tip }) => ({ control: byId<HTMLInputElement>(object), tip })));
    // The results it did not reach keep their texts, drawn as out of date.
    this.outputs.forEach((output, n) => {
      const element = byId(output.object);
      if (n < result.texts.length) element.textContent = result.texts[n];
      showStale(element, n >= result.texts.length && result.error !== undefined);
    });
    if (result.error === undefined) return undefined;
    const { mark } = result;
    let point: (() => void) | undefined;
    if (mark?.object !== undefined) point = () => markInput(byId<HTMLInputElement>(mark.object!), mark.tip);
    else if (mark?.record !== undefined)
      point = () => {
        this.showTab(byId('TabSheet2'));
        this.grid.markPower(mark.record!, mark.tip);
      };
    return { error: result.error, point };
  }

  calfriends(): Stopped | undefined {
    const records = this.grid.records.map((r) => ({ name: r[NAME], power: r[POWER], level: r[LEVEL] }));
    const result = this.rules.calculateFriendCircle(records, decimalSeparator());
    this.grid.setValues(result.values, result.error !== undefined);
    if (result.error === undefined) return undefined;
    const mark = result.mark;
    return {
      error: result.error,
      point: mark && (() => this.grid.markPower(mark.record, mark.tip)),
    };
  }

  async showError(message: string): Promise<void> {
    await this.modal(() => showMessage(TITLE, this.rules.errorBoxText(message), 'error', OK));
  }

  // F9 and Ctrl+Enter press the Calculation of the page on view, from any
  // box or grid cell; Enter alone keeps its usual meaning.
  private setUpCalculationKeys(): void {
    document.addEventListener('keydown', (event) => {
      if (this.busy || !(event.key === 'F9' || (event.key === 'Enter' && (event.ctrlKey || event.metaKey)))) return;
      const panel = document.querySelector<HTMLElement>('[role=tabpanel]:not([hidden])');
      const button = panel?.querySelector<HTMLButtonElement>('button.calculate');
      if (!button) return;
      event.preventDefault();
      button.click();
    });
  }

  async tell(text: string, title = TITLE): Promise<void> {
    await this.modal(() => showMessage(title, text, 'warning', OK));
  }

  async modal<T>(show: () => Promise<T>): Promise<T> {
    this.busy = true;
    try {
      return await show();
    } finally {
      this.busy = false;
    }
  }

  private async deleteRecord(): Promise<void> {
    if (this.grid.records.length === 0) return;
    const answer = await this.modal(() =>
      showMessage('确认', '删除这条记录吗？', 'question', [
        { text: '是(Y)', value: 'yes' },
        { text: '否(N)', value: 'no' },
      ]),
    );
    if (answer !== 'yes') return;
    this.grid.remove();
    this.save();
  }

  private async askReset(): Promise<void> {
    const answer = await this.modal(() =>
      showMessage(TITLE, '清除所有输入和朋友圈，回到初始状态？', 'question', [
        { text: '重新开始', value: 'reset' },
        { text: '取消', value: 'cancel' },
      ]),
    );
    if (answer !== 'reset') return;
    unmark();
    showNotes([]);
    for (const input of this.inputs) box(input.object).value = input.initial;
    for (const output of this.outputs) {
      byId(output.object).textContent = output.initial;
      showStale(byId(output.object), false);
    }
    this.grid.fill();
    this.generals.reset();
    this.save();
  }

  // The general's name and each result, as the desktop copies them.
  private allResults(): string {
    return this.rules.allResultsText(
      this.generals.currentName(),
      this.outputs.map(({ object }) => ({
        text: byId(object).textContent ?? '',
        stale: byId(object).classList.contains('stale'),
      })),
    );
  }

  // Puts a general into the form; results it lacks keep their texts.
  show(saved: SavedGeneral): void {
    for (const { object: id } of this.inputs) {
      const text = saved.inputs[id];
      if (text === undefined) continue;
      const control = box(id);
      // A list box shows only its items: another text leaves it as it is.
      if (control instanceof HTMLSelectElement && ![...control.options].some((o) => o.value === text)) continue;
      control.value = text;
    }
    this.grid.setRecords(saved.circle);
    // Another general's results: as they were kept, none marked out of date.
    for (const { object: id } of this.outputs) {
      if (saved.results[id] !== undefined) byId(id).textContent = saved.results[id];
      showStale(byId(id), false);
    }
  }

  capture(): SavedGeneral {
    const inputs: Record<string, string> = {};
    for (const { object: id } of this.inputs) inputs[id] = box(id).value;
    const results: Record<string, string> = {};
    for (const { object: id } of this.outputs) results[id] = byId(id).textContent ?? '';
    return { inputs, circle: this.grid.records, results };
  }

  private saveTimer: number | undefined;

  saveSoon(): void {
    window.clearTimeout(this.saveTimer);
    this.saveTimer = window.setTimeout(() => this.save(), 300);
  }

  save(): void {
    window.clearTimeout(this.saveTimer);
    if (this.editing) this.generals.save();
  }

  // Shows a page, as the program does when it points at a text there: no
  // calculation, unlike the player's switch.
  private showTab(panel: HTMLElement): void {
    for (const tab of document.querySelectorAll<HTMLButtonElement>('#PageControl1 [role=tab]')) {
      const shown = tab.getAttribute('aria-controls') === panel.id;
      tab.setAttribute('aria-selected', String(shown));
      tab.tabIndex = shown ? 0 : -1;
      byId(tab.getAttribute('aria-controls')!).hidden = !shown;
    }
  }

  // The page switch runs the circle's calculation with the new page already
  // on view, after every switch in either direction.
  private setUpTabs(): void {
    const tabs = [...document.querySelectorAll<HTMLButtonElement>('#PageControl1 [role=tab]')];
    const select = (index: number) => {
      if (this.busy || tabs[index].getAttribute('aria-selected') === 'true') return;
      this.showTab(byId(tabs[index].getAttribute('aria-controls')!));
      tabs[index].focus();
      this.run(() => this.calfriends());
    };
    tabs.forEach((tab, n) => {
      tab.addEventListener('click', () => select(n));
      tab.addEventListener('keydown', (event) => {
        if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
          event.preventDefault();
          select((n + (event.key === 'ArrowLeft' ? tabs.length - 1 : 1)) % tabs.length);
        }
      });
    });
  }
}

// Puts a text on the clipboard; `note` (a status beside the button pressed)
// says so for a moment.
export async function copyText(text: string, note?: HTMLElement): Promise<void> {
  await writeText(text);
  if (note === undefined) return;
  note.textContent = COPIED;
  window.clearTimeout(Number(note.dataset.timer));
  note.dataset.timer = String(window.setTimeout(() => (note.textContent = ''), COPIED_FOR));
}

const COPIED = '已复制';
const COPIED_FOR = 2000; // ms

async function writeText(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Where the clipboard interface is refused (a page opened from a file
    // in some browsers), the older command still copies a selection.
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('aria-hidden', 'true');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
}

async function main(): Promise<void> {
  const page = new Page(await Rules.load(createRulesModule));
  const oneTab = new OneTab(byId('Form1'), {
    gained: () => {
      page.generals.reload();
      page.editing = true;
    },
    losing: () => {
      page.save();
      page.editing = false;
    },
  });
  page.editing = await oneTab.start();
  page.start();
  document.getElementById('Form1')!.setAttribute('aria-busy', 'false');
  performance.mark('cpc-ready');
  keepOffline();
}

void main();

export type { Page };
