// The page's first screen on a slow phone: Chromium's CPU slowed 4x, the
// page of BASE_DIR and that of PAGE_DIR loaded in turn, each in a fresh
// browser context, from navigation to the drawn form; the median of each
// and the median of the pairs' ratios. Then a 1 MB link replayed at 4x:
// its time, its longest task, and how long a click on Start again waits
// for the fresh form.
//   usage: node start_bench.mjs BASE_DIR PAGE_DIR [PAIRS]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launch } from './browser.mjs';

const [baseDir, pageDir, pairsArg] = process.argv.slice(2);
const pairs = Number(pairsArg || 15);
const {browser, missing} = await launch();
if (browser === null) {
  console.log('start bench skipped: ' + missing);
  process.exit(0);
}
const RATE = 4;
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

async function slowPage(context) {
  const p = await context.newPage();
  const cdp = await p.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: RATE});
  return p;
}
// Navigation to the form drawn, in the page's own clock: the paint of the
// form's text, as the browser reports its largest contentful paint (the
// form is the page's largest content once drawn).
function watchingForm() {
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (e.element && e.element.closest('#screen') &&
          document.getElementById('screen').textContent.includes('numbers ok')) {
        window.lwDrawnMs = e.renderTime || e.startTime;
      }
    }
  }).observe({type: 'largest-contentful-paint', buffered: true});
}
async function firstScreen(dir) {
  const context = await browser.createBrowserContext();
  const p = await slowPage(context);
  await p.evaluateOnNewDocument(watchingForm);
  await p.goto('file://' + resolve(dir, 'index.html'));
  await p.waitForFunction(() => window.lwDrawnMs !== undefined, {timeout: 30000});
  const ms = await p.evaluate(() => window.lwDrawnMs);
  await context.close();
  return ms;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const base = [];
const page = [];
const ratios = [];
await firstScreen(pageDir);  // the files read once, as a browser's cache would have them
await firstScreen(baseDir);
for (let i = 0; i < pairs; i++) {
  // In turn, which goes first swapped at each pair.
  let a;
  let b;
  if (i % 2 === 0) {
    a = await firstScreen(baseDir);
    b = await firstScreen(pageDir);
  } else {
    b = await firstScreen(pageDir);
    a = await firstScreen(baseDir);
  }
  base.push(a);
  page.push(b);
  ratios.push(b / a);
}
console.log(`first screen, CPU ${RATE}x: ${median(page).toFixed(0)} ms median of ${pairs} ` +
            `(${Math.min(...page).toFixed(0)}-${Math.max(...page).toFixed(0)}); the page before ` +
            `${median(base).toFixed(0)} ms; ratio ${median(ratios).toFixed(2)} median of the pairs ` +
            '(goal 0.75)');

// A 1 MB link at 4x: tasks as the long-task observer reports them (only
// those over 50 ms), then Start again.
{
  const road = '10\n30\np\nEST\n2\n6\n15\na\nPST\n';
  const flights = Math.floor((1 << 20) / (road.length + 2)) - 1;
  const keys = (road + 'y\n').repeat(flights) + road + 'n\n';
  const watchingTasks = () => {
    window.lwLongest = 0;
    window.lwLong = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        window.lwLongest = Math.max(window.lwLongest, e.duration);
        window.lwLong += 1;
      }
    }).observe({type: 'longtask', buffered: true});
  };
  const context = await browser.createBrowserContext();
  const p = await slowPage(context);
  await p.evaluateOnNewDocument(watchingTasks);
  const start = Date.now();
  await p.goto('file://' + resolve(pageDir, 'index.html') + '#keys=' + encodeURIComponent(keys),
               {timeout: 120000});
  await p.waitForFunction(() => document.getElementById('screen').hasAttribute('data-status'),
                          {timeout: 120000, polling: 100});
  const ms = Date.now() - start;
  await sleep(500);
  const [longest, count] = await p.evaluate(() => [window.lwLongest, window.lwLong]);
  await context.close();
  // The same address on a page of one paragraph: the browser's own tasks.
  const bare = mkdtempSync(join(tmpdir(), 'lw2-bare-'));
  writeFileSync(join(bare, 'index.html'), '<!doctype html><title>bare</title><p>bare</p>');
  const plain = await browser.createBrowserContext();
  const b = await slowPage(plain);
  await b.evaluateOnNewDocument(watchingTasks);
  await b.goto('file://' + join(bare, 'index.html') + '#keys=' + encodeURIComponent(keys),
               {timeout: 120000});
  await sleep(1500);
  const [bareLongest, bareCount] = await b.evaluate(() => [window.lwLongest, window.lwLong]);
  await plain.close();
  rmSync(bare, {recursive: true, force: true});
  // Start again while the link replays: the fresh form's time.
  const again = await browser.createBrowserContext();
  const q = await slowPage(again);
  await q.goto('file://' + resolve(pageDir, 'index.html') + '#keys=' + encodeURIComponent(keys),
               {timeout: 120000});
  await q.waitForFunction(() => document.getElementById('screen').textContent.includes('Duration'),
                          {timeout: 120000, polling: 50});
  const clicked = await q.evaluate(() => new Promise((ok) => {
    const t = performance.now();
    document.getElementById('again').click();
    const wait = () => {
      const screen = document.getElementById('screen').textContent;
      if (location.hash === '' && screen.includes('numbers ok') && !screen.includes('Hour  min') &&
          document.getElementById('typing').getAttribute('aria-label') === 'Start time, Hour?') {
        ok(performance.now() - t);
      } else {
        setTimeout(wait, 5);
      }
    };
    wait();
  }));
  await again.close();
  const tasks = longest > 0 ? `${count} tasks over 50 ms, the longest ${longest.toFixed(0)} ms`
                            : 'no task over 50 ms';
  console.log(`1 MB link (${flights + 1} flights), CPU ${RATE}x: replayed after ${ms} ms, ${tasks}; ` +
              `Start again in the middle: the fresh form after ${clicked.toFixed(0)} ms (goal: none ` +
              `over 50 ms); a bare page at the same address: ${bareCount} over 50 ms, the longest ` +
              `${bareLongest.toFixed(0)} ms`);
}
await browser.close();
