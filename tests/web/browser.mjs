// Debian's Chromium for the page's tests and benches, driven by
// puppeteer-core, which downloads no browser: found where Debian puts it,
// started headless with no background networking (the tests' network is
// their own server) and, as root only, without its sandbox.
import { existsSync } from 'node:fs';

const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => existsSync(p));

// The browser, or null and why where Chromium or puppeteer-core is missing.
export async function launch() {
  if (!chromium) return {browser: null, missing: 'the page tests need Chromium (apt-get install chromium)'};
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch (e) {
    return {browser: null, missing: 'puppeteer-core is not installed (npm ci in tests/web)'};
  }
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return {browser: await puppeteer.launch({executablePath: chromium, headless: true, args})};
}

// For a test: the browser, or a skip (exit 77) where it cannot start.
export async function browserOrSkip() {
  const {browser, missing} = await launch();
  if (browser === null) {
    console.log('SKIPPED: ' + missing);
    process.exit(77);
  }
  return browser;
}
