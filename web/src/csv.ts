// The circle in and out as CSV files, in the desktop's format. Which
// encoding a file is read in, what is taken and what is refused are the
// core's (src/front_core/circle_io.h, shared with the desktop); the
// page decodes, reads and writes the bytes with the browser's own
// TextDecoder, TextEncoder and downloads.
import type { Page } from './main';

const FILE_NAME = '朋友圈.csv';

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
  page.grid.setRecords(taken.records);
  // A file's values are never taken: the records get theirs at once.
  page.run(() => page.calfriends());
}

function exportFile(page: Page): void {
  download(page.rules.exportCircle(page.grid.records), FILE_NAME, 'text/csv');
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
