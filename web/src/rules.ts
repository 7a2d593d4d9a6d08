// The rules, from the WebAssembly module built of the same C++ as the
// desktop program's (web/module/exports.cpp). This file only carries texts
// across: every number is read, computed and written inside the module.
//
// Texts cross as the module's text lists (web/module/text_list.h): UTF-16
// code units, each text led by its length in two units, so every code unit
// the player typed reaches the rules unchanged.

export interface RulesModule {
  HEAPU16: Uint16Array;
  _malloc(bytes: number): number;
  _free(pointer: number): void;
  _ResultUnits(): number;
  _FormInputs(): number;
  _FormOutputs(): number;
  _BondCells(): number;
  _CalculatePersonal(pointer: number, units: number): number;
  _CalculateFriendCircle(pointer: number, units: number): number;
  _BondLevelTexts(): number;
  _ErrorBoxText(pointer: number, units: number): number;
  HEAPU8: Uint8Array;
  _CircleLimits(): number;
  _FileTooLarge(bytes: number): number;
  _DecodeCircleFile(pointer: number, bytes: number): number;
  _CellTooLong(pointer: number, units: number): number;
  _ImportCircle(pointer: number, units: number): number;
  _ExportCircle(pointer: number, units: number): number;
  _CalculatePersonalOverCircle(pointer: number, units: number): number;
  _CircleValuesCurrent(pointer: number, units: number): number;
  _CircleFileName(pointer: number, units: number): number;
  _AllResultsText(pointer: number, units: number): number;
  _GridAnswerUnits(): number;
  _PastedBlock(pointer: number, units: number): number;
  _CopiedBlock(pointer: number, units: number): number;
}

export interface CircleLimits {
  bytes: number;
  records: number;
  cellChars: number;
  full: string; // why a full circle takes no more records
  nothingPasted: string; // the line a refused paste ends with
  nothingImported: string; // the line a refused import ends with
  inputChars: number; // what a text box the player types in takes
}

export type DecodedFile = { text: string } | { gb18030: true } | { refusal: string };

export type RulesFactory = () => Promise<RulesModule>;

const NO_TEXT = 0xffffffff;

// The form's description (src/front_core/form.h): the page's elements carry
// these objects as ids.
export interface FormInput {
  object: string;
  kind: 'text' | 'number' | 'list' | 'typed';
  caption: string; // the label's id
  captionText: string;
  initial: string;
  example: string; // a text a number box takes
}

export interface FormOutput {
  object: string;
  caption: string;
  captionText: string;
  initial: string;
}

export interface BondCells {
  captions: string[]; // name, power, level, value
  fresh: string[]; // a fresh record's cells
  initialCount: number; // the records the circle starts with
}

export interface PersonalResult {
  // The texts reached, in the order of the form's outputs.
  texts: string[];
  error?: string;
  // The number box whose text stopped the run, and what is wrong with it.
  mark?: { object: string; tip: string };
}

// A personal run over the whole circle, which adds no value out of date.
export interface PersonalOverCircleResult {
  // The texts reached, in the order of the form's outputs; when the run
  // stopped, the results past them are out of date.
  texts: string[];
  error?: string;
  // The number box, or the circle's record, whose text stopped the run, and
  // what is wrong with it.
  mark?: { object?: string; record?: number; tip: string };
  // Boxes whose texts were taken but may not say what the player meant.
  notes: { object: string; tip: string }[];
}

// Whether each record's value is what the circle's calculation gives it as
// it stands; the first one that is not, with the error and tip to show.
export interface CircleCurrency {
  current: boolean[];
  stale?: { record: number; error: string; tip: string };
}

export interface BondRecord {
  name: string;
  power: string;
  level: string;
}

// A block pasted into the circle: its cells line by line, null where the
// value column is passed over; or why it is refused.
export interface PastedBlock {
  cells: (string | null)[][];
  refusal?: string;
}

export interface FriendCircleResult {
  // One entry a record visited; null where the record keeps its value.
  values: (string | null)[];
  error?: string;
  // The record whose power stopped the run, and what is wrong with it.
  mark?: { record: number; tip: string };
}

export function encode(texts: (string | null)[]): Uint16Array {
  let units = 0;
  for (const text of texts) units += 2 + (text === null ? 0 : text.length);
  const out = new Uint16Array(units);
  let at = 0;
  for (const text of texts) {
    const length = text === null ? NO_TEXT : text.length;
    out[at++] = length & 0xffff;
    out[at++] = length >>> 16;
    if (text === null) continue;
    for (let i = 0; i < text.length; ++i) out[at++] = text.charCodeAt(i);
  }
  return out;
}

