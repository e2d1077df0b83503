// The web page for everyone, in Debian's Chromium through puppeteer-core:
// by ear (the live region along the road), by touch (a phone's viewport,
// a tap, a virtual keyboard's input events, both orientations), by
// keyboard alone (Tab out of the form and to "Start again"), copy with a
// selection, links (a second one, a broken one, the address that follows
// what is typed), the bell's flashes, and a page that needs nothing it
// lacks. With --bench, the 1,000-flight link's time and longest task.
//   usage: node a11y_test.mjs PAGE_DIR [--bench]
// Exits 77 (a skip) where Chromium or puppeteer-core is missing.
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';

const [pageDir, mode] = process.argv.slice(2);
const bench = mode === '--bench';
const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => existsSync(p));
if (!chromium) {
  console.log('SKIPPED: the page tests need Chromium (apt-get install chromium)');
  process.exit(77);
}
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch (e) {
  console.log('SKIPPED: puppeteer-core is not installed (npm ci in tests/web)');
  process.exit(77);
}

const page0 = 'file://' + resolve(pageDir, 'index.html');
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args});
let failed = 0;
const check = (ok, what) => {
  console.log((ok ? 'ok ' : 'FAIL ') + what);
  if (!ok) failed += 1;
};
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

const road = '10\n30\np\nEST\n2\n6\n15\na\nPST\n';
const screenText = (p) => p.$eval('#screen', (e) => e.textContent);
async function open(hash = '', options = {}) {
  const p = await browser.newPage();
  if (options.viewport) await p.setViewport(options.viewport);
  await p.goto(page0 + hash);
  await p.waitForFunction(() => document.getElementById('screen').textContent.includes('numbers ok'));
  return p;
}
async function typeKeys(p, text) {
  for (const ch of text) {
    if (ch === '\n') await p.keyboard.press('Enter'); else await p.keyboard.type(ch);
  }
}
const waitText = (p, text, ms = 10000) =>
  p.waitForFunction((t) => document.getElementById('screen').textContent.includes(t),
                    {timeout: ms}, text);

// By ear: the questions in the form's words where they are asked, numbers
// with their labels, the result whole, and no chunk repeating the form.
{
  const p = await open();
  await typeKeys(p, road);
  await waitText(p, 'Again ?');
  await sleep(100);
  const chunks = await p.evaluate(() => window.lwSaid);
  const all = chunks.join('\n');
  const questions = ['Start time, Hour? ', 'Start time, min? ', 'Start time, a/p? ',
                     'Start time, zone? ', 'End time, ending day? ', 'End time, Hour? ',
                     'End time, zone? ', 'Again? '];
  check(questions.every((q) => all.includes(q)), 'the live region asks every question');
  check(chunks.every((c, i) => i === 0 || c.length < 400), 'no chunk repeats the whole form');
  check(chunks.length <= 12, `one chunk a line, not a key (${chunks.length})`);
  check(all.includes('24h 22, min 30, Grx 27') && all.includes('10 hours  45  minutes'),
        'numbers with their labels, the result whole');
  const region = await p.$eval('#said', (e) => [e.getAttribute('role'), e.getAttribute('aria-live')]);
  check(region[0] === 'log' && region[1] === 'polite', 'a polite log');
  const named = await p.$eval('#screen', (e) => e.getAttribute('aria-label'));
  check(Boolean(named) && (await p.$('h1')) !== null && (await p.$('#help')) !== null,
        'the form named, a heading and instructions');
  await p.close();
}

