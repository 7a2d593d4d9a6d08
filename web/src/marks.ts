// Pointing the player at the text to correct after an error box, as the
// desktop does: the control gets the focus with its text selected, a red
// frame, aria-invalid, and the tip beside it as text the player can read
// (tied to the control with aria-describedby). The mark stays until the
// text changes. A grid cell drawn anew (the grid draws only the records in
// view) takes the mark over from the one it replaces; while the marked
// cell is not drawn, its tip is hidden.

const TIP_ID = 'ErrorTip';

let marked: HTMLInputElement | null = null;
// Told when the mark goes.
let onUnmark: (() => void) | undefined;

function tipElement(): HTMLElement {
  let tip = document.getElementById(TIP_ID);
  if (tip === null) {
    tip = document.createElement('p');
    tip.id = TIP_ID;
    tip.className = 'error-tip';
    tip.setAttribute('role', 'note');
    document.body.append(tip);
  }
  return tip;
}

// Puts the tip right under the control, kept inside the viewport's width;
// hidden while the control is not on the page.
export function placeTip(): void {
  const tip = document.getElementById(TIP_ID);
  if (marked === null || tip === null) return;
  tip.hidden = !marked.isConnected;
  if (tip.hidden) return;
  const box = marked.getBoundingClientRect();
  const width = Math.min(tip.offsetWidth, document.documentElement.clientWidth - 8);
  const left = Math.max(4, Math.min(box.left, document.documentElement.clientWidth - width - 4));
  tip.style.left = `${left + window.scrollX}px`;
  tip.style.top = `${box.bottom + window.scrollY + 4}px`;
}

function release(control: HTMLInputElement): void {
  control.classList.remove('marked');
  control.removeAttribute('aria-invalid');
  control.removeAttribute('aria-describedby');
  control.removeEventListener('input', unmark);
}

function hold(control: HTMLInputElement): void {
  marked = control;
  control.classList.add('marked');
  control.setAttribute('aria-invalid', 'true');
  control.setAttribute('aria-describedby', TIP_ID);
  control.addEventListener('input', unmark);
}

export function unmark(): void {
  if (marked !== null) {
    release(marked);
    marked = null;
  }
  document.getElementById(TIP_ID)?.remove();
  const told = onUnmark;
  onUnmark = undefined;
  told?.();
}

// `gone` is told when the mark goes: the text changed, or another was marked.
export function markInput(control: HTMLInputElement, tip: string, gone?: () => void): void {
  unmark();
  onUnmark = gone;
  hold(control);
  tipElement().textContent = tip;
  control.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  control.focus();
  control.select();
  placeTip();
}

// The marked cell drawn anew: the mark moves to it, the focus does not.
export function moveMark(control: HTMLInputElement): void {
  if (marked === null || marked === control) return;
  release(marked);
  hold(control);
  placeTip();
}

window.addEventListener('resize', placeTip);
// A grid scrolled under the tip takes it along.
document.addEventListener('scroll', placeTip, true);

// Notes on boxes whose texts a calculation took but that may not say what
// the player meant. A note's tip shows as text at the end of its boxes'
// group, in the page's flow (so that several never cover each other or a
// box), tied to each box with aria-describedby; a box leaves its note when
// its text changes, and each calculation shows its own notes afresh.
const NOTE_PREFIX = 'NoteTip';

export function showNotes(notes: { control: HTMLInputElement; tip: string }[]): void {
  for (const control of document.querySelectorAll<HTMLInputElement>('input.noted')) leaveNote(control);
  for (const old of document.querySelectorAll(`[id^="${NOTE_PREFIX}"]`)) old.remove();
  let count = 0;
  for (const { control, tip } of notes) {
    const group = control.closest('fieldset') ?? control.parentElement!;
    let note = [...group.querySelectorAll<HTMLElement>('.note-tip')].find((each) => each.textContent === tip);
    if (note === undefined) {
      note = document.createElement('p');
      note.id = `${NOTE_PREFIX}${++count}`;
      note.className = 'note-tip';
      note.textContent = tip;
      group.append(note);
    }
    control.classList.add('noted');
    control.setAttribute('aria-describedby', note.id);
    control.addEventListener('input', noteLeft);
  }
}

function leaveNote(control: HTMLInputElement): void {
  const note = document.getElementById(control.getAttribute('aria-describedby') ?? '');
  control.classList.remove('noted');
  control.removeAttribute('aria-describedby');
  control.removeEventListener('input', noteLeft);
  if (note !== null && document.querySelector(`[aria-describedby="${note.id}"]`) === null) note.remove();
}

function noteLeft(event: Event): void {
  leaveNote(event.target as HTMLInputElement);
}
