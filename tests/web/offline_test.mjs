// The page as an installed web app, in Debian's Chromium through
// puppeteer-core, served from a copy of the built folder holding only the
// files its service worker names: Chrome finds nothing that keeps it from
// being installed; after one visit, with the test's server stopped, a new
// tab draws the form, computes a typed flight and replays a #keys= link
// with the same last screen as online; a second build's files (every one of
// them changed, the worker written again by the build's own script) reach
// a new tab within three visits, while a tab of the first stays open, and
// the first build's kept files go (but not while the server holds part of
// each build);
// opened from the folder (file://) the page has no worker and logs no
// error. No tab sees a Content-Security-Policy violation. With --bench,
// the first screen of a visit online (nothing kept) and of one offline.
//   usage: node offline_test.mjs PAGE_DIR [--bench]   (CMAKE names cmake, if not on the path)
// Exits 77 (a skip) where Chromium or puppeteer-core is missing.
import { spawnSync } from 'node:child_process';
import { appendFileSync, copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync,
         statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { browserOrSkip } from './browser.mjs';

const [pageDir, mode] = process.argv.slice(2);
const bench = mode === '--bench';
const source = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
if (!existsSync(join(pageDir, 'worker.js'))) {
  console.log(`FAIL: no page in ${pageDir}: build it with make web`);
  process.exit(1);
}

// The worker's list of the page's files, as the build wrote it.
const build = JSON.parse(/^const BUILD = (.*);$/m.exec(
    readFileSync(join(pageDir, 'worker.js'), 'utf8'))[1]);
const names = build.files.map((f) => f.name);

let failed = 0;
const check = (ok, what) => {
  console.log((ok ? 'ok ' : 'FAIL ') + what);
  if (!ok) failed += 1;
};
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const road = '10\n30\np\nEST\n2\n6\n15\na\nPST\n';
const link = '#keys=' + encodeURIComponent(road + 'n\n');

// The folder as it would be copied to a server: the worker's files and the
// worker, nothing else of the build folder.
const folders = [];
function copyPage() {
  const folder = mkdtempSync(join(tmpdir(), 'lw2-offline-'));
  folders.push(folder);
  for (const name of [...names, 'worker.js']) copyFileSync(join(pageDir, name), join(folder, name));
  return folder;
}

// A static server of one folder, with no caching headers (as a plain one
// is), that records what it was asked for; stopped, it refuses connections.
const TYPES = {html: 'text/html', css: 'text/css', js: 'text/javascript', png: 'image/png',
               svg: 'image/svg+xml', webmanifest: 'application/manifest+json'};
async function serve(folder) {
  const asked = [];
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
    asked.push(name);
    try {
      const body = readFileSync(join(folder, name));
      response.writeHead(200, {'Content-Type': TYPES[name.split('.').pop()] || 'text/plain'});
      response.end(body);
    } catch (e) {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const stop = () => new Promise((ok) => {
    server.close(ok);
    server.closeAllConnections();
  });
  return {url: `http://127.0.0.1:${server.address().port}/`, asked, stop};
}

const browser = await browserOrSkip();

// A tab that records policy violations, errors in the console and failed
// requests, at `url`, once the form is drawn.
const violations = [];
async function open(context, url) {
  const p = await context.newPage();
  p.lwErrors = [];
  p.on('console', (m) => { if (m.type() === 'error') p.lwErrors.push(m.text()); });
  p.on('pageerror', (e) => p.lwErrors.push(String(e)));
  p.on('requestfailed', (r) => p.lwErrors.push('request failed: ' + r.url()));
  await p.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error('policy violation: ' + e.violatedDirective + ' ' + e.blockedURI);
    });
  });
  p.on('console', (m) => {
    if (m.text().startsWith('policy violation')) violations.push(m.text());
  });
  await p.goto(url);
  await p.waitForFunction(
      () => document.getElementById('screen').textContent.includes('numbers ok'), {timeout: 10000});
  return p;
}
const screenText = (p) => p.$eval('#screen', (e) => e.textContent);
async function lastScreen(p) {
  await p.waitForFunction(() => document.getElementById('screen').hasAttribute('data-status'),
                          {timeout: 10000});
  return [await screenText(p), await p.$eval('#screen', (e) => e.getAttribute('data-status'))];
}
async function typeKeys(p, text) {
  for (const ch of text) {
    if (ch === '\n') await p.keyboard.press('Enter'); else await p.keyboard.type(ch);
  }
}
// A visit's end, as a user's comes: the page has a worker that controls
// it, the server has been asked for the worker since `since` (the check
// for a new build, which Chrome may hold back a second or two), and no
// worker is installing or waiting for a second (or ten seconds have gone).
async function settled(p, server, since) {
  await p.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
  for (const deadline = Date.now() + 10000; !server.asked.slice(since).includes('worker.js');) {
    if (Date.now() > deadline) throw new Error('the page never asked for its worker');
    await sleep(50);
  }
  for (let still = 0, tries = 0; still < 10 && tries < 100; tries++) {
    const busy = await p.evaluate(() => navigator.serviceWorker.getRegistration().then(
        (r) => !r || r.installing !== null || r.waiting !== null));
    still = busy ? 0 : still + 1;
    await sleep(100);
  }
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Installed, then offline.
{
  const server = await serve(copyPage());
  const context = browser.defaultBrowserContext();
  // The first visit, from the network: the link's last screen online.
  const p = await open(context, server.url + 'index.html' + link);
  const [want, wantStatus] = await lastScreen(p);
  await settled(p, server, 0);
  const cdp = await p.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        'Chrome finds nothing that keeps the page from being installed (' +
        installabilityErrors.map((e) => e.errorId).join(', ') + ')');
  const told = await cdp.send('Page.getAppManifest');
  check(told.errors.length === 0,
        `the manifest reads without error (${JSON.stringify(told.errors)})`);
  const manifest = JSON.parse(told.data);
  await cdp.detach();
  const sizes = manifest.icons.map((i) => i.sizes);
  check(manifest.display === 'standalone' && manifest.short_name &&
        sizes.includes('192x192') && sizes.includes('512x512'),
        `a standalone app with icons of ${sizes.join(', ')}`);
  const unlisted = server.asked.filter((n) => n !== 'worker.js' && !names.includes(n));
  check(unlisted.length === 0, `the worker keeps every file the page asked for (${unlisted})`);
  await p.close();

  const firstOnline = [];
  if (bench) {
    // Each visit at an address of its own (a port), where nothing is kept.
    for (let i = 0; i < 10; i++) {
      const fresh = await serve(copyPage());
      const q = await open(context, fresh.url + 'index.html');
      firstOnline.push(await q.evaluate(() => window.lwFirstFrameMs));
      await q.close();
      await fresh.stop();
    }
  }
  await server.stop();
  check(!(await fetch(server.url).then(() => true, () => false)), 'the server is stopped');

  const q = await open(context, server.url + 'index.html' + link);
  const [got, status] = await lastScreen(q);
  check(got === want && status === '0' && wantStatus === '0',
        'offline, a link replays to the same last screen as online, status 0');
  await q.close();
  const r = await open(context, server.url);
  await r.click('#screen');
  await typeKeys(r, road + 'n\n');
  const [typed] = await lastScreen(r);
  check(typed === want, 'offline, the folder\'s address opens the form and a typed flight ' +
                        'ends on the same screen');
  await r.close();
  if (bench) {
    // Offline with the worker running (a visit soon after another), and
    // with it stopped first, as after the browser was closed.
    const firstOffline = [];
    const firstCold = [];
    const blank = await context.newPage();
    const workers = await blank.createCDPSession();
    await workers.send('ServiceWorker.enable');
    for (let i = 0; i < 20; i++) {
      if (i % 2) await workers.send('ServiceWorker.stopAllWorkers');
      const s = await open(context, server.url + 'index.html');
      (i % 2 ? firstCold : firstOffline).push(await s.evaluate(() => window.lwFirstFrameMs));
      await s.close();
    }
    await workers.detach();
    await blank.close();
    const kib = (n) => statSync(join(pageDir, n)).size / 1024;
    const kept = names.map(kib).reduce((a, b) => a + b, 0);
    const line = (what, ms) => console.log(`first screen, ${what} ${median(ms).toFixed(0)} ms ` +
                                           'median of 10');
    line('online, nothing kept: ', firstOnline);
    line('offline, worker running:', firstOffline);
    line('offline, worker stopped:', firstCold);
    console.log(`kept for offline: ${kept.toFixed(0)} KiB in ${names.length} files, the worker ` +
                `${kib('worker.js').toFixed(1)} KiB`);
  }
}

