// The web page for everyone, in Debian's Chromium through puppeteer-core:
// by ear (the live region along the road; every entry of the log that
// stays long enough to be read, along a road with a refused zone, a
// notice, a break and the end; the typing input's value and name), by
// touch (a phone's viewport, a tap, a virtual keyboard's input events and
// compositions, its deletions whether or not the browser honours their
// cancel, both orientations, the keyboard open, the page's own notes in
// view, no zoom), by keyboard alone (Tab out of the form and to "Start
// again"), copy with a selection, Copy link, links (a second one, a
// broken one, the address that follows what is typed, long ones), the
// bell's flashes, the page under its own Content-Security-Policy and
// under one without WebAssembly (offering nothing that cannot work), and
// a page that needs nothing it lacks. With --bench, the 1,000-flight
// link's and the long links' time and longest task.
//   usage: node a11y_test.mjs PAGE_DIR [--bench]
// Exits 77 (a skip) where Chromium or puppeteer-core is missing.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { resolve } from 'node:path';
import { browserOrSkip } from './browser.mjs';

const [pageDir, mode] = process.argv.slice(2);
const bench = mode === '--bench';

const page0 = 'file://' + resolve(pageDir, 'index.html');
const browser = await browserOrSkip();
let failed = 0;
const check = (ok, what) => {
  console.log((ok ? 'ok ' : 'FAIL ') + what);
  if (!ok) failed += 1;
};
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

const road = '10\n30\np\nEST\n2\n6\n15\na\nPST\n';
const screenText = (p) => p.$eval('#screen', (e) => e.textContent);
// What a screen reader can hear of the log: every entry added to it that
// is still there, unchanged, once the task that added it is over (a text
// set and replaced in one task is never said).
function hearing() {
  window.lwHeard = [];
  new MutationObserver((records) => {
    for (const r of records) {
      for (const n of r.type === 'characterData' ? [r.target] : r.addedNodes) {
        const where = n.nodeType === 1 ? n : n.parentElement;
        if (!where || !where.closest('#said')) continue;
        const text = n.textContent;
        setTimeout(() => {
          if (n.isConnected && n.textContent === text && text.trim()) window.lwHeard.push(text);
        }, 0);
      }
    }
  }).observe(document, {childList: true, subtree: true, characterData: true});
}
// Tasks over 50 ms, as the long-task observer reports them.
function watchingTasks() {
  window.lwLongest = 0;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.lwLongest = Math.max(window.lwLongest, e.duration);
  }).observe({type: 'longtask', buffered: true});
}
// Whether the address was replaced in a task that also painted the form
// (replacing a long address takes long: it wants a task of its own). The
// task that painted is over at its microtask checkpoint (a timer might
// fire later than a task queued after it: timers nested deep are delayed).
function watchingAddress() {
  window.lwAddressWithFrame = false;
  let painting = false;
  const html = Object.getOwnPropertyDescriptor(Element.prototype, 'innerHTML');
  Object.defineProperty(Element.prototype, 'innerHTML', {...html, set(v) {
    if (this.id === 'screen' && !painting) {
      painting = true;
      queueMicrotask(() => { painting = false; });
    }
    html.set.call(this, v);
  }});
  const replace = history.replaceState.bind(history);
  history.replaceState = (...a) => {
    if (painting) window.lwAddressWithFrame = true;
    replace(...a);
  };
}
async function open(hash = '', options = {}) {
  const p = await browser.newPage();
  if (options.viewport) await p.setViewport(options.viewport);
  await p.evaluateOnNewDocument(hearing);
  await p.evaluateOnNewDocument(() => {
    window.lwViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.lwViolations.push(e.violatedDirective);
    });
  });
  if (options.before) await p.evaluateOnNewDocument(options.before, options.arg);
  await p.goto((options.base || page0) + hash);
  await p.waitForFunction(() => document.getElementById('screen').textContent.includes('numbers ok'));
  return p;
}
const pressCtrlC = async (p) => {
  await p.keyboard.down('Control');
  await p.keyboard.press('c');
  await p.keyboard.up('Control');
};
async function typeKeys(p, text) {
  for (const ch of text) {
    if (ch === '\n') await p.keyboard.press('Enter'); else await p.keyboard.type(ch);
  }
}
const waitText = (p, text, ms = 10000) =>
  p.waitForFunction((t) => document.getElementById('screen').textContent.includes(t),
                    {timeout: ms}, text);

