// The circle in and out as CSV files (still to come).
import type { Page } from './main';

export function setUpCsv(_page: Page): void {}
