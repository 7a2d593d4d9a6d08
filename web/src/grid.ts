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
// - Enter and ArrowDown go to the same cell of the next record, Shift+Enter
//   and ArrowUp to the previous one, as in a spreadsheet.
//
// Only the records in view (and a few either side) have rows in the table:
// a circle of thousands of records draws as fast as one of a hundred. Empty
// rows above and below keep the scroll bar's length; each drawn row carries
// its record's index (data-record) and aria-rowindex.

import { History } from './history';
import { decimalSeparator } from './locale';
import { markInput, moveMark, placeTip, unmark } from './marks';
import { showStale } from './stale';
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

// Rows drawn beyond the view on either side, so that the arrows and a turn
// of the wheel find theirs ready.
const OVERSCAN = 12;

export class FriendGrid {
  records: Records = [];
  // The record the insert and delete buttons act on: the one last focused.
  current = 0;
  // The block: the cell it was started from (the focused one) and its far corner.
  private anchor: Cell = { row: 0, column: 0 };
  private corner: Cell = { row: 0, column: 0 };
  private readonly history = new History<Records>();
  // The records as the last step left them; what differs is an edit under way.
  private committed: Records = [];
  private page: Page | undefined;
  private rendering = false;
  private undoButton: HTMLButtonElement | undefined;
  private redoButton: HTMLButtonElement | undefined;
  // The drawn rows: drawn[n] shows record first + n; between the two empty
  // rows that stand for the records above and below.
  private first = 0;
  private drawn: HTMLTableRowElement[] = [];
  private readonly above = spacerRow();
  private readonly below = spacerRow();
  // One record's row height, measured whenever rows are drawn on view.
  private pitch = 38;
  private readonly scroller: HTMLElement;
  // The records whose value is out of date (kept by record, so that an
  // insert or a delete moves nothing).
  private staleValues = new WeakSet<string[]>();
  // The record whose power an error points at, marked again whenever its
  // row is drawn anew.
  private markedPower: { record: number; tip: string } | undefined;

