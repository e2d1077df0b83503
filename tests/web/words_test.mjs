// The page as a phone's keyboard types into it and as a listener hears it,
// in Debian's Chromium through puppeteer-core: words replaced as keyboards
// replace them (a suggestion, an autocorrection, a selection typed over, at
// the start, the middle and the end of an answer), each making the answer
// the form takes and the flight's result; the keyboard each question gets;
// the form filling a landscape phone; a link's replay said with its
// answers and result; the legend zone by zone, once; a refused answer
// named with what the form does next; the ending day's two names; the
// break's moments as the typing input names them; a new link that comes
// as the form is drawn; a damaged program told as damaged, the README one
// link away.
//   usage: node words_test.mjs PAGE_DIR
// Exits 77 (a skip) where Chromium or puppeteer-core is missing.
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { browserOrSkip } from './browser.mjs';

const [pageDir] = process.argv.slice(2);

const page0 = 'file://' + resolve(pageDir, 'index.html');
const browser = await browserOrSkip();
let failed = 0;
const check = (ok, what) => {
  console.log((ok ? 'ok ' : 'FAIL ') + what);
  if (!ok) failed += 1;
};
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

const road = '10\n30\np\nEST\n2\n6\n15\na\nPST\n';
const answers = road.trim().split('\n');
const result = '10 hours  45  minutes';

// What a screen reader can hear of the log: every entry still there,
// unchanged, once the task that added it is over.
function hearing() {
  window.lwHeard = [];
  new MutationObserver((records) => {
    for (const r of records) {
      for (const n of r.addedNodes) {
        if (n.nodeType !== 1 || !n.closest('#said')) continue;
        const text = n.textContent;
        setTimeout(() => {
          if (n.isConnected && n.textContent === text && text.trim()) window.lwHeard.push(text);
        }, 0);
      }
    }
  }).observe(document, {childList: true, subtree: true});
}
async function open(hash = '', options = {}) {
  const p = await browser.newPage();
  if (options.viewport) await p.setViewport(options.viewport);
  await p.evaluateOnNewDocument(hearing);
  await p.goto((options.base || page0) + hash);
  if (options.started !== false) {
    await p.waitForFunction(() => document.getElementById('screen').textContent.includes('numbers ok'));
  }
  return p;
}
async function typeKeys(p, text) {
  for (const ch of text) {
    if (ch === '\n') await p.keyboard.press('Enter'); else await p.keyboard.type(ch);
  }
}
const waitText = (p, text, ms = 5000) =>
  p.waitForFunction((t) => document.getElementById('screen').textContent.includes(t),
                    {timeout: ms}, text).then(() => true, () => false);
const heard = (p) => p.evaluate(() => window.lwHeard);
const named = (p) => p.$eval('#typing', (e) => e.getAttribute('aria-label'));
const screenText = (p) => p.$eval('#screen', (e) => e.textContent);