// A second build reaches its users.
{
  const folder = copyPage();
  const server = await serve(folder);
  const context = browser.defaultBrowserContext();
  const marks = (p) => p.evaluate(() => [
    document.querySelector('meta[name="lw-build"]') !== null,
    getComputedStyle(document.body).getPropertyValue('--lw-build').trim() === '2',
    (window.lwBuild || []).sort().join(' ')]);
  const scripts = names.filter((n) => n.endsWith('.js')).sort().join(' ');
  const first = await open(context, server.url + 'index.html');
  await settled(first, server, 0);
  const before = await marks(first);
  // The first tab stays open throughout, as an installed app's window may:
  // the new build must not wait for it to close.
  // Every file of the page changed as a rebuild changes it, and the worker
  // written again as the build writes it.
  for (const name of names) {
    const file = join(folder, name);
    if (name.endsWith('.html')) {
      const html = readFileSync(file, 'utf8');
      writeFileSync(file, html.replace('</head>', '<meta name="lw-build" content="2">\n</head>'));
    } else if (name.endsWith('.css')) {
      appendFileSync(file, '\nbody { --lw-build: 2; }\n');
    } else if (name.endsWith('.js')) {
      appendFileSync(file, `\n(window.lwBuild = window.lwBuild || []).push('${name}');\n`);
    } else if (name.endsWith('.svg')) {
      writeFileSync(file, readFileSync(file, 'utf8').replace('</svg>', '<!-- 2 --></svg>'));
    } else if (name.endsWith('.webmanifest')) {
      writeFileSync(file, readFileSync(file, 'utf8').replace('"LegWise 2"', '"LegWise 2 "'));
    }
  }
  const written = spawnSync(process.env.CMAKE || 'cmake', [
    `-DDIR=${folder}`, `-DFILES=${names.join(',')}`,
    `-DSOURCE=${join(source, 'src/web/page/worker.js.in')}`, `-DOUT=${join(folder, 'worker.js')}`,
    '-P', join(source, 'cmake/web_worker.cmake')]);
  check(written.status === 0, 'the second build\'s worker written ' + written.stderr);
  // Half copied to the server (its index.html still the first build's),
  // the second build is not kept: a new tab opens the first whole.
  const second = readFileSync(join(folder, 'index.html'));
  copyFileSync(join(pageDir, 'index.html'), join(folder, 'index.html'));
  const since = server.asked.length;
  const half = await open(context, server.url + 'index.html');
  await settled(half, server, since);
  await half.close();
  const mixed = await open(context, server.url + 'index.html');
  const whole = await marks(mixed);
  await mixed.close();
  check(!whole[0] && !whole[1] && whole[2] === '',
        `a half-copied second build is not kept: the first opens whole (${whole})`);
  writeFileSync(join(folder, 'index.html'), second);
  let visits = 0;
  let after = before;
  while (visits < 3) {
    visits += 1;
    const since = server.asked.length;
    const p = await open(context, server.url + 'index.html');
    after = await marks(p);
    if (after[0] && after[1] && after[2] === scripts) {
      await p.close();
      break;
    }
    await settled(p, server, since);
    await p.close();
  }
  check(!before[0] && !before[1] && before[2] === '',
        'the first visit opens the first build');
  check(after[0] && after[1] && after[2] === scripts,
        `the second build's index.html, page.css and ${scripts} reach a new tab at visit ` +
        `${visits}, the first build's tab still open (${after})`);
  await first.close();
  const p = await open(context, server.url + 'index.html' + link);
  const [, status] = await lastScreen(p);
  const kept = await p.evaluate(() => caches.keys());
  check(status === '0' && kept.length === 1,
        `the second build computes the flight, and only its files are kept (${kept.length})`);
  await p.close();
  await server.stop();
}

// From the folder: as before, no worker, nothing in the console.
{
  const context = browser.defaultBrowserContext();
  const p = await open(context, 'file://' + resolve(pageDir, 'index.html') + link);
  const [, status] = await lastScreen(p);
  await sleep(300);
  const controlled = await p.evaluate(() => Boolean(navigator.serviceWorker &&
                                                    navigator.serviceWorker.controller));
  check(status === '0' && !controlled && p.lwErrors.length === 0,
        `from the folder the link ends with status 0, with no worker and no error (${p.lwErrors})`);
  await p.close();
}

check(violations.length === 0, `no policy violation in any tab (${violations})`);
await browser.close();
for (const folder of folders) rmSync(folder, {recursive: true, force: true});
console.log(failed === 0 ? 'page offline: ok' : `page offline: ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
