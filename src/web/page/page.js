// The page around the WebAssembly program: paints the frames it hands over
// into <pre id="screen"> (the 25 rows as text, colours by spans), says the
// words of the form in a polite live region, queues the keys of the
// keyboard (a real, invisible input over the form, so that a phone's
// keyboard opens and its input events arrive) and pasted or linked text for
// it, keeps the address on the flight typed so far, and shows how it ended.
// Nothing is fetched: the program is inside legwise2.js.
'use strict';

(function () {
  const screen = document.getElementById('screen');
  const typing = document.getElementById('typing');
  const said = document.getElementById('said');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const share = document.getElementById('share');
  const ROWS = 25;
  const COLUMNS = 80;

  // Events for the program: a kind in the high byte, a character below.
  const EVENT = {
    char: 0, Enter: 1, Backspace: 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6, Insert: 7,
    Delete: 8, Escape: 9, break: 10, text: 11, restart: 12,
  };
  const queue = [];
  const texts = [];
  let waiting = null;
  let firstFrame = true;
  let echoStart = 0;

  function push(kind, code) {
    queue.push(kind * 0x1000000 + (code || 0));
    if (waiting !== null) {
      const wake = waiting;
      waiting = null;
      wake(queue.shift());
    }
  }
  function pushText(text) {
    if (text.length === 0) return;
    texts.push(text);
    push(EVENT.text, 0);
  }

  function escape(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }

  // One span for each run of cells in the same colours; the cursor's cell
  // in a span of its own that draws its shape.
  function paint(text, attrs, row, column, visible, block) {
    const lines = text.split('\n');
    const cursor = visible ? (row - 1) * COLUMNS + Math.min(column, COLUMNS) - 1 : -1;
    let html = '';
    for (let r = 0; r < ROWS; r++) {
      const line = lines[r] || '';
      let c = 0;
      while (c < COLUMNS) {
        const i = r * COLUMNS + c;
        const a = attrs[i];
        let end = c + 1;
        if (i !== cursor) {
          while (end < COLUMNS && attrs[r * COLUMNS + end] === a &&
                 r * COLUMNS + end !== cursor) end++;
        }
        let cls = 'f' + (a & 15) + ' b' + ((a >> 4) & 7) + (a & 128 ? ' k' : '');
        if (i === cursor) cls += block ? ' cb' : ' cu';
        html += '<span class="' + cls + '">' + escape(line.slice(c, end)) + '</span>';
        c = end;
      }
      if (r < ROWS - 1) html += '\n';
    }
    screen.innerHTML = html;
    if (firstFrame) {
      firstFrame = false;
      window.lwFirstFrameMs = performance.now();
    }
    if (echoStart !== 0) {
      const start = echoStart;
      echoStart = 0;
      requestAnimationFrame(() => {
        (window.lwEchoMs = window.lwEchoMs || []).push(performance.now() - start);
      });
    }
  }

  // The words of the form, a chunk at a time: what it gained and asks.
  function say(text) {
    said.textContent = text;
    (window.lwSaid = window.lwSaid || []).push(text);
  }

  // A held key rings at every key, but the flash and the tone come at most
  // three times a second (WCAG 2.3.1): a bell inside that time is rung once
  // when the time is up.
  const BELL_GAP_MS = 1000 / 3 + 1;
  let audio = null;
  let lastRing = -Infinity;
  let ringLater = null;
  function ring() {
    lastRing = performance.now();
    window.lwFlashes = (window.lwFlashes || 0) + 1;
    screen.classList.add('flash');
    setTimeout(() => screen.classList.remove('flash'), 80);
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      gain.gain.value = 0.05;
      tone.frequency.value = 800;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.08);
    } catch (e) {
      // No sound here: the flash is the bell.
    }
  }
  function bell() {
    window.lwBells = (window.lwBells || 0) + 1;
    const wait = lastRing + BELL_GAP_MS - performance.now();
    if (wait <= 0) {
      ring();
    } else if (ringLater === null) {
      ringLater = setTimeout(() => {
        ringLater = null;
        ring();
      }, wait);
    }
  }

  function selected() {
    const selection = window.getSelection();
    return selection !== null && selection.toString().length > 0;
  }

  typing.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    let kind = null;
    let code = 0;
    const copy = (e.ctrlKey || e.metaKey) && (e.key === 'c' || e.key === 'C');
    if (copy && selected()) return;  // the browser copies the selection
    if (e.ctrlKey && !e.altKey && (e.key === 'c' || e.key === 'C' || e.key === 'Pause' ||
                                    e.key === 'Cancel')) {
      kind = EVENT.break;
    } else if (e.ctrlKey || e.metaKey || e.altKey || e.key === 'Tab') {
      return;  // the browser's own: paste, Tab out of the form
    } else if (e.key in EVENT && e.key !== 'char' && e.key !== 'break' && e.key !== 'text' &&
               e.key !== 'restart') {
      kind = EVENT[e.key];
    } else if ([...e.key].length === 1) {
      kind = EVENT.char;
      code = e.key.codePointAt(0);
    } else {
      return;  // a key the form does not use (and the virtual keyboards' 'Unidentified')
    }
    e.preventDefault();
    echoStart = e.timeStamp || performance.now();
    push(kind, code);
  });
  // What a virtual keyboard (or an input method) types arrives as input
  // events, not keys: each inserted character, a line break, a deletion.
  typing.addEventListener('beforeinput', (e) => {
    e.preventDefault();
    if (e.inputType === 'insertText' || e.inputType === 'insertCompositionText' ||
        e.inputType === 'insertReplacementText') {
      for (const ch of e.data || '') push(EVENT.char, ch.codePointAt(0));
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      push(EVENT.Enter, 0);
    } else if (e.inputType === 'deleteContentBackward') {
      push(EVENT.Backspace, 0);
    } else if (e.inputType === 'deleteContentForward') {
      push(EVENT.Delete, 0);
    } else if (e.inputType === 'insertFromPaste' || e.inputType === 'insertFromDrop') {
      pushText((e.dataTransfer && e.dataTransfer.getData('text/plain')) || e.data || '');
    }
  });
  // Where beforeinput cannot be cancelled, the input's value is emptied.
  typing.addEventListener('input', () => {
    typing.value = '';
  });
  typing.addEventListener('paste', (e) => {
    e.preventDefault();
    pushText(e.clipboardData.getData('text/plain'));
  });
  typing.addEventListener('focus', () => screen.classList.add('focused'));
  typing.addEventListener('blur', () => screen.classList.remove('focused'));
  // A tap or click on the form gives the typing its focus (and a phone its
  // keyboard); one that ends a selection leaves the selection be.
  screen.addEventListener('click', () => {
    if (!selected()) typing.focus();
  });

  // The whole form inside what is visible, in portrait and landscape.
  function fit() {
    const probe = document.createElement('span');
    probe.textContent = 'M'.repeat(COLUMNS);
    screen.style.fontSize = '100px';
    screen.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    screen.removeChild(probe);
    const view = window.visualViewport;
    const visibleWidth = view ? view.width : window.innerWidth;
    const visibleHeight = view ? view.height : window.innerHeight;
    const byWidth = (visibleWidth * 0.98) / width * 100;
    const byHeight = (visibleHeight * 0.7) / (ROWS * 1.2);
    screen.style.fontSize = Math.max(4, Math.min(byWidth, byHeight)).toFixed(2) + 'px';
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

  // #keys=...: percent-encoded keys to replay. null where it does not decode.
  function linkedKeys() {
    const match = /(?:^#|&)keys=([^&]*)/.exec(location.hash);
    if (!match) return '';
    try {
      return decodeURIComponent(match[1]);
    } catch (e) {
      return null;
    }
  }
  function takeLink() {
    const keys = linkedKeys();
    if (keys === null) {
      const text = 'This link\'s keys could not be read (a broken %-escape); type the ' +
                   'answers instead.';
      message.textContent = text;
      say(text);
      return;
    }
    message.textContent = '';
    pushText(keys);
  }

  // The address holds the keys of the flight so far, as the program hands
  // them over when it waits for the user (not at every line of a link
  // replayed), so that it opens the same screen.
  function followAddress(flight) {
    const hash = '#keys=' + encodeURIComponent(flight);
    if (flight !== '' && location.hash !== hash) {
      history.replaceState(null, '', hash);
      ownHash = location.hash;
    }
  }
  let ownHash = location.hash;

  const hooks = {
    lwShow: paint,
    lwBell: bell,
    lwSay: say,
    lwAddress: followAddress,
    lwNext: (wake) => {
      if (queue.length > 0) {
        wake(queue.shift());
      } else {
        waiting = wake;
      }
    },
    lwText: () => texts[0] || '',
    lwTakeText: () => texts.shift() || '',
    lwDiscard: () => {
      queue.length = 0;
      texts.length = 0;
    },
  };

  fit();
  createLegwise(hooks).then((program) => {
    let running = false;
    let restart = null;  // what to do once the run has ended
    function run() {
      running = true;
      screen.removeAttribute('data-status');
      program.ccall('lw_run', 'number', [], [], {async: true}).then((status) => {
        running = false;
        screen.setAttribute('data-status', String(status));
        if (restart !== null) {
          const next = restart;
          restart = null;
          next();
        }
      });
    }
    // Starts afresh: a run under way ends first, at its next wait.
    function startAfresh(then) {
      const begin = () => {
        queue.length = 0;
        texts.length = 0;
        then();
        run();
      };
      if (running) {
        restart = begin;
        queue.length = 0;
        texts.length = 0;
        push(EVENT.restart, 0);
      } else {
        begin();
      }
    }
    again.addEventListener('click', () => {
      message.textContent = '';
      history.replaceState(null, '', location.pathname + location.search);
      ownHash = location.hash;
      startAfresh(() => {});
      typing.focus();
    });
    // A new link in the same tab: afresh, with its keys.
    window.addEventListener('hashchange', () => {
      if (location.hash === ownHash) return;
      ownHash = location.hash;
      startAfresh(takeLink);
    });
    if (navigator.share || (navigator.clipboard && navigator.clipboard.writeText)) {
      share.hidden = false;
      share.textContent = navigator.share ? 'Share link' : 'Copy link';
      share.addEventListener('click', () => {
        if (navigator.share) {
          navigator.share({title: 'LegWise 2', url: location.href}).catch(() => {});
        } else {
          navigator.clipboard.writeText(location.href).then(() => say('Link copied.'));
        }
      });
    }
    takeLink();
    typing.focus();
    run();
  });
})();
