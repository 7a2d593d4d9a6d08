// The friend grid: the records of the circle, each its four cells as texts
// (bond name, the other party's power, level, value), and the table that
// shows them. The records here are the only store of the circle, as the
// desktop's data controller is. The cells' captions, a fresh record and how
// many the circle starts with are the core's (rules.ts bondCells()).
import type { BondCells } from './rules';

export const NAME = 0;
export const POWER = 1;
export const LEVEL = 2;
export const VALUE = 3;

export class FriendGrid {
  records: string[][] = [];
  // The record the insert and delete buttons act on: the one last focused.
  current = 0;

  constructor(
    private readonly body: HTMLTableSectionElement,
    private readonly levels: string[],
    private readonly cells: BondCells,
    private readonly onEdit: () => void,
  ) {
    body.addEventListener('input', (event) => this.edited(event));
    body.addEventListener('change', (event) => this.edited(event));
    body.addEventListener('focusin', (event) => {
      const row = (event.target as HTMLElement).closest('tr');
      if (row !== null) this.setCurrent(row.sectionRowIndex);
    });
  }

  // As the desktop's window does when it first shows: every record a fresh one.
  fill(): void {
    this.setRecords(Array.from({ length: this.cells.initialCount }, () => this.freshRecord()));
  }

  setRecords(records: string[][]): void {
    this.records = records.map((record) => [...record]);
    this.current = Math.min(this.current, Math.max(0, this.records.length - 1));
    this.render();
  }

  setValue(record: number, text: string): void {
    this.records[record][VALUE] = text;
    this.body.rows[record].cells[4].textContent = text;
  }

  // A fresh record before the current one, which it then becomes.
  insert(): void {
    const at = Math.min(this.current, this.records.length);
    this.records.splice(at, 0, this.freshRecord());
    this.render();
    this.focus(at);
  }

  remove(): void {
    if (this.records.length === 0) return;
    this.records.splice(this.current, 1);
    this.render();
    if (this.records.length > 0) this.focus(Math.min(this.current, this.records.length - 1));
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

  private focus(record: number): void {
    this.setCurrent(record);
    (this.body.rows[record].querySelector('input, select') as HTMLElement).focus();
  }

  private setCurrent(record: number): void {
    this.body.rows[this.current]?.classList.remove('current');
    this.current = record;
    this.body.rows[record]?.classList.add('current');
  }

  private edited(event: Event): void {
    const control = event.target as HTMLInputElement | HTMLSelectElement;
    const row = control.closest('tr');
    const column = Number(control.dataset.column);
    if (row === null || Number.isNaN(column)) return;
    this.records[row.sectionRowIndex][column] = control.value;
    this.onEdit();
  }

  private render(): void {
    const rows = this.records.map((record, index) => this.row(record, index + 1));
    this.body.replaceChildren(...rows);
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