// By touch: a phone, a tap on the form, a virtual keyboard's input events.
{
  const phone = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2};
  const p = await open('', {viewport: phone});
  const box = await (await p.$('#screen')).boundingBox();
  await p.evaluate(() => document.activeElement.blur());
  await p.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  check(await p.evaluate(() => document.activeElement.id === 'typing'),
        'a tap focuses a real input (the virtual keyboard opens)');
  const input = (text) => p.evaluate((t) => {
    const el = document.getElementById('typing');
    for (const line of t.split('\n')) {
      if (line) {
        el.dispatchEvent(new InputEvent('beforeinput',
                                        {inputType: 'insertText', data: line, cancelable: true}));
      }
      el.dispatchEvent(new InputEvent('beforeinput',
                                      {inputType: 'insertLineBreak', cancelable: true}));
    }
  }, text.replace(/\n$/, ''));
  await p.evaluate(() => document.getElementById('typing').dispatchEvent(
      new InputEvent('beforeinput', {inputType: 'insertText', data: '9', cancelable: true})));
  await p.evaluate(() => document.getElementById('typing').dispatchEvent(
      new InputEvent('beforeinput', {inputType: 'deleteContentBackward', cancelable: true})));
  await input(road);
  await waitText(p, '10 hours  45  minutes').then(() => check(true, 'typed by input events'),
                                                  () => check(false, 'typed by input events'));
  for (const v of [phone, {...phone, width: 844, height: 390}]) {
    await p.setViewport(v);
    await sleep(200);
    const r = await p.evaluate(() => {
      const b = document.getElementById('screen').getBoundingClientRect();
      const w = window.visualViewport.width, h = window.visualViewport.height;
      return b.left >= 0 && b.top >= 0 && b.right <= w + 0.5 && b.bottom <= h + 0.5;
    });
    check(r, `the whole form visible, ${v.width}x${v.height}`);
  }
  await p.close();
}

// By keyboard alone: Tab leaves the form, reaches Start again, Enter presses
// it; the buttons are big enough to touch.
{
  const p = await open();
  await typeKeys(p, '12');
  await p.keyboard.press('Tab');
  check(await p.evaluate(() => document.activeElement.id === 'again'), 'Tab reaches Start again');
  await p.keyboard.down('Shift');
  await p.keyboard.press('Tab');
  await p.keyboard.up('Shift');
  check(await p.evaluate(() => document.activeElement.id === 'typing'), 'Shift+Tab comes back');
  await p.keyboard.press('Tab');
  await p.keyboard.press('Enter');
  await p.waitForFunction(() => !document.getElementById('screen').textContent.includes(' 12'));
  check(true, 'Enter on Start again starts afresh');
  const sizes = await p.$$eval('button:not([hidden])', (bs) => bs.map((b) => {
    const r = b.getBoundingClientRect();
    return r.width >= 44 && r.height >= 44;
  }));
  check(sizes.length > 0 && sizes.every(Boolean), 'buttons at least 44 by 44');
  await p.close();
}

// Copy: Ctrl+C with a selection copies; without one it breaks.
{
  const p = await open();
  await typeKeys(p, '12');
  await p.evaluate(() => {
    const range = document.createRange();
    range.selectNodeContents(document.getElementById('screen'));
    window.getSelection().removeAllRanges();
    window.getSelection().addRange(range);
    document.getElementById('typing').focus();
  });
  await p.keyboard.down('Control');
  await p.keyboard.press('c');
  await p.keyboard.up('Control');
  await sleep(200);
  check(!(await screenText(p)).includes('*Break*'), 'Ctrl+C with a selection is no break');
  await p.evaluate(() => window.getSelection().removeAllRanges());
  await p.keyboard.down('Control');
  await p.keyboard.press('c');
  await p.keyboard.up('Control');
  await waitText(p, '*Break*').then(() => check(true, 'Ctrl+C without one breaks'),
                                     () => check(false, 'Ctrl+C without one breaks'));
  // The form's text can be selected with the mouse.
  const q = await open();
  const box = await (await q.$('#screen')).boundingBox();
  await q.mouse.move(box.x + 3, box.y + 3);
  await q.mouse.down();
  await q.mouse.move(box.x + box.width * 0.5, box.y + box.height * 0.5, {steps: 8});
  await q.mouse.up();
  check(await q.evaluate(() => window.getSelection().toString().length > 200),
        'the form\'s text selected by mouse');
  await q.close();
  await p.close();
}

