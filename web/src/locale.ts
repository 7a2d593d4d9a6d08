// The decimal separator of the browser's language, as the desktop reads it
// from the system's regional settings: its one character, or "." when the
// language's symbol cannot be had or is longer.
export function decimalSeparator(): string {
  try {
    const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === 'decimal');
    return part !== undefined && part.value.length === 1 ? part.value : '.';
  } catch {
    return '.';
  }
}