// An edit as a browser makes it: beforeinput; then, unless it was
// cancelled (or always, as Chrome on Android deletes even then), the edit
// of the value and caret as the handlers left them; then input.
const edit = (p, type, data = null, always = false) => p.evaluate((t, d, always) => {
  const el = document.getElementById('typing');
  const go = el.dispatchEvent(new InputEvent('beforeinput', {inputType: t, data: d, cancelable: true}));
  if (!go && !always) return;
  let [a, b] = [el.selectionStart, el.selectionEnd];
  if (a === b && t === 'deleteContentBackward') a = Math.max(0, a - 1);
  if (a === b && t === 'deleteContentForward') b = Math.min(el.value.length, b + 1);
  el.setRangeText(t.startsWith('insert') ? d || '' : '', a, b, 'end');
  el.dispatchEvent(new InputEvent('input', {inputType: t, data: d}));
}, type, data, always);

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
                     'Start time, zone? ', 'End time, ending day (Day2)? ', 'End time, Hour? ',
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

// Every moment heard, in order, along a road with a refused zone, the
// notice of an end not after the start, a break and the end of the run.
{
  const p = await open();
  const heard = () => p.evaluate(() => window.lwHeard);
  await typeKeys(p, '10\n30\np\nXYZ\n');
  await typeKeys(p, '10\n30\np\nEST\n1\n10\n30\np\nEST\n');
  await waitText(p, 'You have entered');
  await typeKeys(p, '0\n12');
  await pressCtrlC(p);
  await waitText(p, 'Hit any key');
  await sleep(100);
  const waiting = (await heard()).at(-1);
  await sleep(400);
  await typeKeys(p, 'x');
  await p.waitForFunction(() => document.getElementById('screen').hasAttribute('data-status'));
  await sleep(100);
  const ended = await p.evaluate(() => {
    const note = document.getElementById('ended');
    return [note.textContent, note.getBoundingClientRect().height > 0,
            document.activeElement.id];
  });
  await p.keyboard.press('q');
  await sleep(100);
  const all = await heard();
  const road = [/^This is LegWise$/, /Start time, Hour\? ?$/, /^zone 'XYZ' refused: Bad Input; the form starts afresh at the start hour$/,
                /Start time, Hour\? ?$/, /^Refused: [^]*You have entered an ending time[^]*Enter to go on\? ?$/,
                /Start time, Hour\? ?$/, /\*Break\*\nHit any key to return to system$/,
                /^The run has ended\.$/, /^The run has ended\. Start again/];
  let at = 0;
  const missing = road.filter((want) => {
    const found = all.findIndex((t, i) => i >= at && want.test(t));
    if (found >= 0) at = found + 1;
    return found < 0;
  });
  check(missing.length === 0, 'every moment heard, in order' +
        (missing.length ? ` (missing ${missing[0]} in ${JSON.stringify(all)})` : ''));
  check(/\*Break\*\nHit any key to return to system$/.test(waiting),
        'the break\'s two lines heard whole while they wait');
  check(ended[0] === 'The run has ended.' && ended[1] && ended[2] === 'again',
        'the end shown beside the form, the focus on Start again');
  await p.close();
}

