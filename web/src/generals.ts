// The player's generals on the page, as on the desktop (src/generals/):
// the form shows the current one; the list, the comparison table and the
// session's format are the core's, in the module (session.ts). This file
// keeps them in the browser's storage (storage.ts) and puts up the third
// tab, 武将对比, with the desktop's buttons and table. Buttons act on the
// column selected, else on the current general.

import { download } from './csv';
import { OK, showDialog, showMessage } from './dialogs';
import { copyText } from './main';
import { Keeper, browserStorage } from './storage';
import { SessionCore, type GeneralsState, type SavedGeneral, type SavedSession } from './session';
import { ShareLinks } from './share';

// What the page does for the generals: read the form into a general and
// put one into it, tell the player, and run a box with nothing else running.
export interface GeneralsHost {
  capture(): SavedGeneral;
  show(general: SavedGeneral): void;
  tell(text: string, title?: string): Promise<void>;
  modal<T>(show: () => Promise<T>): Promise<T>;
  // Saves a moment later: a switch shows the general at once.
  saveSoon(): void;
  // The advice's costs, saved with the generals.
  costs(): Record<string, string>;
  restoreCosts(costs: Record<string, string>): void;
}

const REASONS = { damaged: '文件已损坏', newer: '文件来自更新的版本', 'too-large': '文件过大' } as const;

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

export class PageGenerals {
  private readonly keeper: Keeper;
  private designed!: SavedGeneral; // the form as designed: a new, empty general
  private nameInput = ''; // the input that holds a general's name
  private count = 1;
  private current = 0;
  private selected = 0; // the column the player chose
  private readonly table = byId<HTMLTableElement>('GeneralsTable');
  private readonly panel = byId('TabSheet3');
  readonly share: ShareLinks;

  constructor(
    private readonly core: SessionCore,
    private readonly host: GeneralsHost,
  ) {
    this.keeper = new Keeper(browserStorage(), (text) => void host.tell(text), (json) => core.readForForm(new TextEncoder().encode(json)));
    this.share = new ShareLinks(core, {
      modal: (show) => host.modal(show),
      tell: (text, title) => host.tell(text, title),
      add: (general) => this.changed(this.core.add(this.host.capture(), general)),
      fits: (general) => this.fits(general),
      refusal: (general) => this.core.growthRefusal(this.host.capture(), 1, general.circle.length),
    });
  }

  // Notes the form as designed, then restores the stored generals over it.
  start(): void {
    this.designed = this.host.capture();
    const started = this.core.start(this.designed);
    this.nameInput = started.nameInput;
    this.note(started.state);
    this.reload();
    this.setUpButtons();
    new MutationObserver(() => this.refreshIfShown()).observe(this.panel, { attributeFilter: ['hidden'] });
  }

  // The stored generals over the ones shown, when there are any.
  reload(): void {
    const saved = this.keeper.load((session) => session.generals.every((general) => this.fits(general)));
    if (saved !== null) {
      this.note(this.core.replace(saved));
      this.host.restoreCosts(saved.costs ?? {});
    }
  }

  save(): void {
    this.keeper.save(this.core.json(this.host.capture(), '', this.host.costs()));
  }

  // After the form went back to its initial state: that one general only.
  reset(): void {
    this.note(this.core.replace({ generals: [this.host.capture()], current: 0, folder: '' }));
  }

  // Whether a general fits the form: every input named once and nothing
  // else, a list's text one of its items, each record as many cells as the
  // grid has columns.
  private fits(general: SavedGeneral): boolean {
    const names = Object.keys(this.designed.inputs);
    if (Object.keys(general.inputs).length !== names.length) return false;
    for (const name of names) {
      const text = general.inputs[name];
      if (text === undefined) return false;
      const control = document.getElementById(name);
      if (control instanceof HTMLSelectElement && ![...control.options].some((option) => option.value === text))
        return false;
    }
    const cells = this.designed.circle[0]?.length;
    return general.circle.every((record) => record.length === cells);
  }

  // Takes the list's answer: the form shows another general when it says so.
  private note(state: GeneralsState): void {
    this.count = state.count;
    if (state.show !== undefined) this.host.show(state.show);
    if (state.current !== this.current || this.selected >= this.count) this.selected = state.current;
    this.current = state.current;
    this.refreshIfShown();
  }

  private changed(state: GeneralsState): void {
    this.note(state);
    this.host.saveSoon();
  }

  // An add's answer: a refusal, past the limits, is told and changed nothing.
  private async added(state: GeneralsState, title: string): Promise<void> {
    if (state.refusal !== undefined) await this.host.tell(state.refusal, title);
    else this.changed(state);
  }

  // Why the current general's circle cannot hold `records` records beside
  // the other generals' (front_core/generals.h); empty when it can.
  circleRefusal(records: number): string {
    return this.core.circleRefusal(records);
  }

  private rows(): string[][] {
    return this.core.table(this.host.capture());
  }

  private refreshIfShown(): void {
    if (!this.panel.hidden) this.refresh();
  }

  private refresh(): void {
    const rows = this.rows();
    const head = document.createElement('tr');
    const corner = document.createElement('th');
    corner.scope = 'col';
    corner.innerHTML = '<span class="visually-hidden">项目</span>';
    head.append(corner);
    for (let g = 0; g < this.count; ++g) {
      const th = document.createElement('th');
      th.scope = 'col';
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'column';
      button.dataset.general = String(g);
      button.textContent = `武将 ${g + 1}${g === this.current ? '（当前）' : ''}`;
      button.setAttribute('aria-pressed', String(g === this.selected));
      th.append(button);
      head.append(th);
    }
    const body = rows.map(([caption, ...texts]) => {
      const tr = document.createElement('tr');
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = caption;
      tr.append(th);
      texts.forEach((text, g) => {
        const td = document.createElement('td');
        td.textContent = text;
        td.dataset.general = String(g);
        if (g === this.selected) td.className = 'selected';
        tr.append(td);
      });
      return tr;
    });
    this.table.tHead!.replaceChildren(head);
    this.table.tBodies[0].replaceChildren(...body);
    byId<HTMLButtonElement>('RemoveGeneral').disabled = this.count < 2;
  }

