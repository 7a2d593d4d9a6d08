// The friend grid: the records of the circle, each its four cells as texts
// (bond name, the other party's power, level, value), and the table that
// shows them. The records here are the only store of the circle, as the
// desktop's data controller is. The cells' captions, a fresh record and how
// many the circle starts with are the core's (rules.ts bondCells()).
//
// As on the desktop (src/grid/GridView.h):
// - Every change the player makes is one step to undo (Ctrl+Z, 撤销) and
//   redo (Ctrl+Y or Ctrl+Shift+Z, 重做): a cell's edit, an insert, a delete,
//   a paste, a cut, a clear, an import. Changes the program makes (values, a
//   restored or reset circle) are none, and a restored or reset circle
//   starts afresh. After an undo or a redo the circle is calculated.
// - A block of cells is selected with Shift and the arrows, by dragging with
//   the mouse, or by a Shift+click. Shift+Left and Shift+Right leave a text
//   cell's own text once the caret is at its start or end (or the text is
//   all selected). Ctrl+C copies the block as tab-separated text, Ctrl+X
//   cuts it, Delete empties every cell of it that can be typed in. Ctrl+V
//   pastes a spreadsheet's block at its top left cell, by the shared rules
//   (front_core/pasted_block.h, in the module), growing the grid when it
//   reaches past the last record; one value fills the whole selection; the
//   circle is calculated right after.
// - In one text cell the keys edit its text as usual, except that a pasted
//   text holding a tab or a line break is a block, and a share link a
//   friend's bond (the page asks for its level).

import { History } from './history';
import type { Page } from './main';
import type { BondCells } from './rules';

export const NAME = 0;
export const POWER = 1;
export const LEVEL = 2;
export const VALUE = 3;

type Records = string[][];

interface Cell {
  row: number;
  column: number;
}

interface Block {
  top: number;
  left: number;
  bottom: number;
  right: number;
}

const copyOf = (records: Records): Records => records.map((record) => [...record]);

// Whether the player's cells are the same; values are the calculation's.
const sameEntries = (a: Records, b: Records) =>
  a.length === b.length &&
  a.every((record, n) => record[NAME] === b[n][NAME] && record[POWER] === b[n][POWER] && record[LEVEL] === b[n][LEVEL]);

const ARROWS: Record<string, [number, number]> = {
  ArrowUp: [-1, 0],
  ArrowDown: [1, 0],
  ArrowLeft: [0, -1],
  ArrowRight: [0, 1],
};

export class FriendGrid {
  records: Records = [];
  // The record the insert and delete buttons act on: the one last focused.
  current = 0;
  // The block: the cell it was started from (the focused one) and its far corner.
  private anchor: Cell = { row: 0, column: 0 };
  private corner: Cell = { row: 0, column: 0 };
  private marked: HTMLElement[] = [];
  private readonly history = new History<Records>();
  // The records as the last step left them; what differs is an edit under way.
  private committed: Records = [];
  private page: Page | undefined;
  private rendering = false;
  private undoButton: HTMLButtonElement | undefined;
  private redoButton: HTMLButtonElement | undefined;

  constructor(
    private readonly body: HTMLTableSectionElement,
    private readonly levels: string[],
    private readonly cells: BondCells,
    private readonly onEdit: () => void,
  ) {
    body.addEventListener('input', (event) => this.edited(event));
    body.addEventListener('change', (event) => this.edited(event));
    body.addEventListener('focusin', (event) => {
      const cell = this.cellOf(event.target);
      if (cell === null) return;
      this.setCurrent(cell.row);
      this.anchor = cell;
      this.corner = cell;
      this.showBlock();
    });
    body.addEventListener('keydown', (event) => this.keyDown(event));
    body.addEventListener('paste', (event) => {
      const text = event.clipboardData?.getData('text/plain') ?? '';
      if (!this.isBlock() && !/[\t\r\n]/.test(text) && !this.page?.holdsShareLink(text)) return;
      event.preventDefault();
      this.paste(text);
    });
    body.addEventListener('pointerdown', (event) => this.pointerDown(event));
  }