// The typing input holds the answer being typed and names the question.
{
  const p = await open();
  await typeKeys(p, '10\n35');
  await p.keyboard.press('ArrowLeft');
  await sleep(100);
  const at = () => p.$eval('#typing', (e) => [e.value, e.selectionStart, e.getAttribute('aria-label')]);
  const [value, cursor, name] = await at();
  check(value === '35' && cursor === 1 && name === 'Start time, min?',
        `the input holds the answer, its cursor and the question (${value}, ${cursor}, ${name})`);
  await p.keyboard.down('Shift');
  await p.keyboard.press('Tab');
  await p.keyboard.up('Shift');
  await p.keyboard.press('Tab');
  const back = await at();
  check(back[0] === '35' && back[2] === 'Start time, min?', 'and still does when Tab comes back');
  await typeKeys(p, '\n');
  await sleep(100);
  const next = await at();
  check(next[0] === '' && next[2] === 'Start time, a/p?', 'the next question empties it');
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
  await edit(p, 'insertText', '9');
  await edit(p, 'deleteContentBackward');
  await input(road);
  await waitText(p, '10 hours  45  minutes').then(() => check(true, 'typed by input events'),
                                                  () => check(false, 'typed by input events'));
  // Turned, and with the keyboard open (the page resized to what it
  // leaves): the form, its cursor's row and the buttons in view, unzoomed.
  await p.focus('#typing');
  const landscape = {...phone, width: 844, height: 390};
  for (const [v, what, all] of [[phone, 'portrait', true], [landscape, 'landscape', true],
                                [phone, 'portrait again', true],
                                [{...phone, height: 420}, 'keyboard open', true],
                                [{...landscape, height: 160}, 'keyboard open, landscape', false]]) {
    await p.setViewport(v);
    await sleep(200);
    const r = await p.evaluate((all) => {
      const view = window.visualViewport;
      const inside = (e) => {
        const b = e.getBoundingClientRect();
        return b.left >= -0.5 && b.top >= -0.5 && b.right <= view.width + 0.5 &&
               b.bottom <= view.height + 0.5;
      };
      const buttons = !all || [...document.querySelectorAll('button')].every(inside);
      return [inside(document.getElementById('screen')), inside(document.getElementById('typing')),
              buttons, view.scale, document.documentElement.scrollWidth <= window.innerWidth];
    }, all);
    check(r[0] && r[1] && r[2], `the whole form visible, the cursor's row too, ${what}`);
    check(r[3] === 1 && r[4], `no zoom and nothing wider than the view, ${what} (${r[3]})`);
  }
  await p.close();
}