// Links: a second one in the same tab, a broken one, the address of what
// was typed opening the same screen.
{
  const p = await open('#keys=' + encodeURIComponent(road));
  await waitText(p, '10 hours  45  minutes');
  const other = '9\n0\na\nPST\n1\n1\n30\np\nEST\n';
  await p.evaluate((h) => { location.hash = h; }, '#keys=' + encodeURIComponent(other));
  await waitText(p, '1 hours  30  minutes').then(() => check(true, 'a second link replays'),
                                                 () => check(false, 'a second link replays'));
  await p.close();
  const broken = await open('#keys=%ZZ');
  const note = await broken.$eval('#message', (e) => e.textContent);
  const said = await broken.evaluate(() => (window.lwSaid || []).join('\n'));
  const alert = await broken.$eval('#message', (e) => e.getAttribute('role'));
  check(note.length > 0 && alert === 'alert' && !said.includes(note),
        'a broken link is told once, in an alert');
  await typeKeys(broken, '10\n');
  await waitText(broken, 'min').then(() => check(true, 'and the form still takes keys'),
                                     () => check(false, 'and the form still takes keys'));
  await broken.close();
  const typed = await open();
  await typeKeys(typed, road);
  await waitText(typed, 'Again ?');
  const address = typed.url();
  const shown = await screenText(typed);
  await typed.close();
  const again = await browser.newPage();
  await again.goto(address);
  await waitText(again, 'Again ?');
  await sleep(100);
  check((await screenText(again)) === shown, 'the address opens the same screen');
  await again.close();
}

// The bell: a held key rings at every key, the flash at most 3 times a second.
{
  const p = await open();
  const start = Date.now();
  for (let i = 0; i < 45; i++) {
    await p.evaluate(() => document.getElementById('typing').dispatchEvent(
        new KeyboardEvent('keydown', {key: '€', bubbles: true, cancelable: true})));
    await sleep(30);
  }
  await sleep(400);
  const seconds = (Date.now() - start) / 1000;
  const [bells, flashes] = await p.evaluate(() => [window.lwBells, window.lwFlashes]);
  check(bells === 45, `every key rings (${bells})`);
  check(flashes <= Math.ceil(seconds * 3) + 1 && flashes >= 2,
        `${flashes} flashes in ${seconds.toFixed(1)} s, at most 3 a second`);
  await p.close();
}

// Nothing missing: an icon inline, a text without JavaScript.
{
  const p = await browser.newPage();
  const asked = [];
  p.on('request', (r) => asked.push(r.url()));
  await p.goto(page0);
  await sleep(300);
  check(!asked.some((u) => u.includes('favicon')), 'no request for a favicon');
  const icon = await p.$eval('link[rel="icon"]', (e) => e.getAttribute('href'));
  check(icon.startsWith('data:'), 'the icon inline');
  check((await p.$('noscript')) !== null, 'a text for a browser without JavaScript');
  await p.close();
}

// 1,000 flights in a link: replayed in chunks, the tab never held for long.
{
  const flights = (road + 'y\n').repeat(999) + road + 'n\n';
  const p = await browser.newPage();
  await p.evaluateOnNewDocument(() => {
    window.lwLongest = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.lwLongest = Math.max(window.lwLongest, e.duration);
    }).observe({type: 'longtask', buffered: true});
  });
  const start = Date.now();
  await p.goto(page0 + '#keys=' + encodeURIComponent(flights));
  await p.waitForFunction(() => document.getElementById('screen').getAttribute('data-status'),
                          {timeout: 60000});
  const ms = Date.now() - start;
  const longest = await p.evaluate(() => window.lwLongest);
  check((await p.$eval('#screen', (e) => e.getAttribute('data-status'))) === '0',
        '1,000 flights in a link end with status 0');
  if (bench) {
    // The long-task observer reports only tasks over 50 ms.
    const tasks = longest > 0 ? `longest task ${longest.toFixed(0)} ms` : 'no task over 50 ms';
    console.log(`1,000-flight link: last screen after ${ms} ms, ${tasks} (goal: 1 s, none ` +
                'over 50 ms)');
  }
  await p.close();
}

await browser.close();
console.log(failed === 0 ? 'page for everyone: ok' : `page for everyone: ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