  // The page's calculation and boxes, and the undo and redo buttons.
  connect(page: Page): void {
    this.page = page;
    this.undoButton = document.getElementById('UndoRecords') as HTMLButtonElement;
    this.redoButton = document.getElementById('RedoRecords') as HTMLButtonElement;
    this.undoButton.addEventListener('click', () => this.undo());
    this.redoButton.addEventListener('click', () => this.redo());
    // The keys go on working on the grid's buttons, after a press of 撤销.
    this.undoButton.parentElement!.addEventListener('keydown', (event) => {
      const command = this.historyKey(event);
      if (command === undefined) return;
      event.preventDefault();
      command();
    });
    this.updateButtons();
  }

  // As the desktop's window does when it first shows: every record a fresh one.
  fill(): void {
    this.setRecords(Array.from({ length: this.cells.initialCount }, () => this.freshRecord()));
  }

  // The program's records (a restored or reset circle): nothing to undo.
  setRecords(records: Records): void {
    this.records = copyOf(records);
    this.committed = copyOf(records);
    this.history.clear();
    this.current = Math.min(this.current, Math.max(0, this.records.length - 1));
    this.render();
    this.updateButtons();
  }

  // Whether a record holds anything the player fills in.
  holdsRecords(): boolean {
    return this.records.some((record) => record[NAME] !== '' || record[POWER] !== '' || record[LEVEL] !== '');
  }

  // An import's records: one step to undo.
  importRecords(records: Records): void {
    this.change(() => (this.records = copyOf(records)));
    this.current = Math.min(this.current, Math.max(0, this.records.length - 1));
    this.render();
  }

  setValue(record: number, text: string): void {
    this.records[record][VALUE] = text;
    this.body.rows[record].cells[1 + VALUE].textContent = text;
  }

  // A fresh record before the current one, which it then becomes.
  insert(): void {
    const at = Math.min(this.current, this.records.length);
    this.change(() => this.records.splice(at, 0, this.freshRecord()));
    this.render();
    this.focus({ row: at, column: NAME });
  }

  remove(): void {
    if (this.records.length === 0) return;
    this.change(() => this.records.splice(this.current, 1));
    this.render();
    if (this.records.length > 0) this.focus({ row: Math.min(this.current, this.records.length - 1), column: NAME });
  }

  private freshRecord(): string[] {
    return [...this.cells.fresh];
  }

  // A record's power box, scrolled into view and current: the cell an error
  // points at.
  powerInput(record: number): HTMLInputElement {
    this.setCurrent(record);
    const input = this.body.rows[record].querySelector<HTMLInputElement>(`input[data-column="${POWER}"]`)!;
    input.scrollIntoView({ block: 'center', inline: 'nearest' });
    return input;
  }

  undo(): void {
    this.commitEdit();
    const records = this.history.undo();
    if (records !== undefined) this.restore(records);
  }

  redo(): void {
    this.commitEdit();
    const records = this.history.redo();
    if (records !== undefined) this.restore(records);
  }

  // Makes an edit under way one step of its own.
  private commitEdit(): void {
    if (sameEntries(this.records, this.committed)) return;
    this.history.push(this.committed, copyOf(this.records));
    this.committed = copyOf(this.records);
    this.updateButtons();
  }

  // Runs a change of the records and makes it one step to undo.
  private change(make: () => void): void {
    this.commitEdit();
    make();
    this.commitEdit();
    this.onEdit();
  }

  private restore(records: Records): void {
    const hadFocus = this.body.contains(document.activeElement);
    const column = this.anchor.column;
    const shown = this.records;
    this.records = copyOf(records);
    this.committed = copyOf(records);
    this.render();
    this.updateButtons();
    // The focus goes to the first record that changed, to show what came back.
    let row = 0;
    while (row < this.records.length - 1 && row < shown.length && sameEntries([this.records[row]], [shown[row]])) ++row;
    if (this.records.length > 0) {
      if (hadFocus) this.focus({ row, column });
      else {
        this.setCurrent(row);
        this.body.rows[row].scrollIntoView({ block: 'nearest' });
      }
    }
    this.onEdit();
    this.page?.run(() => this.page!.calfriends());
  }