// The page's own notes refit the form: a broken link's message in a short
// window, with no resize after it; the end's long note (a key typed after
// the end) on a narrow phone, then turned to landscape. Start again, Copy
// link and the notes stay in view.
{
  const inView = (p) => p.evaluate(() => {
    const view = window.visualViewport;
    return ['screen', 'message', 'again', 'ended', 'share'].filter((id) => {
      const b = document.getElementById(id).getBoundingClientRect();
      return b.height > 0 && (b.top < -0.5 || b.bottom > view.height + 0.5);
    });
  });
  for (const [w, h, mobile] of [[740, 360, true], [1024, 500, false]]) {
    const p = await open('#keys=%ZZ', {viewport: {width: w, height: h, isMobile: mobile,
                                                  hasTouch: mobile}});
    await sleep(200);
    const out = await inView(p);
    check(out.length === 0, `a broken link's message, ${w}x${h}: all in view (out: ${out})`);
    await p.close();
  }
  const phone = {width: 280, height: 653, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
  const p = await open('', {viewport: phone});
  await typeKeys(p, road + 'n\n');
  await p.waitForFunction(() => document.getElementById('screen').hasAttribute('data-status'));
  await p.keyboard.press('x');
  await sleep(200);
  await p.setViewport({...phone, width: 653, height: 280});
  await sleep(200);
  const [out, focus, note] = await Promise.all([inView(p), p.evaluate(() => document.activeElement.id),
                                               p.$eval('#ended', (e) => e.textContent)]);
  check(out.length === 0 && focus === 'again' && /Start again begins/.test(note),
        `the end's long note, turned to landscape: all in view, the focus on Start again (out: ${out})`);
  await p.close();
}

// Compositions, as an input method types (the browser edits the input)
// and as a keyboard's events alone tell them: each answer composed letter
// by letter, committed, then Enter; the flight reaches its result.
for (const how of ['input method', 'composition events']) {
  const p = await open();
  const cdp = await p.createCDPSession();
  for (const answer of road.trim().split('\n')) {
    if (how === 'input method') {
      for (let i = 1; i <= answer.length; i++) {
        await cdp.send('Input.imeSetComposition',
                       {text: answer.slice(0, i), selectionStart: i, selectionEnd: i});
      }
      await cdp.send('Input.insertText', {text: answer});
    } else {
      await p.evaluate((a) => {
        const el = document.getElementById('typing');
        el.dispatchEvent(new CompositionEvent('compositionstart', {data: ''}));
        for (let i = 1; i <= a.length; i++) {
          el.dispatchEvent(new CompositionEvent('compositionupdate', {data: a.slice(0, i)}));
          el.dispatchEvent(new InputEvent('beforeinput', {inputType: 'insertCompositionText',
                                                          data: a.slice(0, i), isComposing: true}));
          el.dispatchEvent(new InputEvent('input', {inputType: 'insertCompositionText',
                                                    data: a.slice(0, i), isComposing: true}));
        }
        el.dispatchEvent(new CompositionEvent('compositionend', {data: a}));
      }, answer);
    }
    await p.keyboard.press('Enter');
  }
  await waitText(p, '10 hours  45  minutes', 5000).then(
      () => check(true, `a flight composed by ${how} reaches its result`),
      () => check(false, `a flight composed by ${how} reaches its result`));
  await p.close();
}

// An Android keyboard's other ways: a deletion, an autocorrection of the
// word before the cursor, a composition that takes up the word typed.
{
  const p = await open();
  await typeKeys(p, '10\n30\np\n');
  for (const [type, data] of [['insertText', 'E'], ['insertText', 'Z'],
                              ['deleteContentBackward', null], ['insertText', 'SR'],
                              ['insertReplacementText', 'EST']]) {
    await edit(p, type, data);
  }
  await sleep(100);
  const value = await p.$eval('#typing', (e) => e.value);
  check(value === 'EST', `a deletion and an autocorrection make the answer (${value})`);
  await edit(p, 'insertLineBreak');
  await waitText(p, 'enter 2 if end time').then(() => check(true, 'and the zone is taken'),
                                                () => check(false, 'and the zone is taken'));
  await p.close();
}

// A virtual keyboard's deletion deletes one character, whether the browser
// honours the cancelling of its beforeinput or (Chrome on Android) deletes
// anyway: the answer typed, the cursor moved back, one deletion, Enter; the
// address holds what the program took.
for (const always of [false, true]) {
  const p = await open();
  for (const [typed, back, type, want] of [['10', 0, 'deleteContentBackward', '1'],
                                           ['105', 1, 'deleteContentBackward', '15'],
                                           ['105', 2, 'deleteContentForward', '15'],
                                           ['105', 3, 'deleteContentBackward', '05']]) {
    for (const ch of typed) await edit(p, 'insertText', ch);
    for (let i = 0; i < back; i++) await p.keyboard.press('ArrowLeft');
    await edit(p, type, null, always);
    await sleep(50);
    const value = await p.$eval('#typing', (e) => e.value);
    await p.keyboard.press('Enter');
    await sleep(50);
    const took = decodeURIComponent((await p.evaluate(() => location.hash)).replace('#keys=', ''));
    check(value === want && took === want + '\n',
          `${type} in ${typed}, ${back} back, ${always ? 'cancel ignored' : 'cancel honoured'}: ` +
          `${want} (${value}, ${JSON.stringify(took)})`);
    await p.evaluate(() => document.getElementById('again').click());
    await sleep(50);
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
  // Again answered yes however the form takes it: the address starts afresh.
  for (const yes of [' y', 'Y ']) {
    const q = await open();
    await typeKeys(q, road + yes + '\n');
    await q.waitForFunction(() => !document.getElementById('screen').textContent.includes('Again'));
    await sleep(100);
    const cleared = await q.evaluate(() => location.hash);
    await typeKeys(q, '9\n');
    await sleep(100);
    const next = await q.evaluate(() => location.hash);
    check(cleared === '' && next === '#keys=9%0A',
          `after "${yes}" the address holds the new flight only (${cleared}, ${next})`);
    await q.close();
  }
}

// Long links: a 200 KB line replayed to its refusal, its bells rung once
// a chunk; a 2 MB fragment refused, seen; their long addresses replaced in
// tasks of their own. (Their longest tasks are make bench's.)
const longLine = '1'.repeat(200000) + '\n';
for (const [what, keys] of [['a 200 KB line', longLine], ['a 2 MB fragment', '1'.repeat(2000000)]]) {
  const p = await browser.newPage();
  await p.evaluateOnNewDocument(watchingTasks);
  await p.evaluateOnNewDocument(watchingAddress);
  const start = Date.now();
  await p.goto(page0 + '#keys=' + keys.replace(/\n/g, '%0A'));
  await p.waitForFunction(() => document.getElementById('screen').textContent.includes('Redo') ||
                                document.getElementById('message').textContent, {timeout: 30000});
  const ms = Date.now() - start;
  await sleep(100);
  const [text, note, bells, longest] = await p.evaluate(() => [
    document.getElementById('screen').textContent, document.getElementById('message').textContent,
    window.lwBells || 0, window.lwLongest]);
  if (keys === longLine) {
    check(text.includes('Overflow') && bells < 200, `${what} replayed, ${bells} bells rung`);
  } else {
    check(note.includes('1 MB') && note.includes('2 MB') && !text.includes('111'),
          `${what} refused with a message that tells the limits`);
  }
  const [hash, withFrame] = await p.evaluate(() => [location.hash, window.lwAddressWithFrame]);
  check(hash.length < 1000 && !withFrame,
        `${what}: the address replaced, not in a task that paints (${hash.length}, ${withFrame})`);
  if (bench) {
    const tasks = longest > 0 ? `longest task ${longest.toFixed(0)} ms` : 'no task over 50 ms';
    console.log(`long link, ${what}: done after ${ms} ms, ${tasks} (goal: none over 50 ms)`);
  }
  await p.close();
}

// Copy link: confirmed beside the button; a refused write told, seen and
// heard, the address offered selected; no rejection left unhandled.
for (const refused of [false, true]) {
  const p = await open('', {before: (no) => {
    Object.defineProperty(navigator, 'clipboard', {value: {
      writeText: () => (no ? Promise.reject(new DOMException('denied', 'NotAllowedError'))
                           : Promise.resolve()),
    }});
    window.lwUnhandled = 0;
    window.addEventListener('unhandledrejection', () => { window.lwUnhandled += 1; });
  }, arg: refused});
  await p.evaluate(() => document.getElementById('share').click());
  await sleep(200);
  const [note, seen, offered, heard, unhandled] = await p.evaluate(() => {
    const n = document.getElementById('shared');
    const a = document.getElementById('address');
    return [n.textContent, n.getBoundingClientRect().height > 0,
            !a.hidden && a.value === location.href && a.selectionEnd - a.selectionStart === a.value.length,
            window.lwHeard.join('\n'), window.lwUnhandled];
  });
  if (refused) {
    check(/could not be copied/.test(note) && seen && offered && heard.includes(note) &&
          unhandled === 0, 'a refused copy told, seen and heard, the address offered selected');
  } else {
    check(note === 'Link copied.' && seen && heard.includes(note), 'a copied link confirmed, seen');
  }
  await p.close();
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
  const times = await p.evaluate(() => window.lwFlashTimes);
  const gap = Math.min(...times.slice(1).map((t, i) => t - times[i]));
  check(gap >= 350, `flashes at least 350 ms apart, a frame to spare (${gap.toFixed(0)} ms)`);
  await p.close();
}

// The page under its own Content-Security-Policy: a flight with nothing
// refused. Served with one that forbids WebAssembly, it says what failed.
{
  const p = await open();
  await typeKeys(p, road + 'n\n');
  await p.waitForFunction(() => document.getElementById('screen').hasAttribute('data-status'));
  const [policy, violations] = await p.evaluate(() => [
    document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    window.lwViolations]);
  check(/default-src 'none'/.test(policy) && /script-src 'self' 'wasm-unsafe-eval'/.test(policy) &&
        violations.length === 0, `the page runs under its own policy (${violations})`);
  await p.close();
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
    try {
      const body = readFileSync(resolve(pageDir, name));
      const type = name.endsWith('.html') ? 'text/html' : name.endsWith('.css') ? 'text/css'
                                                                             : 'text/javascript';
      response.writeHead(200, {'Content-Type': type,
                               'Content-Security-Policy': "script-src 'self'"});
      response.end(body);
    } catch (e) {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const q = await browser.newPage();
  await q.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  const told = await q.waitForFunction(() => document.getElementById('message').textContent,
                                       {timeout: 10000}).then((h) => h.jsonValue(), () => '');
  const seen = await q.$eval('#message', (e) => e.getBoundingClientRect().height > 0);
  check(/could not start/.test(told) && /WebAssembly/.test(told) && /legwise2 program/.test(told) &&
        seen, 'without WebAssembly the page says what failed, and where the calculator runs');
  // What cannot work is gone: Start again, the typing from the Tab order
  // (Tab from the top reaches the message's README link, then Copy link);
  // the message stays.
  await q.keyboard.press('Tab');
  const readme = await q.evaluate(() => document.activeElement.closest('#message') !== null);
  await q.keyboard.press('Tab');
  const [focus, again, left] = await q.evaluate(() => [
    document.activeElement.id, document.getElementById('again').getBoundingClientRect().height,
    document.getElementById('message').textContent]);
  check(readme && focus === 'share' && again === 0 && left === told,
        `and offers nothing that cannot work (focus on ${focus}, Start again ${again} px high)`);
  await q.close();
  server.close();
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
  await p.evaluateOnNewDocument(watchingTasks);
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