export function decode(units: Uint16Array): (string | null)[] {
  const texts: (string | null)[] = [];
  let at = 0;
  while (units.length - at >= 2) {
    const length = (units[at] | (units[at + 1] << 16)) >>> 0;
    at += 2;
    if (length === NO_TEXT) {
      texts.push(null);
      continue;
    }
    // Chunks keep String.fromCharCode within the engines' argument limits;
    // apply takes the typed array as it is, far faster than spreading it.
    let text = '';
    for (let i = 0; i < length; i += 8192)
      text += String.fromCharCode.apply(null, units.subarray(at + i, at + Math.min(length, i + 8192)) as unknown as number[]);
    texts.push(text);
    at += length;
  }
  return texts;
}

export class Rules {
  // The module, for the other entry points' bindings (session.ts).
  private constructor(readonly module: RulesModule) {}

  static async load(factory: RulesFactory): Promise<Rules> {
    return new Rules(await factory());
  }

  // `answerUnits` tells the length of the entry's answer: the grid's entry
  // points (web/module/grid_exports.cpp) keep theirs apart.
  call(
    entry: (pointer: number, units: number) => number,
    texts: (string | null)[],
    answerUnits = () => this.module._ResultUnits(),
  ): (string | null)[] {
    const request = encode(texts);
    const pointer = this.module._malloc(Math.max(2, request.length * 2));
    try {
      this.module.HEAPU16.set(request, pointer >>> 1);
      return this.answer(entry.call(this.module, pointer, request.length), answerUnits);
    } finally {
      this.module._free(pointer);
    }
  }

  private answer(pointer: number, answerUnits = () => this.module._ResultUnits()): (string | null)[] {
    const units = answerUnits();
    // HEAPU16 is read only now: the call may have grown the memory.
    return decode(this.module.HEAPU16.slice(pointer >>> 1, (pointer >>> 1) + units));
  }

  formInputs(): FormInput[] {
    const texts = this.answer(this.module._FormInputs()) as string[];
    const inputs: FormInput[] = [];
    for (let at = 0; at + 6 <= texts.length; at += 6) {
      const [object, kind, caption, captionText, initial, example] = texts.slice(at, at + 6);
      inputs.push({ object, kind: kind as FormInput['kind'], caption, captionText, initial, example });
    }
    return inputs;
  }

  formOutputs(): FormOutput[] {
    const texts = this.answer(this.module._FormOutputs()) as string[];
    const outputs: FormOutput[] = [];
    for (let at = 0; at + 4 <= texts.length; at += 4) {
      const [object, caption, captionText, initial] = texts.slice(at, at + 4);
      outputs.push({ object, caption, captionText, initial });
    }
    return outputs;
  }

  bondCells(): BondCells {
    const texts = this.answer(this.module._BondCells()) as string[];
    return { captions: texts.slice(0, 4), fresh: texts.slice(4, 8), initialCount: Number(texts[8]) };
  }

  // `inputs` holds the text of every input of the form, in formInputs()'
  // order; `friendValues` every value cell of the circle.
  calculatePersonal(inputs: string[], friendValues: string[], separator: string): PersonalResult {
    const [error, mark, tip, ...texts] = this.call(this.module._CalculatePersonal, [
      separator,
      ...inputs,
      ...friendValues,
    ]);
    const result: PersonalResult = { texts: texts as string[] };
    if (error !== null) result.error = error ?? '';
    if (mark !== null && mark !== undefined) result.mark = { object: mark, tip: tip ?? '' };
    return result;
  }

  calculateFriendCircle(records: BondRecord[], separator: string): FriendCircleResult {
    const request: string[] = [separator];
    for (const record of records) request.push(record.name, record.power, record.level);
    const [error, mark, tip, ...values] = this.call(this.module._CalculateFriendCircle, request);
    const result: FriendCircleResult = { values };
    if (error !== null) result.error = error ?? '';
    if (mark !== null && mark !== undefined) result.mark = { record: Number(mark), tip: tip ?? '' };
    return result;
  }

  // `inputs` as for calculatePersonal; `circle` every record's four cells.
  calculatePersonalOverCircle(inputs: string[], circle: string[][], separator: string): PersonalOverCircleResult {
    const [error, object, record, tip, noteCount, ...rest] = this.call(this.module._CalculatePersonalOverCircle, [
      separator,
      ...inputs,
      ...circle.flat(),
    ]);
    const notes: { object: string; tip: string }[] = [];
    const count = Number(noteCount);
    for (let n = 0; n < count; ++n) notes.push({ object: rest[2 * n] ?? '', tip: rest[2 * n + 1] ?? '' });
    const result: PersonalOverCircleResult = { texts: rest.slice(2 * count) as string[], notes };
    if (error !== null && error !== undefined) result.error = error;
    if (tip !== null && tip !== undefined)
      result.mark = { object: object ?? undefined, record: record == null ? undefined : Number(record), tip };
    return result;
  }

