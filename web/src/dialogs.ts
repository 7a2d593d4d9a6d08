// The page's message boxes: modal, so that, as on the desktop, nothing else
// can be pressed until the box is answered.

export type MessageKind = 'error' | 'question' | 'warning';

export interface Choice {
  text: string;
  value: string;
}

const box = () => document.getElementById('MessageBox') as HTMLDialogElement;

// Shows a box and resolves with the value of the button pressed; Esc
// answers with the last choice (the cancelling one where there are two).
export function showMessage(title: string, text: string, kind: MessageKind, choices: Choice[]): Promise<string> {
  const dialog = box();
  const opener = document.activeElement as HTMLElement | null;
  document.getElementById('MessageTitle')!.textContent = title;
  document.getElementById('MessageText')!.textContent = text;
  document.getElementById('MessageIcon')!.className = kind;
  const buttons = document.getElementById('MessageButtons')!;
  buttons.replaceChildren(
    ...choices.map((choice) => {
      const button = document.createElement('button');
      button.type = 'submit';
      button.value = choice.value;
      button.textContent = choice.text;
      return button;
    }),
  );
  dialog.returnValue = '';
  return new Promise((resolve) => {
    dialog.addEventListener(
      'close',
      () => {
        opener?.focus?.();
        resolve(dialog.returnValue || choices[choices.length - 1].value);
      },
      { once: true },
    );
    dialog.showModal();
    // The safe answer has the focus, as the desktop's boxes have it.
    (buttons.lastElementChild as HTMLButtonElement).focus();
  });
}

export const OK: Choice[] = [{ text: 'OK', value: 'ok' }];

// Shows one of the page's own dialogs (a <form method="dialog">), puts the
// focus on `focus`, and resolves with the value of the button that closed it
// ("" for Esc).
export function showDialog(dialog: HTMLDialogElement, focus: () => void): Promise<string> {
  dialog.returnValue = '';
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
    dialog.showModal();
    focus();
  });
}
