// The saved session and the generals, from the WebAssembly module
// (web/module/session_exports.cpp), on the core the desktop shares
// (src/front_core/session_format.h, generals.h): the document's format, what
// is refused and why, and the list of generals with its comparison table.
// This file only carries texts across, as text lists (rules.ts).

import { decode, encode, type RulesModule } from './rules.js';

export interface SessionModule extends RulesModule {
  _SessionResultUnits(): number;
  _SessionMaxBytes(): number;
  _ReadSession(pointer: number, bytes: number): number;
  _WriteSession(pointer: number, units: number): number;
  _DelimitedText(pointer: number, units: number): number;
  _FormSession(pointer: number, units: number): number;
  _GeneralsCommand(pointer: number, units: number): number;
  _ShareCommand(pointer: number, units: number): number;
}

// A general as texts: each input's and result's text by its control's id,
// and the circle's records, each its cells in column order.
export interface SavedGeneral {
  inputs: Record<string, string>;
  circle: string[][];
  results: Record<string, string>;
}

export interface SavedSession {
  generals: SavedGeneral[]; // one or more
  current: number;
  folder: string;
  // The advice's cost texts by kind, when any was typed.
  costs?: Record<string, string>;
}

// A share link's QR code: modules a side, and each module row by row.
export interface QrCode {
  version: number; // 0: none
  size: number;
  dark: boolean[];
}

export type ShareStatus = 'ok' | 'damaged' | 'newer';

// Read for the form (readForForm), `changes` says what was put as the
// program would have written it, for the player (empty when nothing was).
export type ReadResult =
  | { status: 'ok'; session: SavedSession; changes?: string }
  | { status: 'damaged' | 'newer' | 'too-large' };

// What the generals' list answers: how many there are, which is current,
// and the general the form is to show when that changed.
export interface GeneralsState {
  count: number;
  current: number;
  show?: SavedGeneral;
  refusal?: string; // why an add or an append was refused
}

class Texts {
  private at = 0;
  constructor(private readonly texts: (string | null)[]) {}
  next(): string {
    return this.texts[this.at++] ?? '';
  }
  number(): number {
    return Number(this.next());
  }
  atEnd(): boolean {
    return this.at >= this.texts.length;
  }
  map(): Record<string, string> {
    const out: Record<string, string> = {};
    for (let n = this.number(); n > 0; --n) {
      const key = this.next();
      out[key] = this.next();
    }
    return out;
  }
  general(): SavedGeneral {
    const inputs = this.map();
    const circle: string[][] = [];
    for (let records = this.number(); records > 0; --records) {
      const record: string[] = [];
      for (let cells = this.number(); cells > 0; --cells) record.push(this.next());
      circle.push(record);
    }
    return { inputs, circle, results: this.map() };
  }
  session(): SavedSession {
    const current = this.number();
    const folder = this.next();
    const generals: SavedGeneral[] = [];
    for (let n = this.number(); n > 0; --n) generals.push(this.general());
    const costs = this.atEnd() ? {} : this.map();
    return Object.keys(costs).length ? { generals, current, folder, costs } : { generals, current, folder };
  }
}

function mapTexts(texts: Record<string, string>): string[] {
  return [String(Object.keys(texts).length), ...Object.entries(texts).flat()];
}

function generalTexts(general: SavedGeneral): string[] {
  const out = mapTexts(general.inputs);
  out.push(String(general.circle.length));
  for (const record of general.circle) out.push(String(record.length), ...record);
  out.push(...mapTexts(general.results));
  return out;
}

function sessionTexts(session: SavedSession): string[] {
  return [
    String(session.current),
    session.folder,
    String(session.generals.length),
    ...session.generals.flatMap(generalTexts),
    ...mapTexts(session.costs ?? {}),
  ];
}

export class SessionCore {
  constructor(private readonly module: SessionModule) {}

  private answer(pointer: number): Texts {
    const units = this.module._SessionResultUnits();
    return new Texts(decode(this.module.HEAPU16.slice(pointer >>> 1, (pointer >>> 1) + units)));
  }

  private call(entry: (pointer: number, units: number) => number, texts: string[]): Texts {
    const request = encode(texts);
    const pointer = this.module._malloc(Math.max(2, request.length * 2));
    try {
      this.module.HEAPU16.set(request, pointer >>> 1);
      return this.answer(entry.call(this.module, pointer, request.length));
    } finally {
      this.module._free(pointer);
    }
  }

  // The largest document read; a larger one is refused unread.
  maxBytes(): number {
    return this.module._SessionMaxBytes();
  }

  // A document's bytes, from a file.
  read(bytes: Uint8Array): ReadResult {
    const pointer = this.module._malloc(Math.max(1, bytes.length));
    try {
      this.module.HEAPU8.set(bytes, pointer);
      const answer = this.answer(this.module._ReadSession(pointer, bytes.length));
      const status = answer.next() as ReadResult['status'];
      return status === 'ok' ? { status, session: answer.session() } : { status };
    } finally {
      this.module._free(pointer);
    }
  }

  // A document as the page stores it (its escapes keep every code unit).
  readText(json: string): ReadResult {
    return this.read(new TextEncoder().encode(json));
  }

  // A document read for the form: as read() says, then as the program would
  // have written it (a bond level none of the six emptied, a circle with no
  // records made anew), with what changed.
  readForForm(bytes: Uint8Array): ReadResult {
    const read = this.read(bytes);
    if (read.status !== 'ok') return read;
    const answer = this.call(this.module._FormSession, sessionTexts(read.session));
    const changes = answer.next();
    return { status: 'ok', changes, session: answer.session() };
  }

  write(session: SavedSession): string {
    return this.call(this.module._WriteSession, sessionTexts(session)).next();
  }

