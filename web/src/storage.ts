// The player's work, kept in the browser's storage in the desktop's session
// shape (src/generals/SessionFormat.h):
//   { "format": "combat-power-session", "version": 1,
//     "inputs": { "Edit1": "美丽的你", ..., "ComboBox23": "S" },
//     "circle": [ ["关羽", "12000", "结拜", "60"], ... ] }
// A stored state the page cannot use (damaged, or from a newer version) is
// never overwritten: it is copied aside under a key of its own, the page
// starts in its initial state and says so once.

export const STORAGE_KEY = 'combat-power-session';
const FORMAT_NAME = 'combat-power-session';
export const FORMAT_VERSION = 1;

export interface SavedSession {
  inputs: Record<string, string>;
  circle: string[][]; // each record: name, power, level, value
}

export type ReadResult =
  | { status: 'ok'; session: SavedSession }
  | { status: 'damaged' | 'newer' };

export function toJson(session: SavedSession): string {
  return JSON.stringify({ format: FORMAT_NAME, version: FORMAT_VERSION, inputs: session.inputs, circle: session.circle });
}

const isText = (value: unknown): value is string => typeof value === 'string';

// Anything but a well-formed document of a known version is damaged; a
// well-formed one of a version above ours is newer.
export function fromJson(json: string): ReadResult {
  let root: unknown;
  try {
    root = JSON.parse(json);
  } catch {
    return { status: 'damaged' };
  }
  if (typeof root !== 'object' || root === null || Array.isArray(root)) return { status: 'damaged' };
  const document = root as Record<string, unknown>;
  const version = document.version;
  if (document.format !== FORMAT_NAME || typeof version !== 'number' || !Number.isInteger(version) || version < 1)
    return { status: 'damaged' };
  if (version > FORMAT_VERSION) return { status: 'newer' };
  const { inputs, circle } = document;
  if (typeof inputs !== 'object' || inputs === null || Array.isArray(inputs) || !Array.isArray(circle))
    return { status: 'damaged' };
  if (!Object.values(inputs).every(isText)) return { status: 'damaged' };
  if (!circle.every((record) => Array.isArray(record) && record.length === 4 && record.every(isText)))
    return { status: 'damaged' };
  return { status: 'ok', session: { inputs: inputs as Record<string, string>, circle: circle as string[][] } };
}

// What the page is told once, when something goes wrong with the storage.
export type Notice = (text: string) => void;

export class Keeper {
  private blocked = false; // a stored state that could not be set aside stays untouched
  private failureTold = false;

  constructor(
    private readonly storage: Storage | null,
    private readonly tell: Notice,
  ) {}

  // The stored session, or null to start in the initial state.
  load(): SavedSession | null {
    let json: string | null;
    try {
      json = this.storage?.getItem(STORAGE_KEY) ?? null;
    } catch {
      json = null;
    }
    if (json === null) return null;
    const read = fromJson(json);
    if (read.status === 'ok') return read.session;

    const reason = read.status === 'newer' ? '数据来自更新的版本' : '数据已损坏';
    const asideKey = `${STORAGE_KEY}.${read.status}-${stamp(new Date())}`;
    try {
      this.storage!.setItem(asideKey, json);
      this.tell(`上次保存的数据无法使用（${reason}），已另存为浏览器存储中的“${asideKey}”。\n页面从初始状态开始。`);
    } catch {
      this.blocked = true;
      this.tell(`上次保存的数据无法使用（${reason}），也无法另存。\n页面从初始状态开始，本次不保存数据。`);
    }
    return null;
  }

  save(session: SavedSession): void {
    if (this.blocked) return;
    try {
      if (this.storage === null) throw new Error('no storage');
      this.storage.setItem(STORAGE_KEY, toJson(session));
    } catch (error) {
      if (this.failureTold) return;
      this.failureTold = true;
      const full = error instanceof DOMException && error.name === 'QuotaExceededError';
      this.tell(
        `无法保存数据：${full ? '浏览器的存储空间已满' : '浏览器不允许本页存储数据'}。\n上次保存的数据保持不变，页面继续运行。`,
      );
    }
  }
}

// The UTC time, as the desktop names a file it sets aside: 20261213-081500.
function stamp(when: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return (
    `${when.getUTCFullYear()}${two(when.getUTCMonth() + 1)}${two(when.getUTCDate())}-` +
    `${two(when.getUTCHours())}${two(when.getUTCMinutes())}${two(when.getUTCSeconds())}`
  );
}

// The browser's storage, or null where the page may not use it.
export function browserStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}
