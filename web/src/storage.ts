// The player's work, kept in the browser's storage as the desktop saves it:
// the session document (src/front_core/session_format.h), written and read
// by the module (session.ts), every general in it.
// A stored state the page cannot use (damaged, or from a newer version) is
// never overwritten: it is copied aside under a key of its own, the page
// starts in its initial state and says so once.
// Beside the session, a revision counts the saves. A tab saves only over the
// revision it loaded or saved last, or an older one (another tab's view of
// the storage may lag a moment behind): a newer one, saved by another tab,
// is never overwritten (onetab.ts lets one tab edit; this holds without it).

import type { ReadResult, SavedSession } from './session';

export const STORAGE_KEY = 'combat-power-session';
export const REVISION_KEY = 'combat-power-revision';

// What the page is told once, when something goes wrong with the storage.
export type Notice = (text: string) => void;

export class Keeper {
  private blocked = false; // a stored state that could not be set aside stays untouched
  private failureTold = false;
  private revision = 0; // the stored revision this tab loaded or saved last
  private stale = false; // another tab saved after that: nothing is saved until the next load

  constructor(
    private readonly storage: Storage | null,
    private readonly tell: Notice,
    private readonly read: (json: string) => ReadResult,
  ) {}

  // The stored session, or null to start in the initial state. One whose
  // generals do not all fit the form is as damaged.
  load(fits: (session: SavedSession) => boolean): SavedSession | null {
    let json: string | null;
    try {
      this.revision = storedRevision(this.storage);
      this.stale = false;
      json = this.storage?.getItem(STORAGE_KEY) ?? null;
    } catch {
      json = null;
    }
    if (json === null) return null;
    const read = this.read(json);
    if (read.status === 'ok' && fits(read.session)) {
      if (read.changes) this.tell(read.changes);
      return read.session;
    }

    const status = read.status === 'newer' ? 'newer' : 'damaged';
    const reason = status === 'newer' ? '数据来自更新的版本' : '数据已损坏';
    const asideKey = `${STORAGE_KEY}.${status}-${stamp(new Date())}`;
    try {
      this.storage!.setItem(asideKey, json);
      this.tell(`上次保存的数据无法使用（${reason}），已另存为浏览器存储中的“${asideKey}”。\n页面从初始状态开始。`);
    } catch {
      this.blocked = true;
      this.tell(`上次保存的数据无法使用（${reason}），也无法另存。\n页面从初始状态开始，本次不保存数据。`);
    }
    return null;
  }

  save(json: string): void {
    if (this.blocked || this.stale) return;
    try {
      if (this.storage === null) throw new Error('no storage');
      if (storedRevision(this.storage) > this.revision) {
        this.stale = true;
        this.tell('另一个标签页保存了更新的数据。为了不覆盖它，本标签页不再保存；请重新载入页面。');
        return;
      }
      this.storage.setItem(STORAGE_KEY, json);
      this.storage.setItem(REVISION_KEY, String(this.revision + 1));
      this.revision += 1;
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

// The revision stored, 0 before the first save.
export function storedRevision(storage: Storage | null): number {
  return Number(storage?.getItem(REVISION_KEY) ?? 0) || 0;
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
