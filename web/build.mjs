// Puts the page together from web/ and the WebAssembly build:
//   <out>/site/          index.html, style.css, app.js, rules.js, rules.wasm,
//                        manifest.webmanifest, icons/, and sw.js, the service
//                        worker that keeps them for offline use: for any
//                        static web host
//   <out>/combat-power.html  the same page in one self-contained file, which
//                        also works when opened from a file
//                        (not its manifest, icons and service worker: those
//                        only serve a site)
// Usage: node web/build.mjs <build folder> <folder holding rules.js, rules.wasm, rules-single.js>
import * as esbuild from 'esbuild';
import { makeIcons, writeServiceWorker } from './offline-build.mjs';
import { copyFile, mkdir, readFile, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [out, moduleDir] = process.argv.slice(2);
const site = join(out, 'site');
await mkdir(site, { recursive: true });

await esbuild.build({
  entryPoints: [join(here, 'src/main.ts')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome100', 'firefox100', 'safari15'],
  outfile: join(site, 'app.js'),
  logLevel: 'warning',
});
await esbuild.build({
  entryPoints: [join(here, 'style.css')],
  minify: true,
  outfile: join(site, 'style.css'),
  logLevel: 'warning',
});
await copyFile(join(here, 'index.html'), join(site, 'index.html'));
await copyFile(join(moduleDir, 'rules.js'), join(site, 'rules.js'));
await copyFile(join(moduleDir, 'rules.wasm'), join(site, 'rules.wasm'));
await copyFile(join(here, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
await makeIcons(site);
// Last, when every other file of the site is in place.
await writeServiceWorker(site);

// A "</script" inside a script would end it early.
const inlineScript = (code) => `<script>${code.replaceAll('</script', '<\\/script')}</script>`;
let html = await readFile(join(here, 'index.html'), 'utf8');
const parts = {
  '<link rel="stylesheet" href="style.css">': `<style>${await readFile(join(site, 'style.css'), 'utf8')}</style>`,
  '<script src="rules.js"></script>': inlineScript(await readFile(join(moduleDir, 'rules-single.js'), 'utf8')),
  '<script src="app.js"></script>': inlineScript(await readFile(join(site, 'app.js'), 'utf8')),
  '<link rel="icon" href="icons/icon-192.png">': '<link rel="icon" href="data:,">',
  '<link rel="manifest" href="manifest.webmanifest">\n': '',
  '<link rel="apple-touch-icon" href="icons/icon-192.png">\n': '',
};
for (const [tag, inline] of Object.entries(parts)) {
  if (!html.includes(tag)) throw new Error(`index.html has no ${tag}`);
  html = html.replace(tag, () => inline);
}
await writeFile(join(out, 'combat-power.html'), html);