  circleValuesCurrent(circle: string[][], separator: string): CircleCurrency {
    const [record, error, tip, ...flags] = this.call(this.module._CircleValuesCurrent, [separator, ...circle.flat()]);
    const currency: CircleCurrency = { current: flags.map((flag) => flag === '1') };
    if (record !== null && record !== undefined) currency.stale = { record: Number(record), error: error ?? '', tip: tip ?? '' };
    return currency;
  }

  // The name the circle's file is offered under, for the general's name.
  circleFileName(general: string): string {
    return this.call(this.module._CircleFileName, [general])[0] ?? '';
  }

  // What 复制全部结果 copies: the general's name, then each result (in the
  // form's output order) once, the stale ones said so.
  allResultsText(general: string, results: { text: string; stale: boolean }[]): string {
    const request = [general, ...results.flatMap(({ text, stale }) => [text, stale ? '1' : '0'])];
    return this.call(this.module._AllResultsText, request)[0] ?? '';
  }

  bondLevels(): string[] {
    return this.answer(this.module._BondLevelTexts()) as string[];
  }

  // The circle's limits: bytes of a file or a pasted text, records, and
  // characters of a cell; and the characters of a text box.
  circleLimits(): CircleLimits {
    const [bytes, records, cellChars, full, nothingPasted, nothingImported, inputChars] = this.answer(
      this.module._CircleLimits(),
    ) as string[];
    return {
      bytes: Number(bytes),
      records: Number(records),
      cellChars: Number(cellChars),
      full,
      nothingPasted,
      nothingImported,
      inputChars: Number(inputChars),
    };
  }

  // Why a file of `size` bytes is refused unread, or undefined when it may be read.
  fileTooLarge(size: number): string | undefined {
    return this.answer(this.module._FileTooLarge(size))[0] ?? undefined;
  }

  // A CSV file's bytes (at most one over the limit) decoded, or why not;
  // GB18030 bytes, checked, are the page's to decode.
  decodeCircleFile(bytes: Uint8Array): DecodedFile {
    const pointer = this.module._malloc(Math.max(1, bytes.length));
    try {
      this.module.HEAPU8.set(bytes, pointer);
      const [refusal, gb18030, text] = this.answer(this.module._DecodeCircleFile(pointer, bytes.length));
      if (refusal !== null && refusal !== undefined) return { refusal };
      return gb18030 !== null && gb18030 !== undefined ? { gb18030: true } : { text: text ?? '' };
    } finally {
      this.module._free(pointer);
    }
  }

  // Why a typed name (0) or power (1) is too long, or undefined when it may stay.
  cellTooLong(column: number, text: string): string | undefined {
    return this.call(this.module._CellTooLong, [String(column), text])[0] ?? undefined;
  }

  // The circle after importing a file's text (null when the bytes would not
  // decode), or why the file is refused.
  importCircle(text: string | null, recordCount: number): { records: string[][]; refusal?: string } {
    const [refusal, ...cells] = this.call(this.module._ImportCircle, [text, String(recordCount)]);
    const records: string[][] = [];
    for (let at = 0; at + 4 <= cells.length; at += 4) records.push(cells.slice(at, at + 4) as string[]);
    return refusal === null || refusal === undefined ? { records } : { records, refusal };
  }

  // The CSV file's text for the circle, led by a byte-order mark.
  exportCircle(records: string[][]): string {
    return this.call(this.module._ExportCircle, records.flat())[0] ?? '';
  }

  // The clipboard's text pasted at a record and column (0 name … 3 value)
  // over a selection of rows x columns cells, by the desktop's rules. A text
  // over the size limit is refused: only one unit over it is handed on.
  pastedBlock(text: string, row: number, column: number, rows: number, columns: number): PastedBlock {
    const [refusal, width, ...cells] = this.call(
      this.module._PastedBlock,
      [text.slice(0, this.circleLimits().bytes + 1), String(column), String(rows), String(columns), String(row)],
      () => this.module._GridAnswerUnits(),
    );
    if (refusal !== null && refusal !== undefined) return { cells: [], refusal };
    const lines: (string | null)[][] = [];
    const step = Number(width);
    for (let at = 0; step > 0 && at < cells.length; at += step) lines.push(cells.slice(at, at + step));
    return { cells: lines };
  }

  // A block of cells as tab-separated text, as the desktop copies it.
  copiedBlock(cells: string[][]): string {
    const width = cells[0]?.length ?? 0;
    const request = [String(width), ...cells.flat()];
    return this.call(this.module._CopiedBlock, request, () => this.module._GridAnswerUnits())[0] ?? '';
  }

  // The text the error box shows for an error's message.
  errorBoxText(message: string): string {
    return this.call(this.module._ErrorBoxText, [message])[0] ?? message;
  }
}
