// The page around the WebAssembly program: paints the frames it hands over
// into <pre id="screen"> (the 25 rows as text, colours by spans), queues
// the keyboard's keys and pasted or linked text for it, and shows how it
// ended. Nothing is fetched: the program is inside legwise2.js.
'use strict';

(function () {
  const screen = document.getElementById('screen');
  const again = document.getElementById('again');
  const ROWS = 25;
  const COLUMNS = 80;

  // Events for the program: a kind in the high byte, a character below.
  const EVENT = {
    char: 0, Enter: 1, Backspace: 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6, Insert: 7,
    Delete: 8, Escape: 9, break: 10, text: 11,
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

  let audio = null;
  function bell() {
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

  screen.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    let kind = null;
    let code = 0;
    if (e.ctrlKey && !e.altKey && (e.key === 'c' || e.key === 'C' || e.key === 'Pause' ||
                                    e.key === 'Cancel')) {
      kind = EVENT.break;
    } else if (e.ctrlKey || e.metaKey || e.altKey) {
      return;  // the browser's own (paste among them)
    } else if (e.key in EVENT && e.key !== 'char' && e.key !== 'break' && e.key !== 'text') {
      kind = EVENT[e.key];
    } else if ([...e.key].length === 1) {
      kind = EVENT.char;
      code = e.key.codePointAt(0);
    } else if (e.key !== 'Tab') {
      return;
    }
    e.preventDefault();
    if (kind === null) return;
    echoStart = e.timeStamp || performance.now();
    push(kind, code);
  });
  screen.addEventListener('paste', (e) => {
    e.preventDefault();
    pushText(e.clipboardData.getData('text/plain'));
  });
  // The keyboard stays with the screen.
  screen.addEventListener('blur', () => setTimeout(() => {
    if (again.hidden) screen.focus();
  }, 0));
  function fit() {
    const probe = document.createElement('span');
    probe.textContent = 'M'.repeat(COLUMNS);
    screen.style.fontSize = '100px';
    screen.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    screen.removeChild(probe);
    const byWidth = (window.innerWidth * 0.98) / width * 100;
    const byHeight = (window.innerHeight * 0.92) / (ROWS * 1.2);
    screen.style.fontSize = Math.max(4, Math.min(byWidth, byHeight)).toFixed(2) + 'px';
  }
  window.addEventListener('resize', fit);

  function linkedKeys() {
    const match = /(?:^#|&)keys=([^&]*)/.exec(location.hash);
    if (!match) return '';
    try {
      return decodeURIComponent(match[1]);
    } catch (e) {
      return '';
    }
  }

  const hooks = {
    lwShow: paint,
    lwBell: bell,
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
    function run() {
      again.hidden = true;
      screen.removeAttribute('data-status');
      screen.focus();
      program.ccall('lw_run', 'number', [], [], {async: true}).then((status) => {
        screen.setAttribute('data-status', String(status));
        again.hidden = false;
      });
    }
    again.addEventListener('click', () => {
      queue.length = 0;
      texts.length = 0;
      run();
    });
    pushText(linkedKeys());
    run();
  });
})();
