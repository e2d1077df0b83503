// The web page in a real browser (headless Chromium, driven over the
// DevTools protocol on a pipe): key files in the URL and keys typed on the
// keyboard give the same 25 rows as the native program's headless output,
// with status 0 after N; the page fetches nothing from the network. With
// --bench, the page's weight, its first screen and its key-to-echo time.
//   usage: node web_test.mjs PAGE_DIR NATIVE_PROGRAM [--bench]
// Exits 77 (a skip) where Chromium is missing.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [pageDir, native, mode] = process.argv.slice(2);
const bench = mode === '--bench';
const chromium = ['chromium', 'chromium-browser', 'google-chrome'].find(
    (name) => spawnSync('sh', ['-c', `command -v ${name}`]).status === 0);
if (!chromium) {
  console.log('SKIPPED: the browser tests need Chromium (apt-get install chromium)');
  process.exit(77);
}
const page = 'file://' + resolve(pageDir, 'index.html');
try {
  statSync(resolve(pageDir, 'legwise2.js'));
} catch (e) {
  console.log(`FAIL: no page in ${pageDir}: build it with make web`);
  process.exit(1);
}

// The DevTools protocol over --remote-debugging-pipe: JSON messages ending
// in a NUL byte, in on descriptor 3, out on descriptor 4.
class Browser {
  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), 'lw2-web-'));
    this.proc = spawn(chromium, [
      '--headless', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe', '--no-first-run',
      '--no-default-browser-check', `--user-data-dir=${this.profile}`, 'about:blank',
    ], {stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], detached: true});
    this.next = 1;
    this.pending = new Map();
    this.handlers = [];
    let buffer = '';
    this.proc.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString();
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const {ok, fail} = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) fail(new Error(JSON.stringify(message.error))); else ok(message.result);
        } else if (message.method) {
          for (const handler of this.handlers) handler(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this.proc.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((ok, fail) => this.pending.set(id, {ok, fail}));
  }
  // Chromium and its helpers, a process group of their own, then its
  // profile; a helper still writing there only leaves a temporary folder.
  async close() {
    const exited = new Promise((ok) => this.proc.once('exit', ok));
    try {
      process.kill(-this.proc.pid, 'SIGKILL');
    } catch (e) {
      this.proc.kill('SIGKILL');
    }
    await exited;
    for (let attempt = 0; attempt < 5; attempt++) {
      try {
        rmSync(this.profile, {recursive: true, force: true});
        return;
      } catch (e) {
        await new Promise((ok) => setTimeout(ok, 100));
      }
    }
  }
}

const browser = new Browser();
const requests = [];
browser.handlers.push((m) => {
  if (m.method === 'Network.requestWillBeSent') requests.push(m.params.request.url);
});
const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank'});
const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
const tab = (method, params) => browser.send(method, params, sessionId);
await tab('Network.enable');
await tab('Page.enable');
await tab('Emulation.setFocusEmulationEnabled', {enabled: true});

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
async function evaluate(expression) {
  const {result} = await tab('Runtime.evaluate', {expression, returnByValue: true});
  return result.value;
}
async function until(expression, what, ms = 10000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await evaluate(expression);
    if (value) return value;
    if (Date.now() > deadline) throw new Error('timed out waiting for ' + what);
    await sleep(10);
  }
}
const screenText = () => evaluate('document.getElementById("screen").textContent');
const statusOf = () => evaluate('document.getElementById("screen").getAttribute("data-status")');

let loads = 0;
async function open(keys) {
  loads += 1;  // a new query each time: a new document, not a jump within one
  const hash = keys === undefined ? '' : '#keys=' + encodeURIComponent(keys);
  await tab('Page.navigate', {url: `${page}?load=${loads}${hash}`});
  await until('(document.getElementById("screen") || {}).textContent', 'the first screen');
  await until('document.getElementById("screen").textContent.includes("numbers ok") || ' +
              'document.getElementById("screen").hasAttribute("data-status")', 'the form');
}

// The native program's last screen for the same keys, 25 rows.
function nativeRows(keys) {
  const run = spawnSync(native, [], {input: keys});
  return run.stdout.toString().split('\n').slice(0, 25);
}
function pageRows(text) {
  const rows = text.split('\n');
  if (rows.length !== 25 || rows.some((r) => [...r].length !== 80)) {
    throw new Error('the screen is not 25 rows of 80 characters');
  }
  return rows.map((r) => r.replace(/ +$/, ''));
}