// Words replaced as keyboards replace them. Each case types one answer of
// the road its own way; the input must hold the answer the form then
// takes, and the flight must reach its result with the road's answers.
//   suggest: [from, to, text]: a suggestion tapped (Android sends a
//     composition over the word, then commits it);
//   select: [from, to], text typed over the selection;
//   autocorrect: [from, to, text]: the browser's replacement of a range;
//   left: the cursor moved back this far first.
const replacements = [
  ['a suggestion that keeps the last letter (minute 50 to 30)', 1, '50', {suggest: [0, 2, '30']}],
  ['a suggestion at the start (hour 70 to 1, then 0 kept)', 0, '70', {suggest: [0, 1, '1']}],
  ['a suggestion over the whole zone (EDT to EST)', 3, 'EDT', {suggest: [0, 3, 'EST']}],
  ['a suggestion that shortens the word (day 22 to 2)', 4, '22', {suggest: [0, 2, '2']}],
  ['a suggestion that lengthens the word (minute 1 to 15)', 6, '1', {suggest: [0, 1, '15']}],
  ['a suggestion with the cursor inside the word (PDT to PST)', 8, 'PDT',
   {left: 2, suggest: [0, 3, 'PST']}],
  ['a letter in the middle selected and typed over (EDT, D to S)', 3, 'EDT',
   {select: [1, 2], text: 'S'}],
  ['a letter at the start selected and typed over (XST, X to P)', 8, 'XST',
   {select: [0, 1], text: 'P'}],
  ['a letter at the end selected and typed over (PSX, X to T)', 8, 'PSX',
   {select: [2, 3], text: 'T'}],
  ['an autocorrection of a selection (minute 25, 2 to 1)', 6, '25',
   {autocorrect: [0, 1, '1']}],
  ['an autocorrection in the middle (zone EXT, X to S)', 3, 'EXT', {autocorrect: [1, 2, 'S']}],
];
{
  const p = await open();
  const cdp = await p.createCDPSession();
  for (const [what, at, typed, how] of replacements) {
    let value = '';
    for (let i = 0; i < answers.length; i++) {
      if (i !== at) {
        await typeKeys(p, answers[i] + '\n');
        continue;
      }
      await typeKeys(p, typed);
      for (let k = 0; k < (how.left || 0); k++) await p.keyboard.press('ArrowLeft');
      await sleep(30);
      if (how.suggest) {
        const [from, to, text] = how.suggest;
        await cdp.send('Input.imeSetComposition', {text, selectionStart: text.length,
                                                   selectionEnd: text.length,
                                                   replacementStart: from, replacementEnd: to});
        // While it composes, the form draws the word in place of the one
        // it replaces, not beside it.
        await sleep(30);
        const composing = typed.slice(0, from) + text + typed.slice(to);
        const drawn = await screenText(p);
        check(drawn.includes(composing + ' ') && !drawn.includes(typed + text) &&
              !drawn.includes(text + typed),
              `${what}: drawn as ${composing} while it composes`);
        await cdp.send('Input.insertText', {text});
      } else if (how.select) {
        await p.evaluate(([a, b]) => document.getElementById('typing').setSelectionRange(a, b),
                         how.select);
        await cdp.send('Input.insertText', {text: how.text});
      } else {
        await p.evaluate(([a, b, text]) => {
          const el = document.getElementById('typing');
          el.setSelectionRange(a, b);
          const go = el.dispatchEvent(new InputEvent('beforeinput', {
            inputType: 'insertReplacementText', data: text, cancelable: true}));
          if (go) {
            el.setRangeText(text, a, b, 'end');
            el.dispatchEvent(new InputEvent('input', {inputType: 'insertReplacementText', data: text}));
          }
        }, how.autocorrect);
      }
      await sleep(50);
      value = await p.$eval('#typing', (e) => e.value);
      await typeKeys(p, '\n');
    }
    const reached = await waitText(p, 'Again ?', 3000);
    const took = decodeURIComponent((await p.evaluate(() => location.hash)).replace('#keys=', ''));
    const done = (await screenText(p)).includes(result);
    check(value === answers[at] && took === road && reached && done,
          `${what}: the form takes ${answers[at]} and the flight its result ` +
          `(input ${JSON.stringify(value)}, took ${JSON.stringify(took.split('\n')[at])})`);
    await p.evaluate(() => document.getElementById('again').click());
    await sleep(50);
  }
  await p.close();
}

// The keyboard each question gets: a number keyboard for the hours,
// minutes, the day and the pause, the plain one for a/p, the zone and
// Again; never capitalised, corrected or spell-checked.
{
  const p = await open();
  const want = ['decimal', 'decimal', 'text', 'text', 'decimal', 'decimal', 'decimal', 'text', 'text'];
  const got = [];
  for (const answer of answers) {
    got.push(await p.$eval('#typing', (e) => [e.getAttribute('inputmode'), e.inputMode,
      e.getAttribute('autocapitalize'), e.getAttribute('autocorrect'), e.spellcheck,
      e.getAttribute('autocomplete'), e.type].join(' ')));
    await typeKeys(p, answer + '\n');
    await sleep(30);
  }
  await waitText(p, 'Again ?');
  got.push(await p.$eval('#typing', (e) => [e.getAttribute('inputmode'), e.inputMode,
    e.getAttribute('autocapitalize'), e.getAttribute('autocorrect'), e.spellcheck,
    e.getAttribute('autocomplete'), e.type].join(' ')));
  want.push('text');
  const bad = got.filter((g, i) => g !== `${want[i]} ${want[i]} off off false off text`);
  check(bad.length === 0, `each question's keyboard (${bad.length ? JSON.stringify(got) : 'as wanted'})`);
  await p.close();
}