  private updateButtons(): void {
    if (this.undoButton === undefined || this.redoButton === undefined) return;
    const editing = !sameEntries(this.records, this.committed);
    this.undoButton.disabled = !this.history.canUndo && !editing;
    this.redoButton.disabled = !this.history.canRedo || editing;
  }

  private block(): Block {
    return {
      top: Math.min(this.anchor.row, this.corner.row),
      bottom: Math.max(this.anchor.row, this.corner.row),
      left: Math.min(this.anchor.column, this.corner.column),
      right: Math.max(this.anchor.column, this.corner.column),
    };
  }

  private isBlock(): boolean {
    return this.anchor.row !== this.corner.row || this.anchor.column !== this.corner.column;
  }

  private showBlock(): void {
    for (const cell of this.marked) cell.classList.remove('in-block');
    this.marked = [];
    if (!this.isBlock()) return;
    const { top, left, bottom, right } = this.block();
    for (let row = top; row <= bottom; ++row)
      for (let column = left; column <= right; ++column) {
        const cell = this.body.rows[row].cells[1 + column];
        cell.classList.add('in-block');
        this.marked.push(cell);
      }
  }

  private cellOf(target: EventTarget | null): Cell | null {
    const cell = target instanceof Element ? target.closest('td') : null;
    const row = cell?.parentElement;
    if (cell === null || !(row instanceof HTMLTableRowElement) || row.parentElement !== this.body) return null;
    return { row: row.sectionRowIndex, column: cell.cellIndex - 1 };
  }

  private control(cell: Cell): HTMLElement {
    const td = this.body.rows[cell.row].cells[1 + cell.column];
    return td.querySelector<HTMLElement>('input, select') ?? td;
  }

  private focus(cell: Cell): void {
    this.setCurrent(cell.row);
    this.control(cell).focus();
  }

  private setCurrent(record: number): void {
    this.body.rows[this.current]?.classList.remove('current');
    this.current = record;
    this.body.rows[record]?.classList.add('current');
  }

  private edited(event: Event): void {
    if (this.rendering) return;
    const control = event.target as HTMLInputElement | HTMLSelectElement;
    const row = control.closest('tr');
    const column = Number(control.dataset.column);
    if (row === null || Number.isNaN(column)) return;
    this.records[row.sectionRowIndex][column] = control.value;
    // A cell's edit is one step once it is left (or picked, in a list).
    if (event.type === 'change') this.commitEdit();
    else this.updateButtons();
    this.onEdit();
  }

  private keyDown(event: KeyboardEvent): void {
    const target = event.target as HTMLElement;
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const handled = (command: () => void) => {
      event.preventDefault();
      command();
    };
    if ((event.ctrlKey || event.metaKey) && !event.altKey) {
      // One cell's text keeps the text keys, but not undo: an edit under
      // way is undone whole, as on the desktop.
      const block = this.isBlock() || !(target instanceof HTMLInputElement);
      const history = this.historyKey(event);
      if (history !== undefined) handled(history);
      else if (key === 'c' && block) handled(() => void this.copy());
      else if (key === 'x' && block) handled(() => this.cut());
      else if (key === 'v' && !(target instanceof HTMLInputElement))
        handled(() => void navigator.clipboard.readText().then((text) => this.paste(text), () => undefined));
      return;
    }
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const arrow = ARROWS[event.key];
    if (event.shiftKey && arrow !== undefined && this.leavesText(target, event.key))
      return handled(() => this.extend(arrow[0], arrow[1]));
    if (event.key === 'Delete' && !event.shiftKey && (this.isBlock() || !(target instanceof HTMLInputElement)))
      return handled(() => this.clear());
    if (!['Shift', 'Control', 'Alt', 'Meta'].includes(event.key) && this.isBlock()) {
      this.corner = this.anchor;
      this.showBlock();
    }
  }