  constructor(
    private readonly body: HTMLTableSectionElement,
    private readonly levels: string[],
    private readonly cells: BondCells,
    private readonly onEdit: () => void,
  ) {
    this.scroller = body.closest<HTMLElement>('.grid-scroll')!;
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
    this.scroller.addEventListener('scroll', () => this.drawInView());
    // A page shown again, or a window of another height, shows other records.
    new ResizeObserver(() => this.drawInView()).observe(this.scroller);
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

  // An import's records: one step to undo. The grid goes to the first
  // record, selected.
  importRecords(records: Records): void {
    this.change(() => (this.records = copyOf(records)));
    this.current = 0;
    this.anchor = { row: 0, column: NAME };
    this.scroller.scrollTop = 0;
    this.render();
    if (this.records.length > 0) this.focus({ row: 0, column: NAME });
  }

  // A calculation's values, one for each record it reached (null where a
  // record keeps its value). A value that is not what the calculation gives
  // its record as it stands (one the run did not reach) is drawn as out of
  // date, until a calculation writes it.
  setValues(values: (string | null)[], stopped: boolean): void {
    values.forEach((value, n) => {
      if (value !== null) this.records[n][VALUE] = value;
    });
    this.staleValues = new WeakSet();
    // A run that went through gave every record its value: no check needed,
    // which keeps the click as quick as the calculation itself.
    if (stopped) this.checkValues(0, this.records.length - 1);
    this.drawn.forEach((row, n) => this.showValue(row.cells[1 + VALUE], this.first + n));
  }

  // Which values of records top..bottom are out of date, by the core's rule.
  private checkValues(top: number, bottom: number): void {
    const records = this.records.slice(top, bottom + 1);
    const current = this.page?.rules.circleValuesCurrent(records, decimalSeparator()).current ?? [];
    current.forEach((isCurrent, n) => {
      if (isCurrent) this.staleValues.delete(records[n]);
      else this.staleValues.add(records[n]);
    });
  }

  // A fresh record before the current one, which it then becomes.
  insert(): void {
    const limits = this.page?.rules.circleLimits();
    if (limits !== undefined && this.records.length >= limits.records) {
      void this.page?.tell(limits.full, '插入记录');
      return;
    }
    const full = this.recordsRefusal(this.records.length + 1);
    if (full !== '') {
      void this.page?.tell(full, '插入记录');
      return;
    }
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

  // Points at a record's power, as an error does: scrolled into view,
  // current, focused and marked with its tip, which stays while the record
  // is scrolled out of view and back, until the text changes.
  markPower(record: number, tip: string): void {
    this.markedPower = { record, tip };
    this.scrollTo(record);
    this.setCurrent(record);
    const input = this.powerInputOf(record)!;
    input.scrollIntoView({ block: 'center', inline: 'nearest' });
    markInput(input, tip, () => (this.markedPower = undefined));
  }

  private powerInputOf(record: number): HTMLInputElement | undefined {
    return this.rowOf(record)?.querySelector<HTMLInputElement>(`input[data-column="${POWER}"]`) ?? undefined;
  }

  undo(): void {
    this.step(true);
  }

  redo(): void {
    this.step(false);
  }

  // Undoes or redoes a step, unless it would grow the circle past the limit.
  private step(back: boolean): void {
    this.commitEdit();
    const next = back ? this.history.nextUndo() : this.history.nextRedo();
    if (next === undefined) return;
    const full = this.recordsRefusal(next.length);
    if (full !== '') {
      void this.page?.tell(full, back ? '撤销' : '重做');
      return;
    }
    this.restore((back ? this.history.undo() : this.history.redo())!);
  }

  // Why the circle cannot grow to `records` records beside the other
  // generals' (the session's limits); empty when it can, or when it does
  // not grow.
  recordsRefusal(records: number): string {
    return records > this.records.length ? (this.page?.generals.circleRefusal(records) ?? '') : '';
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
        this.scrollTo(row);
        this.setCurrent(row);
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

  // Marks the block's cells among the drawn rows.
  private showBlock(): void {
    this.drawn.forEach((row, n) => this.showBlockIn(row, this.first + n));
  }

  private showBlockIn(row: HTMLTableRowElement, record: number): void {
    const inBlock = this.isBlock() ? this.block() : undefined;
    for (let column = NAME; column <= VALUE; ++column)
      row.cells[1 + column].classList.toggle(
        'in-block',
        inBlock !== undefined &&
          record >= inBlock.top &&
          record <= inBlock.bottom &&
          column >= inBlock.left &&
          column <= inBlock.right,
      );
  }

  private cellOf(target: EventTarget | null): Cell | null {
    const cell = target instanceof Element ? target.closest('td') : null;
    const row = cell?.parentElement;
    if (cell === null || !(row instanceof HTMLTableRowElement) || row.parentElement !== this.body) return null;
    if (row.dataset.record === undefined) return null;
    return { row: Number(row.dataset.record), column: cell.cellIndex - 1 };
  }

  private control(cell: Cell): HTMLElement {
    this.scrollTo(cell.row);
    const td = this.rowOf(cell.row)!.cells[1 + cell.column];
    return td.querySelector<HTMLElement>('input, select') ?? td;
  }

  private focus(cell: Cell): void {
    this.setCurrent(cell.row);
    this.control(cell).focus();
  }

  private setCurrent(record: number): void {
    this.rowOf(this.current)?.classList.remove('current');
    this.current = record;
    this.rowOf(record)?.classList.add('current');
  }

  private edited(event: Event): void {
    if (this.rendering) return;
    const control = event.target as HTMLInputElement | HTMLSelectElement;
    const cell = this.cellOf(control);
    const column = Number(control.dataset.column);
    if (cell === null || Number.isNaN(column)) return;
    // A typed or pasted text over the cell's limit is refused whole; the
    // cell keeps the text it had.
    const tooLong = column <= POWER ? this.page?.rules.cellTooLong(column, control.value) : undefined;
    if (tooLong !== undefined) {
      control.value = this.records[cell.row][column];
      void this.page?.tell(tooLong, '输入');
      return;
    }
    this.records[cell.row][column] = control.value;
    control.title = control.value;
    // A record changed: its value is out of date unless it still fits.
    this.checkValues(cell.row, cell.row);
    const valueCell = this.rowOf(cell.row)?.cells[1 + VALUE];
    if (valueCell !== undefined) this.showValue(valueCell, cell.row);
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
    // While a typed text is being composed, Enter and the arrows are the input method's.
    const down = (event.key === 'Enter' && !event.shiftKey) || (event.key === 'ArrowDown' && !event.shiftKey);
    const up = (event.key === 'Enter' && event.shiftKey) || (event.key === 'ArrowUp' && !event.shiftKey);
    if ((down || up) && !event.isComposing) return handled(() => this.moveBy(down ? 1 : -1));
    if (!['Shift', 'Control', 'Alt', 'Meta'].includes(event.key) && this.isBlock()) {
      this.corner = this.anchor;
      this.showBlock();
    }
  }

  // The same cell of the record `rows` below (above, for a negative count),
  // as far as there is one.
  private moveBy(rows: number): void {
    const row = Math.max(0, Math.min(this.records.length - 1, this.anchor.row + rows));
    this.corner = this.anchor;
    this.showBlock();
    if (row !== this.anchor.row) this.focus({ row, column: this.anchor.column });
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
    this.scrollTo(this.corner.row);
    this.showBlock();
    const cell = this.rowOf(this.corner.row)?.cells[1 + this.corner.column];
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
      ? page.rules.pastedBlock(text, top, 0, 1, 1)
      : page.rules.pastedBlock(text, top, left, bottom - top + 1, right - left + 1);
    if (pasted.refusal !== undefined) {
      void page.tell(pasted.refusal, '粘贴');
      return;
    }
    if (pasted.cells.length === 0) return;
    const full = this.recordsRefusal(top + pasted.cells.length);
    if (full !== '') {
      void page.tell(`粘贴后${full}${page.rules.circleLimits().nothingPasted}`, '粘贴');
      return;
    }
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

  // Shows the drawn cells of records top..bottom again after they changed
  // in place, keeping the focus and the block.
  private showCells(top: number, bottom: number): void {
    this.checkValues(top, bottom);
    for (let record = top; record <= bottom; ++record) {
      const row = this.rowOf(record);
      if (row === undefined) continue;
      for (const control of row.querySelectorAll<HTMLInputElement | HTMLSelectElement>('input, select')) {
        control.value = this.records[record][Number(control.dataset.column)];
        control.title = control.value;
      }
      this.showValue(row.cells[1 + VALUE], record);
    }
  }


  private rowOf(record: number): HTMLTableRowElement | undefined {
    return record >= this.first ? this.drawn[record - this.first] : undefined;
  }

  // The records the view shows now, from the scroll position.
  private inView(): [number, number] {
    const top = this.scroller.scrollTop - (this.body.parentElement as HTMLTableElement).tHead!.offsetHeight;
    // A hidden page has no height: as much as the window's, until it shows.
    const height = this.scroller.clientHeight || window.innerHeight;
    const from = Math.floor(Math.max(0, top) / this.pitch);
    const to = Math.ceil((top + height) / this.pitch);
    return [Math.min(from, this.records.length), Math.min(Math.max(from, to), this.records.length)];
  }

  // Draws the records in view, unless they are drawn already.
  private drawInView(): void {
    const [from, to] = this.inView();
    if (from >= this.first && to <= this.first + this.drawn.length) return;
    this.draw(from, to);
  }

  // Scrolls the grid so that a record is drawn (and in view), if it is not.
  private scrollTo(record: number): void {
    const [from, to] = this.inView();
    if (record >= from && record < to && this.rowOf(record) !== undefined) return;
    const head = (this.body.parentElement as HTMLTableElement).tHead!.offsetHeight;
    this.scroller.scrollTop = head + record * this.pitch - this.scroller.clientHeight / 2;
    this.drawInView();
    if (this.rowOf(record) === undefined) this.draw(record, record + 1);
  }

  // Draws records from..to with a margin either side, keeping the rows drawn
  // already (and so the focus in them); `anew` draws every row afresh after
  // the records changed.
  private draw(from: number, to: number, anew = false): void {
    const count = this.records.length;
    const first = Math.max(0, from - OVERSCAN);
    const last = Math.min(count, to + OVERSCAN);
    const old = { first: this.first, last: this.first + this.drawn.length };
    const keep = !anew && old.first < last && first < old.last;
    // A cell left by being scrolled away ends its edit.
    const focused = this.cellOf(document.activeElement);
    if (focused !== null && (focused.row < first || focused.row >= last)) this.commitEdit();
    const rows: HTMLTableRowElement[] = [];
    for (let record = first; record < last; ++record)
      rows.push(keep && record >= old.first && record < old.last ? this.drawn[record - old.first] : this.row(record));
    // A focused cell taken away reports its edit as it goes; the records
    // hold it already.
    this.rendering = true;
    try {
      if (keep) {
        for (const row of this.drawn) if (!rows.includes(row)) row.remove();
        const kept = rows.filter((row) => row.isConnected);
        this.above.after(...rows.slice(0, rows.indexOf(kept[0])));
        this.below.before(...rows.slice(rows.indexOf(kept[kept.length - 1]) + 1));
      } else this.body.replaceChildren(this.above, ...rows, this.below);
    } finally {
      this.rendering = false;
    }
    this.first = first;
    this.drawn = rows;
    this.placeSpacers();
    // Rows of a page on view tell their true height.
    if (rows.length > 1 && rows[0].offsetHeight > 0) {
      const pitch = (rows[rows.length - 1].offsetTop - rows[0].offsetTop) / (rows.length - 1);
      if (Math.abs(pitch - this.pitch) > 0.01) {
        this.pitch = pitch;
        this.placeSpacers();
      }
    }
    const marked = this.markedPower;
    if (marked !== undefined && marked.record >= first && marked.record < last)
      moveMark(this.powerInputOf(marked.record)!);
    else if (marked !== undefined) placeTip();
  }

  private placeSpacers(): void {
    const above = this.first * this.pitch;
    const below = (this.records.length - this.first - this.drawn.length) * this.pitch;
    this.above.hidden = above === 0;
    this.above.style.height = `${above}px`;
    this.below.hidden = below === 0;
    this.below.style.height = `${below}px`;
  }

  // Draws the grid afresh after its records changed.
  private render(): void {
    if (this.markedPower !== undefined) {
      this.markedPower = undefined;
      unmark();
    }
    (this.body.parentElement as HTMLTableElement).setAttribute('aria-rowcount', String(this.records.length + 1));
    // The block starts again from a cell that is still there.
    const row = Math.max(0, Math.min(this.anchor.row, this.records.length - 1));
    this.anchor = { row, column: this.anchor.column };
    this.corner = this.anchor;
    const [from, to] = this.inView();
    this.draw(from, to, true);
  }

  private row(record: number): HTMLTableRowElement {
    const cells = this.records[record];
    const number = record + 1;
    const row = document.createElement('tr');
    row.dataset.record = String(record);
    row.setAttribute('aria-rowindex', String(record + 2));
    if (record === this.current) row.classList.add('current');
    const header = document.createElement('th');
    header.scope = 'row';
    header.textContent = String(number);
    row.append(header);
    const label = (column: number) => `${this.cells.captions[column]} 第${number}条`;
    row.append(this.textCell(cells[NAME], NAME, 'name', label(NAME)));
    const power = this.textCell(cells[POWER], POWER, 'power', label(POWER));
    // A phone's number keyboard for the powers.
    power.firstElementChild!.setAttribute('inputmode', 'numeric');
    row.append(power);

    const levelCell = document.createElement('td');
    levelCell.className = 'level';
    const select = document.createElement('select');
    select.dataset.column = String(LEVEL);
    select.setAttribute('aria-label', label(LEVEL));
    // A level from elsewhere that is none of the six still shows, so that
    // nothing stored is lost by showing it.
    const items = ['', ...this.levels];
    if (!items.includes(cells[LEVEL])) items.push(cells[LEVEL]);
    for (const item of items) select.add(new Option(item, item, false, item === cells[LEVEL]));
    levelCell.append(select);
    row.append(levelCell);

    const valueCell = document.createElement('td');
    valueCell.className = 'value';
    // Focusable by a click, so that a block can start there too.
    valueCell.tabIndex = -1;
    row.append(valueCell);
    this.showValue(valueCell, record);
    this.showBlockIn(row, record);
    return row;
  }

  // A value cell's text, whole in its tooltip, drawn as out of date while
  // it is.
  private showValue(cell: HTMLTableCellElement, record: number): void {
    const text = this.records[record][VALUE];
    cell.textContent = text;
    cell.title = text;
    showStale(cell, this.staleValues.has(this.records[record]));
  }

  private textCell(text: string, column: number, kind: string, label: string): HTMLTableCellElement {
    const cell = document.createElement('td');
    cell.className = kind;
    const input = document.createElement('input');
    input.value = text;
    // A long text shows whole in the tooltip.
    input.title = text;
    input.dataset.column = String(column);
    input.autocomplete = 'off';
    input.setAttribute('aria-label', label);
    cell.append(input);
    return cell;
  }
}

// An empty row standing for records that are not drawn.
function spacerRow(): HTMLTableRowElement {
  const row = document.createElement('tr');
  row.className = 'spacer';
  row.setAttribute('aria-hidden', 'true');
  const cell = document.createElement('td');
  cell.colSpan = 5;
  row.append(cell);
  return row;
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