// Landscape: the form fills the height it has (or the width), as it fills
// the width in portrait, and everything stays in view, unzoomed.
for (const [w, h] of [[844, 390], [740, 360], [915, 412]]) {
  const p = await open('', {viewport: {width: w, height: h, isMobile: true, hasTouch: true,
                                       deviceScaleFactor: 2}});
  await sleep(200);
  const r = await p.evaluate(() => {
    const s = document.getElementById('screen').getBoundingClientRect();
    const view = window.visualViewport;
    const inside = (e) => {
      const b = e.getBoundingClientRect();
      return b.left >= -0.5 && b.top >= -0.5 && b.right <= view.width + 0.5 &&
             b.bottom <= view.height + 0.5;
    };
    return [s.width, s.height, parseFloat(getComputedStyle(document.getElementById('screen')).fontSize),
            inside(document.getElementById('screen')),
            [...document.querySelectorAll('button:not([hidden]), h1')].every(inside), view.scale];
  });
  const [sw, sh, font, formIn, restIn, scale] = r;
  check((sh >= 0.9 * h || sw >= 0.9 * w) && formIn && restIn && scale === 1,
        `landscape ${w}x${h}: the form ${sw.toFixed(0)}x${sh.toFixed(0)} px, its text ` +
        `${font.toFixed(1)} px, all in view`);
  await p.close();
}

// A link says what it replays: its answers and result, in few entries; a
// link that stops inside a flight says the values it reached.
{
  const p = await open('#keys=' + encodeURIComponent(road + 'n\n'), {started: false});
  await p.waitForFunction(() => document.getElementById('screen').hasAttribute('data-status'));
  await sleep(100);
  const all = (await heard(p)).join('\n');
  const count = (await heard(p)).length;
  check(all.includes(result) && all.includes('Hour 10, min 30, a/p p, zone EST, 24h 22') &&
        all.includes('zone PST') && all.includes('dif 645') && count <= 3,
        `a whole flight's link says its answers and result (${count} entries: ${JSON.stringify(all)})`);
  await p.close();
  const q = await open('#keys=' + encodeURIComponent('10\n30\np\nEST\n2\n'));
  await sleep(300);
  const part = (await heard(q)).join('\n');
  check(part.includes('Hour 10, min 30, a/p p, zone EST, 24h 22, min 30, Grx 27') &&
        /End time, Hour\? ?$/.test(part),
        `a link that stops inside a flight says the values it reached (${JSON.stringify(part)})`);
  await q.close();
  const flights = (road + 'y\n').repeat(99) + road + 'n\n';
  const r = await open('#keys=' + encodeURIComponent(flights), {started: false});
  await r.waitForFunction(() => document.getElementById('screen').hasAttribute('data-status'),
                          {timeout: 30000});
  await sleep(100);
  const many = await heard(r);
  check(many.length <= 3 && many.join('\n').includes(result),
        `a link of 100 flights says its last in few entries (${many.length})`);
  await r.close();
}

// Words a listener can follow: the legend zone by zone, once; a refused
// zone and a refused hour named, with what the form does next; the ending
// day's question with the notice's name for it.
{
  const p = await open();
  await typeKeys(p, '13\n10\n30\np\nXYZ\n');
  await waitText(p, 'Start time');
  await typeKeys(p, '10\n30\np\nEST\n');
  await waitText(p, 'enter 2 if end time');
  await sleep(100);
  const words = await heard(p);
  const all = words.join('\n');
  const legend = words.filter((t) => t.includes('ADT +3, AST +4, EDT +4, EST +5')).length;
  check(legend === 1 && !all.includes('ADT AST EDT') && all.includes('HST +10'),
        `the legend said zone by zone, once (${legend} times)`);
  check(all.includes("hour '13' refused: greater than 12; asked again\nStart time, Hour?"),
        'an hour asked again says why, before the question');
  check(words.some((t) => /zone 'XYZ' refused: Bad Input; the form starts afresh at the start hour/.test(t)),
        'a refused zone says which answer and that the form starts afresh at the start hour');
  const day = await named(p);
  check(/ending day/.test(day) && /Day2/.test(day) && /ending day.*Day2/.test(all),
        `the ending day's question carries both its names (${day})`);
  await p.close();
}

