// Made for a thumb: the number keyboard for the boxes the rules read as
// numbers, and on a phone the totals kept in view beside the Calculation
// button at the bottom of the screen (the style sheet shows that bar only
// below 700 px of width).
import type { FormInput } from './rules';

const byId = (id: string) => document.getElementById(id)!;

// Every number box takes digits and the decimal separator (the rules read
// them all as floating point values).
export function askForNumberKeyboard(inputs: FormInput[]): void {
  for (const input of inputs) if (input.kind === 'number') byId(input.object).inputMode = 'decimal';
}

// The bar shows what the total and the personal total show, from the first
// result on; a screen reader has them in the results themselves.
export function keepTotalsInView(): void {
  const bar = byId('TotalInView');
  const copies: [string, string][] = [
    ['Label43', 'TotalInViewTotal'],
    ['Edit16', 'TotalInViewPersonal'],
  ];
  const copy = () => {
    for (const [from, to] of copies) byId(to).textContent = byId(from).textContent;
    bar.hidden = (byId('Edit16').textContent ?? '') === '';
  };
  copy();
  const watch = new MutationObserver(copy);
  for (const [from] of copies) watch.observe(byId(from), { childList: true, characterData: true, subtree: true });
}
