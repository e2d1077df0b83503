// Makes the page's one program script: a prologue holding the WebAssembly
// as base64, which decodes it (with the browser's own base64 decoder where
// it has one) and starts compiling it as soon as the bytes exist, then
// emscripten's glue, which the page hands the compiled module to. No data:
// URL is fetched and nothing else is loaded, so the page still works from
// file://.
//   usage: node embed.mjs GLUE_JS MODULE_WASM OUT_JS
import { readFileSync, writeFileSync } from 'node:fs';

const [glue, wasm, out] = process.argv.slice(2);
const base64 = readFileSync(wasm).toString('base64');
const prologue = `// LegWise 2: the program's WebAssembly, compiled while the page loads.
var lwWasm = (function (text) {
  'use strict';
  if (typeof WebAssembly !== 'object') return null;
  var module;
  try {
    var bytes;
    if (typeof Uint8Array.fromBase64 === 'function') {
      bytes = Uint8Array.fromBase64(text);
    } else {
      var raw = atob(text);
      bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    }
    module = WebAssembly.compile(bytes);
  } catch (e) {
    // Text that is no base64 is a module damaged as surely as bytes that
    // do not compile.
    module = Promise.reject(new WebAssembly.CompileError('the module is not whole: ' + e.message));
  }
  // A failure is told where the page instantiates the module.
  module.catch(function () {});
  return {module: module};
})('${base64}');
`;
writeFileSync(out, prologue + readFileSync(glue, 'utf8'));