let failed = 0;
function expectSame(name, got, want) {
  const differ = got.findIndex((row, i) => row !== want[i]);
  if (differ >= 0 || got.length !== want.length) {
    failed += 1;
    console.log(`FAIL ${name}: row ${differ + 1}\n  page:   ${got[differ]}\n  native: ${want[differ]}`);
  } else {
    console.log(`ok ${name}`);
  }
}

const road = '10\n30\np\nEST\n2\n6\n15\na\nPST\n';
const cases = {
  'the road of one cycle': road + 'n\n',
  'CR line ends and a second cycle': road.replace(/\n/g, '\r') + 'y\r11\r45\rp\rPST\r2\r8\r5\ra\rEST\rN\r',
  'refusals and answers asked again': '13\n10\nabc\n30\nx\np\nEST\n1e39\n400\n2\n6\n15\na\nPST\nmaybe\nn\n',
  'a refused zone and a notice': '10\n30\np\nXYZ\n10\n30\np\nEST\n1\n10\n30\np\nEST\n0\n' + road + 'n\n',
  'editing keys in a key file': '99\x1b1\b0\n30\np\nEST\n3\n6\n15\na\nPST\nn\n',
  'the days block': '12\n0\na\n0\n365\n12\n0\na\n0\nn\n',
};
for (const [name, keys] of Object.entries(cases)) {
  await open(keys);
  const status = await until(
      'document.getElementById("screen").getAttribute("data-status")', name + ' to end');
  expectSame(name, pageRows(await screenText()), nativeRows(keys));
  if (status !== '0') {
    failed += 1;
    console.log(`FAIL ${name}: status ${status}`);
  }
}

// Keys typed on the keyboard, one event each.
async function type(text) {
  for (const ch of text) {
    const key = ch === '\n' ? {key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13}
                            : {key: ch, text: ch};
    await tab('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
    await tab('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
  }
}
await open();
await type(road);
await until('document.getElementById("screen").textContent.includes("Again ?")', 'the result');
await type('n\n');
await until('document.getElementById("screen").getAttribute("data-status")', 'the end');
expectSame('typed keys', pageRows(await screenText()), nativeRows(road + 'n\n'));
if ((await statusOf()) !== '0') {
  failed += 1;
  console.log('FAIL typed keys: status not 0');
}
// Ctrl+C is the break, and the page offers to start again.
await evaluate('document.getElementById("again").click()');
await until('!document.getElementById("screen").hasAttribute("data-status")', 'a new run');
await type('12');
await tab('Input.dispatchKeyEvent', {type: 'keyDown', key: 'c', code: 'KeyC', modifiers: 2});
await until('document.getElementById("screen").textContent.includes("Hit any key")', 'the break');
await sleep(400);  // keys typed during the short pause are thrown away
await type('x');
await until('document.getElementById("screen").getAttribute("data-status")', 'the end after a break');
console.log((await statusOf()) === '0' ? 'ok break' : (failed++, 'FAIL break: status'));

const remote = requests.filter((url) => !url.startsWith('file://') && !url.startsWith('data:'));
if (remote.length > 0) {
  failed += 1;
  console.log('FAIL the page asked the network for: ' + remote.join(', '));
} else {
  console.log(`ok no network request (${requests.length} local)`);
}

if (bench) {
  const weight = ['index.html', 'page.css', 'page.js', 'legwise2.js']
                     .map((f) => statSync(join(pageDir, f)).size).reduce((a, b) => a + b, 0);
  const firsts = [];
  for (let i = 0; i < 10; i++) {
    await open();
    firsts.push(await evaluate('window.lwFirstFrameMs'));
  }
  await type('1'.repeat(60));
  await sleep(100);
  const echoes = (await evaluate('window.lwEchoMs')) || [];
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  console.log(`page weight (html, css, js, wasm): ${(weight / 1024).toFixed(0)} KiB (goal 300 KB)`);
  console.log(`first screen after load:        ${median(firsts).toFixed(0)} ms median of 10 ` +
              '(goal 200 ms)');
  console.log(`key event to painted echo:      ${median(echoes).toFixed(1)} ms median of ` +
              `${echoes.length} (goal 16 ms)`);
}

await browser.close();
console.log(failed === 0 ? 'web: ok' : `web: ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
