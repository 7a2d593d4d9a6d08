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

// The bar shows what the total and the personal total show, under the
// captions of their rows, from the first result on; a screen reader has
// them in the results themselves.
export function keepTotalsInView(): void {
  const bar = byId('TotalInView');
  const shown = [
    { caption: 'Label42', result: 'Label43' },
    { caption: 'Label34', result: 'Edit16' },
  ].map(({ caption, result }) => {
    const value = document.createElement('b');
    const line = document.createElement('span');
    line.append(`${byId(caption).textContent} `, value);
    return { line, value, result: byId(result) };
  });
  bar.replaceChildren(shown[0].line, ' ', shown[1].line);
  const copy = () => {
    for (const { value, result } of shown) value.textContent = result.textContent;
    bar.hidden = (byId('Edit16').textContent ?? '') === '';
  };
  copy();
  const watch = new MutationObserver(copy);
  for (const { result } of shown) watch.observe(result, { childList: true, characterData: true, subtree: true });
}
