// Pointing the player at the text to correct after an error box, as the
// desktop does: the control gets the focus with its text selected, a red
// frame, aria-invalid, and the tip beside it as text the player can read
// (tied to the control with aria-describedby). The mark stays until the
// text changes.

const TIP_ID = 'ErrorTip';

let marked: HTMLInputElement | null = null;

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

// Puts the tip right under the control, kept inside the viewport's width.
function placeTip(): void {
  const tip = document.getElementById(TIP_ID);
  if (marked === null || tip === null || !marked.isConnected) return;
  const box = marked.getBoundingClientRect();
  const width = Math.min(tip.offsetWidth, document.documentElement.clientWidth - 8);
  const left = Math.max(4, Math.min(box.left, document.documentElement.clientWidth - width - 4));
  tip.style.left = `${left + window.scrollX}px`;
  tip.style.top = `${box.bottom + window.scrollY + 4}px`;
}

export function unmark(): void {
  if (marked !== null) {
    marked.classList.remove('marked');
    marked.removeAttribute('aria-invalid');
    marked.removeAttribute('aria-describedby');
    marked.removeEventListener('input', unmark);
    marked = null;
  }
  document.getElementById(TIP_ID)?.remove();
}

export function markInput(control: HTMLInputElement, tip: string): void {
  unmark();
  marked = control;
  control.classList.add('marked');
  control.setAttribute('aria-invalid', 'true');
  const element = tipElement();
  element.textContent = tip;
  control.setAttribute('aria-describedby', TIP_ID);
  control.addEventListener('input', unmark);
  control.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  control.focus();
  control.select();
  placeTip();
}

window.addEventListener('resize', placeTip);
// A grid scrolled under the tip takes it along.
document.addEventListener('scroll', placeTip, true);
