// One tab edits the player's work at a time. The tab that holds the lock
// "combat-power-editor" (Web Locks) edits and saves; any other tab of the
// page shows the notice "此页面已在另一个标签页中打开", its form inert and
// nothing saved, until the player moves editing to it with the notice's
// button: the editing tab is asked (BroadcastChannel) to save and let go,
// and this one takes the lock, loads what was saved, and edits. The tab that
// lets go says which revision it saved last (storage.ts): the storage as
// another tab sees it may lag a moment behind, so the new one waits until it
// sees that revision before it loads.
// A tab that goes away (closed, reloaded, or kept in the browser's page
// cache) saves and lets go at once, so that a reload finds the lock free;
// one that comes back from that cache asks for it again.
// Where the browser has no Web Locks, or refuses them to the page (one
// opened from a file may be), every tab edits; the revision in what
// storage.ts saves still keeps a tab from saving over a newer state.

import { browserStorage, storedRevision } from './storage';

const LOCK = 'combat-power-editor';
const CHANNEL = 'combat-power-editor';
const GIVE_UP = 'give-up';
// How long a starting tab waits for a lock held a moment more by the page
// it replaces.
const STARTING_TRIES = 5;
const TRY_AGAIN_MS = 100;
// How long a tab taking over waits for the other's last revision to be
// announced, and then to reach its view of the storage.
const ANNOUNCED_MS = 1000;
const STORED_MS = 3000;

const delay = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

export interface Editing {
  // This tab edits from now on: load the saved state, then edit.
  gained(): void;
  // Another tab edits from now on: save what is not saved yet.
  losing(): void;
}

export class OneTab {
  private release: (() => void) | undefined;
  private readonly channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
  private readonly notice: HTMLElement;
  private readonly storage = browserStorage();
  private announced: ((revision: number) => void) | undefined;

  constructor(
    private readonly form: HTMLElement,
    private readonly editing: Editing,
  ) {
    this.notice = document.createElement('div');
    this.notice.id = 'OtherTabNotice';
    this.notice.className = 'other-tab';
    this.notice.setAttribute('role', 'alert');
    this.notice.hidden = true;
    const text = document.createElement('p');
    text.textContent = '此页面已在另一个标签页中打开';
    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'EditHere';
    button.textContent = '在此标签页中编辑';
    button.addEventListener('click', () => void this.take());
    this.notice.append(text, button);
    form.before(this.notice);
    this.channel?.addEventListener('message', (event: MessageEvent<unknown>) => {
      if (event.data === GIVE_UP && this.release !== undefined) this.giveUp();
      else if (typeof event.data === 'number') this.announced?.(event.data);
    });
    window.addEventListener('pagehide', () => {
      if (this.release !== undefined) this.giveUp();
    });
    window.addEventListener('pageshow', (event) => {
      if (event.persisted) void this.start().then((held) => held && this.editing.gained());
    });
  }

  // Whether this tab edits: it does when no other tab holds the lock.
  async start(): Promise<boolean> {
    if (!navigator.locks) return true;
    for (let tries = STARTING_TRIES; ; --tries) {
      const held = await this.tryLock();
      if (held || tries === 1) {
        this.show(!held);
        return held;
      }
      await delay(TRY_AGAIN_MS);
    }
  }

  // Takes the lock when it is free; true also when the lock is refused to
  // the page, which then edits as without Web Locks.
  private tryLock(): Promise<boolean> {
    return new Promise<boolean>((answer) => {
      navigator.locks
        .request(LOCK, { ifAvailable: true }, (lock) => {
          answer(lock !== null);
          return lock === null ? undefined : this.hold();
        })
        .catch(() => answer(true));
    });
  }

  // Moves editing here: the editing tab saves and lets go, then this one
  // takes over.
  private async take(): Promise<void> {
    if (!navigator.locks || this.release !== undefined) return;
    const granted = new Promise<void>((done) => {
      navigator.locks
        .request(LOCK, () => {
          done();
          return this.hold();
        })
        .catch(() => done());
    });
    const announced = new Promise<number | undefined>((done) => {
      this.announced = done;
      void delay(ANNOUNCED_MS).then(() => done(undefined));
    });
    this.channel?.postMessage(GIVE_UP);
    await granted;
    const revision = await announced;
    this.announced = undefined;
    if (revision !== undefined) await this.untilStored(revision);
    this.editing.gained();
    this.show(false);
  }

  // Until this tab sees `revision` in the storage, or a while has passed.
  private async untilStored(revision: number): Promise<void> {
    for (let waited = 0; storedRevision(this.storage) < revision && waited < STORED_MS; waited += 20) await delay(20);
  }

  private giveUp(): void {
    this.editing.losing();
    this.channel?.postMessage(storedRevision(this.storage));
    this.show(true);
    const release = this.release!;
    this.release = undefined;
    release();
  }

  // Held until released.
  private hold(): Promise<void> {
    return new Promise<void>((release) => (this.release = release));
  }

  private show(other: boolean): void {
    this.notice.hidden = !other;
    this.form.inert = other;
  }
}
