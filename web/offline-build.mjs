// The parts of the site that make the page installable and usable offline:
// its icons, drawn from the program's own icon, and the service worker that
// names the build it keeps.
import * as esbuild from 'esbuild';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdir, readFile, readdir } from 'node:fs/promises';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const programIcon = join(here, '../packaging/icons/combat-power.svg');

const render = (size, output, svg) =>
  execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--output', output, ...(svg ? [] : [programIcon])], {
    input: svg,
  });

// icons/icon-192.png and icons/icon-512.png as the program shows its icon;
// icons/maskable-512.png for launchers that cut their own shape: the icon
// shrunk into the middle 80 %, the part every shape keeps, on a full square
// of its red.
export async function makeIcons(site) {
  const icons = join(site, 'icons');
  await mkdir(icons, { recursive: true });
  for (const size of [192, 512]) render(size, join(icons, `icon-${size}.png`));
  const svg = await readFile(programIcon, 'utf8');
  const inside = svg.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
  const maskable =
    '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">' +
    '<rect width="256" height="256" fill="#901d17"/>' +
    `<g transform="translate(128 128) scale(0.8) translate(-128 -128)">${inside}</g></svg>`;
  render(512, join(icons, 'maskable-512.png'), maskable);
}

async function filesOf(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => relative(folder, join(entry.parentPath ?? entry.path, entry.name)).split('\\').join('/'))
    .filter((file) => file !== 'sw.js')
    .sort();
}

// Writes <site>/sw.js for the files of the site as they are now: each with
// its digest, and the build's name made of them all.
export async function writeServiceWorker(site) {
  const files = {};
  for (const file of await filesOf(site))
    files[file] = `sha384-${createHash('sha384').update(await readFile(join(site, file))).digest('base64')}`;
  const version = createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
  await esbuild.build({
    entryPoints: [join(here, 'worker/sw.ts')],
    bundle: true,
    minify: true,
    format: 'iife',
    target: ['chrome100', 'firefox100', 'safari15'],
    define: { BUILD: JSON.stringify({ version, files }) },
    outfile: join(site, 'sw.js'),
    logLevel: 'warning',
  });
  return version;
}
