// The circle in and out as CSV files, in the desktop's format. Which
// encoding a file is read in, what is taken and what is refused are the
// core's (src/front_core/circle_io.h, shared with the desktop); the
// page decodes, reads and writes the bytes with the browser's own
// TextDecoder, TextEncoder and downloads. An import over a circle that holds
// records asks first, and is one step to undo.
import { showMessage } from './dialogs';
import type { Page } from './main';

const REPLACE_QUESTION = '导入的记录将替换朋友圈里现有的记录（可以用 Ctrl+Z 撤销）。继续导入吗？';

export function setUpCsv(page: Page): void {
  const input = document.getElementById('CsvFile') as HTMLInputElement;
  document.getElementById('ImportCsv')!.addEventListener('click', () => {
    input.value = '';
    input.click();
  });
  input.addEventListener('change', async () => {
    const file = input.files?.[0];
    if (file !== undefined) await importFile(page, new Uint8Array(await file.arrayBuffer()));
  });
  document.getElementById('ExportCsv')!.addEventListener('click', () => exportFile(page));
}

export async function importFile(page: Page, bytes: Uint8Array): Promise<void> {
  let text: string | null;
  try {
    text = new TextDecoder(page.rules.circleFileEncoding(bytes), { fatal: true }).decode(bytes);
  } catch {
    text = null;
  }
  const taken = page.rules.importCircle(text, page.grid.records.length);
  if (taken.refusal !== undefined) {
    await page.tell(taken.refusal, '导入');
    return;
  }
  if (page.grid.holdsRecords()) {
    const answer = await page.modal(() =>
      showMessage('导入', REPLACE_QUESTION, 'question', [
        { text: '是(Y)', value: 'yes' },
        { text: '否(N)', value: 'no' },
      ]),
    );
    if (answer !== 'yes') return;
  }
  page.grid.importRecords(taken.records);
  // A file's values are never taken: the records get theirs at once.
  page.run(() => page.calfriends());
}

function exportFile(page: Page): void {
  download(page.rules.exportCircle(page.grid.records), page.rules.circleFileName(page.generals.currentName()), 'text/csv');
}

// Offers a text as a file to save, in UTF-8.
export function download(text: string, name: string, type: string): void {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([new TextEncoder().encode(text)], { type: `${type};charset=utf-8` }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
}
