// Keeps the page for use with no network: where the page is served over
// http or https, its manifest is linked (so that a phone can install it)
// and its service worker (worker.js, written by the build) is registered
// once the page has loaded, so that keeping the files never delays the
// first screen. A page the worker already keeps asks for the worker again
// at each visit: a new build on the server is then kept, and opens at the
// next visit. Opened from its folder (file://) the page has neither, and
// works as it always has (a manifest there would be refused, in the
// console, as a cross-origin request).
'use strict';

if (location.protocol === 'https:' || location.protocol === 'http:') {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      const kept = navigator.serviceWorker.controller !== null;
      navigator.serviceWorker.register('worker.js').then((registration) => {
        // With no network the check fails, and the kept page goes on.
        if (kept) registration.update().catch(() => {});
      }, (e) => console.warn('LegWise 2 will not be kept for use offline: ' + String(e)));
    });
  }
}