// The break as heard: "*Break*" a word of its own; the input named for the
// pause, then for the key that ends the run; the form's own text stays.
{
  const p = await open();
  await typeKeys(p, '10\n10');
  await p.keyboard.down('Control');
  await p.keyboard.press('c');
  await p.keyboard.up('Control');
  await waitText(p, 'Hit any key');
  const pause = await named(p);
  await sleep(100);
  const words = (await heard(p)).at(-1);
  await sleep(600);
  const waiting = await named(p);
  const screen = await screenText(p);
  check(/\n\*Break\*\nHit any key to return to system$/.test(words),
        `"*Break*" said as a word of its own (${JSON.stringify(words)})`);
  check(/wait/i.test(pause) && !/any key/i.test(pause) && /press any key to end the run/i.test(waiting),
        `the input named for the pause, then for the key (${pause} / ${waiting})`);
  check(screen.includes('10*Break*') && screen.includes('Hit any key to return to system'),
        'the form\'s own text stays');
  await typeKeys(p, 'x');
  await p.waitForFunction(() => document.getElementById('screen').hasAttribute('data-status'));
  await p.close();
}

// A new link that comes as the form is drawn, before its words are said
// (the page draws its first frame first), is the one replayed: the run
// that ends leaves the address to it.
{
  const other = '9\n0\na\nPST\n1\n1\n30\np\nEST\n';
  const p = await browser.newPage();
  await p.evaluateOnNewDocument((hash) => {
    new MutationObserver((records, observer) => {
      const screen = document.getElementById('screen');
      if (!screen || !screen.textContent.includes('10 hours  45  minutes')) return;
      observer.disconnect();
      location.hash = hash;
    }).observe(document, {childList: true, subtree: true});
  }, '#keys=' + encodeURIComponent(other));
  await p.goto(page0 + '#keys=' + encodeURIComponent(road));
  check(await waitText(p, '1 hours  30  minutes'),
        'a link opened while the form is drawn replaces the run under way');
  await p.close();
}

// A damaged program is told as damaged, not as a policy's refusal, whether
// its base64 still decodes (cut short: it no longer compiles) or not (a
// character that is no base64); the README it points to is a link.
for (const [what, damage] of [
  ['cut short', (text, start, end) =>
    text.slice(0, start + 4000) + text.slice(end - ((end - start - 4000) % 4))],
  ['a character that is no base64', (text, start) =>
    text.slice(0, start + 4000) + '!' + text.slice(start + 4001)],
]) {
  const dir = mkdtempSync(join(tmpdir(), 'lw2-damaged-'));
  try {
    for (const f of ['index.html', 'page.css', 'page.js', 'legwise2.js', 'README.txt']) {
      copyFileSync(join(pageDir, f), join(dir, f));
    }
    const wasmFile = 'legwise2.js';
    const text = readFileSync(join(dir, wasmFile), 'utf8');
    const start = text.indexOf('AGFzbQ');
    const end = text.indexOf("'", start);
    writeFileSync(join(dir, wasmFile), damage(text, start, end));
    const p = await open('', {base: 'file://' + join(dir, 'index.html'), started: false});
    const told = await p.waitForFunction(() => document.getElementById('message').textContent,
                                         {timeout: 10000}).then((h) => h.jsonValue(), () => '');
    const link = await p.$eval('#message a', (a) => [a.textContent, a.getAttribute('href')]).catch(() => null);
    check(/could not start/.test(told) && /damaged/.test(told) && !/security policy/.test(told),
          `a damaged program (${what}) told as damaged (${told})`);
    check(link !== null && /README/.test(link[0]) && existsSync(join(dir, link[1])),
          `the README one link away (${link})`);
    await p.close();
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

await browser.close();
console.log(failed === 0 ? 'words: ok' : `words: ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
