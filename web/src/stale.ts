// Results that a stopped calculation did not reach keep their texts, but are
// drawn as out of date (style.css, .stale) and described so to a screen
// reader, by the page's note (#StaleNote), until a calculation writes them.

const NOTE_ID = 'StaleNote';

export function showStale(element: HTMLElement, stale: boolean): void {
  element.classList.toggle('stale', stale);
  if (stale) element.setAttribute('aria-describedby', NOTE_ID);
  else if (element.getAttribute('aria-describedby') === NOTE_ID) element.removeAttribute('aria-describedby');
}
