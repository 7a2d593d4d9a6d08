// The circle in and out as CSV files, in the desktop's format. The size
// limit, the decoding, what is taken and what is refused are the core's
// (src/front_core/circle_io.h, shared with the desktop); the page reads at
// most one byte over the limit, decodes GB18030 (whose bytes the core has
// checked) with the browser's TextDecoder, and writes with its TextEncoder
// and downloads. An import over a circle that holds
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
    if (file === undefined) return;
    // A file over the limit is refused by its size, unread.
    const tooLarge = page.rules.fileTooLarge(file.size);
    if (tooLarge !== undefined) await page.tell(tooLarge, '导入');
    else await importFile(page, new Uint8Array(await file.slice(0, page.rules.circleLimits().bytes + 1).arrayBuffer()));
  });
  document.getElementById('ExportCsv')!.addEventListener('click', () => exportFile(page));
}

export async function importFile(page: Page, bytes: Uint8Array): Promise<void> {
  const decoded = page.rules.decodeCircleFile(bytes);
  if ('refusal' in decoded) {
    await page.tell(decoded.refusal, '导入');
    return;
  }
  let text: string | null = 'text' in decoded ? decoded.text : null;
  if (text === null) {
    try {
      text = new TextDecoder('gb18030', { fatal: true }).decode(bytes);
    } catch {
      // The core's refusal for bytes of no encoding follows.
    }
  }
  const taken = page.rules.importCircle(text, page.grid.records.length);
  if (taken.refusal !== undefined) {
    await page.tell(taken.refusal, '导入');
    return;
  }
  const full = page.grid.recordsRefusal(taken.records.length);
  if (full !== '') {
    await page.tell(`导入后${full}${page.rules.circleLimits().nothingImported}`, '导入');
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