  // Undo for Ctrl+Z, redo for Ctrl+Y and Ctrl+Shift+Z.
  private historyKey(event: KeyboardEvent): (() => void) | undefined {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return undefined;
    const key = event.key.toLowerCase();
    if (key === 'z' && !event.shiftKey) return () => this.undo();
    if ((key === 'y' && !event.shiftKey) || (key === 'z' && event.shiftKey)) return () => this.redo();
    return undefined;
  }

  // Whether Shift and an arrow move the block rather than the caret.
  private leavesText(target: HTMLElement, key: string): boolean {
    if (key === 'ArrowUp' || key === 'ArrowDown' || this.isBlock()) return true;
    if (!(target instanceof HTMLInputElement)) return true;
    const { selectionStart: start, selectionEnd: end, value } = target;
    if (start === 0 && end === value.length) return true;
    return key === 'ArrowLeft' ? end === 0 : start === value.length;
  }

  private extend(rows: number, columns: number): void {
    this.corner = {
      row: Math.max(0, Math.min(this.records.length - 1, this.corner.row + rows)),
      column: Math.max(0, Math.min(VALUE, this.corner.column + columns)),
    };
    this.showBlock();
    const cell = this.body.rows[this.corner.row]?.cells[1 + this.corner.column];
    cell?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }

  private pointerDown(event: PointerEvent): void {
    const from = this.cellOf(event.target);
    if (event.button !== 0 || from === null) return;
    // A finger moving on the grid scrolls it.
    if (event.pointerType !== 'mouse' && !event.shiftKey) return;
    if (event.shiftKey && this.body.contains(document.activeElement)) {
      // The focus stays where the block started.
      event.preventDefault();
      this.corner = from;
      this.showBlock();
      return;
    }
    const move = (moved: PointerEvent) => {
      const over = this.cellOf(document.elementFromPoint(moved.clientX, moved.clientY));
      if (over === null || (over.row === this.corner.row && over.column === this.corner.column)) return;
      this.anchor = from;
      this.corner = over;
      this.showBlock();
      // The drag selects cells, not the text of the cell it started in.
      window.getSelection()?.removeAllRanges();
    };
    const stop = () => {
      document.removeEventListener('pointermove', move);
      document.removeEventListener('pointerup', stop);
      document.removeEventListener('pointercancel', stop);
    };
    document.addEventListener('pointermove', move);
    document.addEventListener('pointerup', stop);
    document.addEventListener('pointercancel', stop);
  }

  private blockCells(): string[][] {
    const { top, left, bottom, right } = this.block();
    return this.records.slice(top, bottom + 1).map((record) => record.slice(left, right + 1));
  }

  private async copy(): Promise<void> {
    if (this.page === undefined) return;
    this.commitEdit();
    await writeClipboard(this.page.rules.copiedBlock(this.blockCells()));
  }

  private cut(): void {
    void this.copy();
    this.clear();
  }

  // Empties every cell of the block the player can type in.
  private clear(): void {
    const { top, left, bottom, right } = this.block();
    this.change(() => {
      for (let row = top; row <= bottom; ++row)
        for (let column = left; column <= Math.min(right, LEVEL); ++column) this.records[row][column] = '';
    });
    this.showCells(top, bottom);
  }

  private paste(text: string): void {
    const page = this.page;
    if (page === undefined) return;
    this.commitEdit();
    // A friend's share link becomes a bond on the record at the block's top.
    if (page.holdsShareLink(text)) {
      void page.friendCard(text).then((bond) => bond !== null && this.pasteBlock(bond, true));
      return;
    }
    this.pasteBlock(text, false);
  }

