// A general as a share link on the page, as on the desktop
// (src/generals/ShareLinks.h): the payload, the link, its checks, its QR
// code and a friend's card are the core's (front_core/share_link.h, through
// session.ts); the page compresses with the browser's own raw deflate and
// draws the code on a canvas. Nothing leaves the page: the general travels
// in the link's fragment, which a browser never sends to a server.

import { showDialog, showMessage } from './dialogs';
import { copyText } from './main';
import type { SavedGeneral, SessionCore } from './session';

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

async function deflateRaw(bytes: Uint8Array): Promise<Uint8Array> {
  const stream = new Blob([bytes as BlobPart]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// None for data that is no raw deflate stream, or that would inflate past
// `limit` bytes (inflating stops there).
async function inflateRaw(bytes: Uint8Array, limit: number): Promise<Uint8Array | null> {
  const reader = new Blob([bytes as BlobPart]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks: Uint8Array[] = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit) {
        void reader.cancel();
        return null;
      }
      chunks.push(value);
    }
  } catch {
    return null;
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

// What the share links need of the page: its generals' host and the list.
export interface ShareHost {
  modal<T>(show: () => Promise<T>): Promise<T>;
  tell(text: string, title?: string): Promise<void>;
  add(general: SavedGeneral): void;
  fits(general: SavedGeneral): boolean;
  // Why the general cannot be added to the list; empty when it can.
  refusal(general: SavedGeneral): string;
}

const TITLE_OPEN = '打开分享链接';

export class ShareLinks {
  constructor(
    private readonly core: SessionCore,
    private readonly host: ShareHost,
  ) {}

  // The page's own address, without a fragment: where a link opens.
  async linkOf(general: SavedGeneral): Promise<string> {
    const address = location.href.split('#')[0];
    return this.core.shareLink(address, await deflateRaw(this.core.sharePayload(general)));
  }

  // The general a link holds, or why it cannot be opened.
  async open(text: string): Promise<{ general?: SavedGeneral; refusal: string }> {
    const fragment = this.core.shareFragment(text);
    if (fragment.status !== 'ok') return { refusal: fragment.refusal };
    const payload = await inflateRaw(fragment.deflated, this.core.shareLimits().maxPayload);
    // An empty payload is a damaged one: the core's refusal says so.
    const damaged = new Uint8Array();
    const read = this.core.sharedGeneral(payload ?? damaged);
    if (read.general === undefined) return read;
    if (!this.host.fits(read.general)) return this.core.sharedGeneral(damaged);
    const full = this.host.refusal(read.general);
    return full === '' ? read : { refusal: full };
  }

  // Opens a link; asks, then adds its general after the ones there.
  async openAndAdd(text: string): Promise<boolean> {
    const { general, refusal } = await this.open(text);
    if (general === undefined) {
      await this.host.tell(refusal, TITLE_OPEN);
      return false;
    }
    const name = general.inputs.Edit1 ?? '';
    const answer = await this.host.modal(() =>
      showMessage(TITLE_OPEN, `添加武将“${name}”？它会加在现有武将之后，不会覆盖任何武将。`, 'question', [
        { text: '添加', value: 'add' },
        { text: '取消', value: 'cancel' },
      ]),
    );
    if (answer !== 'add') return false;
    this.host.add(general);
    return true;
  }

  // A page opened by a link: its fragment goes, so that a reload or a
  // bookmark does not offer the general again.
  async openFromAddress(): Promise<void> {
    if (!location.hash.includes('g=')) return;
    const link = location.href;
    history.replaceState(null, '', location.href.split('#')[0]);
    await this.openAndAdd(link);
  }

  async show(general: SavedGeneral): Promise<void> {
    const link = await this.linkOf(general);
    const dialog = byId<HTMLDialogElement>('ShareDialog');
    byId<HTMLInputElement>('ShareLinkText').value = link;
    this.draw(link);
    const native = byId<HTMLButtonElement>('NativeShare');
    native.hidden = typeof navigator.share !== 'function';
    native.onclick = () => void navigator.share({ title: '战斗力计算器', url: link }).catch(() => undefined);
    byId<HTMLButtonElement>('CopyShareLink').onclick = () => void copyText(link);
    await this.host.modal(() => showDialog(dialog, () => byId<HTMLInputElement>('ShareLinkText').select()));
  }

  // The QR code, one square a module with the quiet zone around, dark on
  // light whatever the page's colours.
  private draw(link: string): void {
    const canvas = byId<HTMLCanvasElement>('ShareQr');
    const code = this.core.shareQr(link);
    const quiet = this.core.shareLimits().quietModules;
    const modules = code.size + 2 * quiet;
    const scale = Math.max(2, Math.floor(256 / modules));
    canvas.width = canvas.height = modules * scale;
    const context = canvas.getContext('2d')!;
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#000';
    code.dark.forEach((dark, n) => {
      if (dark) context.fillRect(((n % code.size) + quiet) * scale, (Math.floor(n / code.size) + quiet) * scale, scale, scale);
    });
    canvas.hidden = code.version === 0;
  }

  // Asks for a pasted link, then opens it.
  async askAndOpen(): Promise<void> {
    const dialog = byId<HTMLDialogElement>('OpenShareDialog');
    const text = byId<HTMLInputElement>('OpenShareText');
    text.value = '';
    const answer = await this.host.modal(() => showDialog(dialog, () => text.focus()));
    if (answer === 'ok') await this.openAndAdd(text.value);
  }

  holds(text: string): boolean {
    return this.core.holdsShareLink(text);
  }

  // A friend's card: the bond a pasted link becomes, at the level the
  // player picks, as a pasted line of cells; none when refused (the player
  // is told) or cancelled.
  async card(text: string, separator: string, levels: string[]): Promise<string | null> {
    const { general, refusal } = await this.open(text);
    const card = general === undefined ? { name: '', power: '', refusal } : this.core.friendCard(separator, general);
    if (card.refusal !== '') {
      await this.host.tell(card.refusal, '粘贴');
      return null;
    }
    const dialog = byId<HTMLDialogElement>('FriendCardDialog');
    byId('FriendCardText').textContent = `${card.name}：个人战斗力 ${card.power}`;
    const level = byId<HTMLSelectElement>('FriendCardLevel');
    level.replaceChildren(...levels.map((text) => new Option(text)));
    const answer = await this.host.modal(() => showDialog(dialog, () => level.focus()));
    return answer === 'ok' ? this.core.delimited([[card.name, card.power, level.value]], '\t') : null;
  }
}