  // Rows of cells as delimited text: tab-separated for the clipboard, or a
  // CSV file's text led by a byte-order mark.
  delimited(rows: string[][], separator: '\t' | ','): string {
    const csv = separator === ',';
    return this.call(this.module._DelimitedText, [
      separator,
      csv ? '\r\n' : '\n',
      csv ? '1' : '',
      String(rows[0]?.length ?? 0),
      ...rows.flat(),
    ]).next();
  }

  private command(texts: string[]): { state: GeneralsState; more: Texts } {
    const answer = this.call(this.module._GeneralsCommand, texts);
    const state: GeneralsState = { count: answer.number(), current: answer.number() };
    if (answer.next() === '1') state.show = answer.general();
    return { state, more: answer };
  }

  // The generals' list, one general: the form's. Also says which input
  // holds a general's name.
  start(shown: SavedGeneral): { state: GeneralsState; nameInput: string } {
    const { state, more } = this.command(['start', ...generalTexts(shown)]);
    return { state, nameInput: more.next() };
  }
  // Refused past the list's limits (front_core/generals.h), with nothing
  // changed: the state says why.
  add(shown: SavedGeneral, general: SavedGeneral): GeneralsState {
    return this.refusable(this.command(['add', ...generalTexts(shown), ...generalTexts(general)]));
  }
  switchTo(shown: SavedGeneral, index: number): GeneralsState {
    return this.command(['switch', ...generalTexts(shown), String(index)]).state;
  }
  remove(shown: SavedGeneral, index: number): GeneralsState {
    return this.command(['remove', ...generalTexts(shown), String(index)]).state;
  }
  rename(index: number, name: string): GeneralsState {
    return this.command(['rename', String(index), name]).state;
  }
  replace(session: SavedSession): GeneralsState {
    return this.command(['replace', ...sessionTexts(session)]).state;
  }
  append(shown: SavedGeneral, session: SavedSession): GeneralsState {
    return this.refusable(this.command(['append', ...generalTexts(shown), ...sessionTexts(session)]));
  }
  // Why `generals` more generals holding `records` records cannot be added;
  // empty when they can.
  growthRefusal(shown: SavedGeneral, generals: number, records: number): string {
    return this.command(['limit', ...generalTexts(shown), String(generals), String(records)]).more.next();
  }
  // Why the current general's circle cannot hold `records` records beside
  // the other generals'; empty when it can.
  circleRefusal(records: number): string {
    return this.command(['circle', String(records)]).more.next();
  }
  private refusable({ state, more }: { state: GeneralsState; more: Texts }): GeneralsState {
    const refusal = more.next();
    return refusal === '' ? state : { ...state, refusal };
  }
  general(index: number): SavedGeneral {
    return this.command(['general', String(index)]).more.general();
  }
  // The comparison table: a caption, then one text per general, a row each
  // (the inputs that name a general, then the results, as the core's form
  // description has them).
  table(shown: SavedGeneral): string[][] {
    const { state, more } = this.command(['table', ...generalTexts(shown)]);
    return Array.from({ length: more.number() }, () => Array.from({ length: state.count + 1 }, () => more.next()));
  }
  // The whole session's document.
  json(shown: SavedGeneral, folder = '', costs: Record<string, string> = {}): string {
    return this.command(['json', ...generalTexts(shown), folder, ...mapTexts(costs)]).more.next();
  }

  // A general as a share link (front_core/share_link.h). Bytes cross as
  // texts of one unit a byte (bytesText, textBytes).
  sharePayload(general: SavedGeneral): Uint8Array {
    return textBytes(this.call(this.module._ShareCommand, ['payload', ...generalTexts(general)]).next());
  }
  shareLink(address: string, deflated: Uint8Array): string {
    return this.call(this.module._ShareCommand, ['link', address, bytesText(deflated)]).next();
  }
  shareFragment(link: string): { status: ShareStatus; refusal: string; deflated: Uint8Array } {
    const answer = this.call(this.module._ShareCommand, ['fragment', link]);
    return { status: answer.next() as ShareStatus, refusal: answer.next(), deflated: textBytes(answer.next()) };
  }
  sharedGeneral(payload: Uint8Array): { general?: SavedGeneral; refusal: string } {
    const answer = this.call(this.module._ShareCommand, ['general', bytesText(payload)]);
    const status = answer.next();
    const refusal = answer.next();
    return status === 'ok' ? { general: answer.general(), refusal } : { refusal };
  }
  shareQr(link: string): QrCode {
    const answer = this.call(this.module._ShareCommand, ['qr', link]);
    const version = answer.number();
    const size = answer.number();
    return { version, size, dark: [...answer.next()].map((module) => module === '1') };
  }
  friendCard(separator: string, general: SavedGeneral): { name: string; power: string; refusal: string } {
    const answer = this.call(this.module._ShareCommand, ['card', separator, ...generalTexts(general)]);
    return { name: answer.next(), power: answer.next(), refusal: answer.next() };
  }
  holdsShareLink(text: string): boolean {
    return this.call(this.module._ShareCommand, ['holds', text]).next() === '1';
  }
  // The largest payload inflated, and the QR code's quiet zone in modules.
  shareLimits(): { maxPayload: number; quietModules: number } {
    const answer = this.call(this.module._ShareCommand, ['limits']);
    return { maxPayload: answer.number(), quietModules: answer.number() };
  }
}

function bytesText(bytes: Uint8Array): string {
  let text = '';
  for (let at = 0; at < bytes.length; at += 8192) text += String.fromCharCode(...bytes.subarray(at, at + 8192));
  return text;
}

function textBytes(text: string): Uint8Array {
  return Uint8Array.from(text, (unit) => unit.charCodeAt(0));
}