  // Marks the chosen column; the table stays as it is (a double click
  // lands on the cells its first click chose).
  private select(general: number): void {
    this.selected = general;
    for (const cell of this.table.querySelectorAll<HTMLElement>('[data-general]')) {
      const chosen = cell.dataset.general === String(general);
      if (cell instanceof HTMLButtonElement) cell.setAttribute('aria-pressed', String(chosen));
      else cell.classList.toggle('selected', chosen);
    }
  }

  private setUpButtons(): void {
    const on = (id: string, action: () => unknown) => byId(id).addEventListener('click', () => void action());
    on('AddGeneral', () => this.added(this.core.add(this.host.capture(), this.designed), '新建武将'));
    on('CopyGeneral', () => {
      const shown = this.host.capture();
      return this.added(this.core.add(shown, shown), '复制当前武将');
    });
    on('SwitchGeneral', () => this.switchTo(this.selected));
    on('RenameGeneral', () => this.rename());
    on('RemoveGeneral', () => this.remove());
    on('CopyGeneralsTable', () => copyText(this.core.delimited(this.rows(), '\t'), document.getElementById('CopyGeneralsTableNote')!));
    on('ExportGeneralsTable', () => download(this.core.delimited(this.rows(), ','), '武将对比.csv', 'text/csv'));
    on('ShareGeneral', () => this.share.show(this.selected === this.current ? this.host.capture() : this.core.general(this.selected)));
    on('OpenShareLink', () => this.share.askAndOpen());
    on('ExportSession', () => download(this.core.json(this.host.capture(), '', this.host.costs()), '战斗力存档.json', 'application/json'));
    const input = byId<HTMLInputElement>('SessionFile');
    on('ImportSession', () => {
      input.value = '';
      input.click();
    });
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      if (file !== undefined) void this.importFile(file);
    });
    // A click on a column chooses it; a double click switches to it.
    this.table.addEventListener('click', (event) => {
      const general = (event.target as HTMLElement).closest<HTMLElement>('[data-general]')?.dataset.general;
      if (general !== undefined) this.select(Number(general));
    });
    this.table.addEventListener('dblclick', (event) => {
      const general = (event.target as HTMLElement).closest<HTMLElement>('[data-general]')?.dataset.general;
      if (general !== undefined) this.switchTo(Number(general));
    });
  }

  switchTo(index: number): void {
    if (index === this.current) return;
    this.changed(this.core.switchTo(this.host.capture(), index));
  }

  // The name of the general in the form, as the player typed it.
  currentName(): string {
    return byId<HTMLInputElement>(this.nameInput).value;
  }

  private name(index: number): string {
    const general = index === this.current ? this.host.capture() : this.core.general(index);
    return general.inputs[this.nameInput] ?? '';
  }

  private async rename(): Promise<void> {
    const index = this.selected;
    const dialog = byId<HTMLDialogElement>('RenameDialog');
    const text = byId<HTMLInputElement>('RenameText');
    byId('RenameLabel').textContent = `${document.querySelector(`label[for="${this.nameInput}"]`)?.textContent ?? ''}：`;
    text.value = this.name(index);
    const answer = await this.host.modal(() => showDialog(dialog, () => text.select()));
    if (answer !== 'ok') return;
    if (index === this.current) byId<HTMLInputElement>(this.nameInput).value = text.value;
    this.changed(this.core.rename(index, text.value));
  }

  private async remove(): Promise<void> {
    if (this.count < 2) return;
    const index = this.selected;
    const answer = await this.host.modal(() =>
      showMessage('删除武将', `删除武将“${this.name(index)}”？它的输入和朋友圈将一并删除。`, 'question', [
        { text: '删除', value: 'remove' },
        { text: '取消', value: 'cancel' },
      ]),
    );
    if (answer === 'remove') this.changed(this.core.remove(this.host.capture(), index));
  }

  // Appends a session file's generals after the ones there; a file that
  // cannot be used is refused with the reason.
  async importFile(file: Blob & { name: string }): Promise<void> {
    let reason: string | undefined;
    let session: SavedSession | undefined;
    let changes = '';
    try {
      // Past the limit the module refuses it: no need to read further.
      const read = this.core.readForForm(new Uint8Array(await file.slice(0, this.core.maxBytes() + 1).arrayBuffer()));
      if (read.status !== 'ok') reason = REASONS[read.status];
      else if (!read.session.generals.every((general) => this.fits(general))) reason = REASONS.damaged;
      else {
        session = read.session;
        changes = read.changes ?? '';
      }
    } catch {
      reason = '文件无法读取';
    }
    if (session !== undefined) {
      const state = this.core.append(this.host.capture(), session);
      if (state.refusal !== undefined) reason = `导入后${state.refusal.replace(/。$/, '')}`;
      else {
        this.changed(state);
        if (changes !== '') await this.host.modal(() => showMessage('导入存档', changes, 'warning', OK));
        return;
      }
    }
    await this.host.modal(() => showMessage('导入存档', `无法导入存档“${file.name}”：${reason}。`, 'warning', OK));
  }
}