  // At the block, or at the start of its top record.
  private pasteBlock(text: string, atRecordStart: boolean): void {
    const page = this.page;
    if (page === undefined) return;
    const { top, bottom, right, ...block } = this.block();
    const left = atRecordStart ? 0 : block.left;
    const pasted = atRecordStart
      ? page.rules.pastedBlock(text, 0, 1, 1)
      : page.rules.pastedBlock(text, left, bottom - top + 1, right - left + 1);
    if (pasted.refusal !== undefined) {
      void page.tell(pasted.refusal, '粘贴');
      return;
    }
    if (pasted.cells.length === 0) return;
    this.change(() => {
      while (this.records.length < top + pasted.cells.length) this.records.push(this.freshRecord());
      pasted.cells.forEach((cells, line) =>
        cells.forEach((text, n) => {
          if (text !== null) this.records[top + line][left + n] = text;
        }),
      );
    });
    this.render();
    // The pasted block stays selected, as in a spreadsheet.
    this.focus({ row: top, column: left });
    this.corner = { row: top + pasted.cells.length - 1, column: left + pasted.cells[0].length - 1 };
    this.showBlock();
    page.run(() => page.calfriends());
  }

  // Shows the cells of records top..bottom again after they changed in
  // place, keeping the focus and the block.
  private showCells(top: number, bottom: number): void {
    for (let row = top; row <= bottom; ++row)
      for (const control of this.body.rows[row].querySelectorAll<HTMLInputElement | HTMLSelectElement>('input, select'))
        control.value = this.records[row][Number(control.dataset.column)];
  }

  private render(): void {
    const rows = this.records.map((record, index) => this.row(record, index + 1));
    // A focused cell taken away reports its edit as it goes; every command
    // has taken that edit already.
    this.rendering = true;
    try {
      this.body.replaceChildren(...rows);
    } finally {
      this.rendering = false;
    }
    this.marked = [];
    // The block starts again from a cell that is still there.
    const row = Math.max(0, Math.min(this.anchor.row, this.records.length - 1));
    this.anchor = { row, column: this.anchor.column };
    this.corner = this.anchor;
    this.body.rows[this.current]?.classList.add('current');
  }

  private row(record: string[], number: number): HTMLTableRowElement {
    const row = document.createElement('tr');
    const header = document.createElement('th');
    header.scope = 'row';
    header.textContent = String(number);
    row.append(header);
    const label = (column: number) => `${this.cells.captions[column]} 第${number}条`;
    row.append(this.textCell(record[NAME], NAME, 'name', label(NAME)));
    row.append(this.textCell(record[POWER], POWER, 'power', label(POWER)));

    const levelCell = document.createElement('td');
    levelCell.className = 'level';
    const select = document.createElement('select');
    select.dataset.column = String(LEVEL);
    select.setAttribute('aria-label', label(LEVEL));
    // A level from elsewhere that is none of the six still shows, so that
    // nothing stored is lost by showing it.
    const items = ['', ...this.levels];
    if (!items.includes(record[LEVEL])) items.push(record[LEVEL]);
    for (const item of items) select.add(new Option(item, item, false, item === record[LEVEL]));
    levelCell.append(select);
    row.append(levelCell);

    const valueCell = document.createElement('td');
    valueCell.className = 'value';
    // Focusable by a click, so that a block can start there too.
    valueCell.tabIndex = -1;
    valueCell.textContent = record[VALUE];
    row.append(valueCell);
    return row;
  }

  private textCell(text: string, column: number, kind: string, label: string): HTMLTableCellElement {
    const cell = document.createElement('td');
    cell.className = kind;
    const input = document.createElement('input');
    input.value = text;
    input.dataset.column = String(column);
    input.autocomplete = 'off';
    input.setAttribute('aria-label', label);
    cell.append(input);
    return cell;
  }
}

// Puts text on the clipboard; where the clipboard interface is refused, the
// older copy command still does it.
async function writeClipboard(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    const put = (event: ClipboardEvent) => {
      event.clipboardData?.setData('text/plain', text);
      event.preventDefault();
    };
    document.addEventListener('copy', put);
    document.execCommand('copy');
    document.removeEventListener('copy', put);
  }
}
