// The page around the WebAssembly program: paints the frames it hands over
// into <pre id="screen"> (the 25 rows as text, colours by spans), appends
// the words of the form to a polite log (each moment an entry of its own,
// none replaced before it is read), queues the keys of the keyboard and
// pasted or linked text for it, keeps the address on the flight typed so
// far, and shows how it ended. Typing goes through a real, invisible input
// (so that a phone's keyboard opens and its input events arrive) that holds
// the answer being typed as its value and the question as its name; what a
// keyboard composes is typed once it is committed. A long text goes over in
// pieces and a text beyond MOST_TEXT is refused, so that no task holds the
// tab for long. Nothing is fetched: the program is inside legwise2.js,
// which starts compiling it as it loads (lwWasm), and the page's
// Content-Security-Policy allows scripts and styles only from its own
// folder.
'use strict';

(function () {
  const screen = document.getElementById('screen');
  const typing = document.getElementById('typing');
  const said = document.getElementById('said');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const ended = document.getElementById('ended');
  const share = document.getElementById('share');
  const shared = document.getElementById('shared');
  const address = document.getElementById('address');
  const ROWS = 25;
  const COLUMNS = 80;
  const LINE_HEIGHT = 1.2;  // of the form's rows, in its font size (page.css)
  // The column beside the form on a wide, low view, its gap included
  // (page.css), in rem.
  const SIDE_REM = 13;

  // Events for the program: a kind in the high byte, a character below.
  const EVENT = {
    char: 0, Enter: 1, Backspace: 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6, Insert: 7,
    Delete: 8, Escape: 9, break: 10, text: 11, restart: 12,
  };
  const KEYS = ['Enter', 'Backspace', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Insert', 'Delete',
                'Escape'];
  // The longest text taken (a link's keys, a paste), and the pieces it goes
  // over in: the program decodes one piece at a time, between its turns.
  const MOST_TEXT = 1 << 20;
  const MOST_ADDRESS = 2 << 20;
  const PIECE = 4096;
  const queue = [];
  const texts = [];
  let waiting = null;
  let firstFrame = true;
  let echoStart = 0;
  let running = false;
  let over = false;  // the run has ended and no new one has begun
  let restarting = false;  // the run is asked to end, to start afresh

  function push(kind, code) {
    queue.push(kind * 0x1000000 + (code || 0));
    if (waiting !== null) {
      const wake = waiting;
      waiting = null;
      wake(queue.shift());
    }
  }
  // A text in pieces, never splitting a character outside the BMP.
  function pushText(text) {
    for (let i = 0; i < text.length;) {
      let end = Math.min(text.length, i + PIECE);
      const last = text.charCodeAt(end - 1);
      if (end < text.length && last >= 0xD800 && last <= 0xDBFF) end -= 1;
      texts.push(text.slice(i, end));
      push(EVENT.text, 0);
      i = end;
    }
  }

  function escape(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }

  // Whether an input method is composing: what it composes is drawn in the
  // answer as not yet typed (composition).
  let composing = false;
  let frame = null;  // the last frame, to draw again as the composition changes

  // What a composition makes of the answer, to draw in its place: the
  // input's value against the program's line, their common start and end
  // kept; from the first change on, the value's rest (blanks where it is
  // shorter than the line's), the changed part marked as not yet typed.
  // So a word composed afresh at the cursor pushes the rest along, and one
  // composed over a word already typed (a suggestion, a word tapped into)
  // takes its place. Drawn on the cursor's row.
  function composition(cursor, row) {
    if (!composing || cursor < 0) return null;
    const now = [...typing.value];
    const was = [...line.value];
    let first = 0;
    while (first < now.length && first < was.length && now[first] === was[first]) first++;
    let same = 0;
    while (same < now.length - first && same < was.length - first &&
           now[now.length - 1 - same] === was[was.length - 1 - same]) same++;
    const fresh = now.length - first - same;
    if (fresh === 0 && was.length === now.length) return null;
    const cells = now.slice(first);
    while (cells.length < was.length - first) cells.push(' ');
    const start = cursor - line.cursor + first;
    return {start, fresh, cells, end: Math.min(start + cells.length, row * COLUMNS)};
  }

  // One span for each run of cells in the same colours; the cursor's cell
  // in a span of its own that draws its shape.
  function paint(text, attrs, row, column, visible, block) {
    frame = [text, attrs, row, column, visible, block];
    const lines = text.split('\n');
    const cursor = visible ? (row - 1) * COLUMNS + Math.min(column, COLUMNS) - 1 : -1;
    const shown = composition(cursor, row);
    const inShown = (i) => shown !== null && i >= shown.start && i < shown.end;
    const kind = (i) =>
      (i === cursor ? 2 : !inShown(i) ? 0 : i - shown.start < shown.fresh ? 3 : 1);
    let html = '';
    for (let r = 0; r < ROWS; r++) {
      const line = [...(lines[r] || '')];
      let c = 0;
      while (c < COLUMNS) {
        const i = r * COLUMNS + c;
        const a = attrs[i];
        let end = c + 1;
        if (kind(i) !== 2) {
          while (end < COLUMNS && attrs[r * COLUMNS + end] === a &&
                 kind(r * COLUMNS + end) === kind(i)) end++;
        }
        let cls = 'f' + (a & 15) + ' b' + ((a >> 4) & 7) + (a & 128 ? ' k' : '');
        if (i === cursor) cls += block ? ' cb' : ' cu';
        let cells = line.slice(c, end).join('');
        if (inShown(i)) {
          if (i - shown.start < shown.fresh) cls += ' cc';
          cells = shown.cells.slice(i - shown.start, end - c + i - shown.start).join('');
        }
        html += '<span class="' + cls + '">' + escape(cells) + '</span>';
        c = end;
      }
      if (r < ROWS - 1) html += '\n';
    }
    // The page is fitted before its first frame's text is in place: laid
    // out once with the form empty, then drawn.
    if (fontSize === 0) fit();
    screen.innerHTML = html;
    placeTyping(row, column);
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
  function paintAgain() {
    if (frame !== null) paint(...frame);
  }

  // The words of the form, each moment an entry of the log, a refusal said
  // as one. The oldest entries go once there are many.
  const LOG_KEPT = 100;
  function say(text, refusal) {
    const entry = document.createElement('p');
    entry.textContent = (refusal ? 'Refused: ' : '') + text.replace(/\n+$/, '');
    said.appendChild(entry);
    while (said.childElementCount > LOG_KEPT) said.firstElementChild.remove();
    (window.lwSaid = window.lwSaid || []).push(entry.textContent);
  }

  // A held key rings at every key, but the flash and the tone come at most
  // three times in any second (WCAG 2.3.1), with a frame to spare: a bell
  // inside that time is rung once when the time is up. The tone needs an
  // audio context, which is made at the user's first key (a browser allows
  // sound only after one) and never inside a replay.
  const BELL_GAP_MS = 350;
  let audio = null;
  let lastRing = -Infinity;
  let ringLater = null;
  function ring() {
    lastRing = performance.now();
    (window.lwFlashTimes = window.lwFlashTimes || []).push(lastRing);
    window.lwFlashes = (window.lwFlashes || 0) + 1;
    screen.classList.add('flash');
    setTimeout(() => screen.classList.remove('flash'), 80);
    if (audio === null) return;
    try {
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
    if (ringLater !== null) return;  // rung when the time is up
    const wait = lastRing + BELL_GAP_MS - performance.now();
    if (wait <= 0) {
      ring();
    } else {
      // A timer may fire a fraction of a millisecond early.
      ringLater = setTimeout(() => {
        ringLater = null;
        ring();
      }, Math.ceil(wait) + 1);
    }
  }
  // The audio context, made after the key that asked for it has been
  // handled, in a task of its own.
  let audioAsked = false;
  function wantAudio() {
    if (audioAsked || typeof AudioContext !== 'function') return;
    audioAsked = true;
    setTimeout(() => {
      try {
        audio = new AudioContext();
      } catch (e) {
        audio = null;
      }
    }, 0);
  }

  function selected() {
    const selection = window.getSelection();
    return selection !== null && selection.toString().length > 0;
  }

  // The line as the program last told it, or as the keys sent since will
  // make it: what the typing input's value is compared with.
  // A number answer gets a phone's keyboard of digits with a point (the
  // field still takes any text: a sign, an exponent); a text answer the
  // plain keyboard, never capitalised, corrected or spell-checked.
  const line = {value: '', cursor: 0};
  function field(question, value, cursor, number) {
    if (typing.getAttribute('aria-label') !== question) typing.setAttribute('aria-label', question);
    const mode = number ? 'decimal' : 'text';
    if (typing.getAttribute('inputmode') !== mode) typing.setAttribute('inputmode', mode);
    line.value = value;
    line.cursor = cursor;
    if (composing) return;  // set at the composition's end, not inside it
    if (typing.value !== value) typing.value = value;
    if (document.activeElement === typing &&
        (typing.selectionStart !== cursor || typing.selectionEnd !== cursor)) {
      typing.setSelectionRange(cursor, cursor);
    }
  }
  function lineEnds() {
    line.value = '';
    line.cursor = 0;
  }
  // The keys that make the program's line have `text` in place of its
  // characters from `from` to `to`: the cursor to `to`, Backspace back to
  // `from`, the text typed, inserted where it goes inside the line (and the
  // cursor keys first, which leave insert mode, so that Ins turns it on).
  // The line is taken before the keys go: each may run the program at
  // once, which tells its line again.
  function replace(from, to, text) {
    const value = line.value;
    let c = line.cursor;
    for (; c < to; c++) push(EVENT.ArrowRight);
    for (; c > to; c--) push(EVENT.ArrowLeft);
    for (let i = from; i < to; i++) push(EVENT.Backspace);
    const rest = value.slice(0, from) + value.slice(to);
    const chars = [...text];
    if (chars.length > 0 && from < rest.length) {
      if (from > 0) {
        push(EVENT.ArrowLeft);
        push(EVENT.ArrowRight);
      } else {
        push(EVENT.ArrowRight);
        push(EVENT.ArrowLeft);
      }
      push(EVENT.Insert);
      for (const ch of chars) push(EVENT.char, ch.codePointAt(0));
      push(EVENT.Insert);
    } else {
      for (const ch of chars) push(EVENT.char, ch.codePointAt(0));
    }
    line.value = rest.slice(0, from) + text + rest.slice(from);
    line.cursor = from + text.length;
  }
  // The input's value as the browser edited it, made the program's line.
  function follow(value) {
    const old = line.value;
    let p = 0;
    while (p < old.length && p < value.length && old[p] === value[p]) p++;
    let s = 0;
    while (s < old.length - p && s < value.length - p &&
           old[old.length - 1 - s] === value[value.length - 1 - s]) s++;
    if (p === old.length && p === value.length) return;
    replace(p, old.length - s, value.slice(p, value.length - s));
  }
  // Where an edit of the input applies: its selection while it holds the
  // program's line, else the program's cursor.
  function editRange() {
    if (typing.value === line.value && document.activeElement === typing &&
        typing.selectionStart !== null) {
      return [typing.selectionStart, typing.selectionEnd];
    }
    return [line.cursor, line.cursor];
  }
  // The word before the cursor: what an autocorrection replaces.
  function wordBefore() {
    let start = line.cursor;
    while (start > 0 && line.value[start - 1] !== ' ') start--;
    return [start, line.cursor];
  }

  // After the end: a key says that the run has ended.
  function endedKey() {
    const text = 'The run has ended. Start again begins a new run.';
    ended.textContent = text;
    say(text, false);
  }

  typing.addEventListener('keydown', (e) => {
    if (e.isComposing || e.keyCode === 229) return;
    let kind = null;
    let code = 0;
    const copy = (e.ctrlKey || e.metaKey) && (e.key === 'c' || e.key === 'C');
    if (copy && selected()) return;  // the browser copies the selection
    if (e.ctrlKey && !e.altKey && (e.key === 'c' || e.key === 'C' || e.key === 'Pause' ||
                                    e.key === 'Cancel')) {
      kind = EVENT.break;
    } else if (e.ctrlKey || e.metaKey || e.altKey || e.key === 'Tab') {
      return;  // the browser's own: paste, Tab out of the form
    } else if (KEYS.includes(e.key)) {
      kind = EVENT[e.key];
    } else if ([...e.key].length === 1) {
      kind = EVENT.char;
      code = e.key.codePointAt(0);
    } else {
      return;  // a key the form does not use (and the virtual keyboards' 'Unidentified')
    }
    e.preventDefault();
    wantAudio();
    if (over) {
      endedKey();
      return;
    }
    echoStart = e.timeStamp || performance.now();
    if (kind === EVENT.Enter || kind === EVENT.Escape || kind === EVENT.break) lineEnds();
    push(kind, code);
  });
  // What a virtual keyboard (or an input method) types arrives as input
  // events, not keys: each applied to the program's line as it would be to
  // the input's value. A composition is typed at its end.
  typing.addEventListener('beforeinput', (e) => {
    const type = e.inputType;
    if (composing || type === 'insertCompositionText' || type === 'deleteCompositionText' ||
        type === 'insertFromComposition') {
      return;
    }
    const known = ['insertText', 'insertReplacementText', 'insertLineBreak', 'insertParagraph',
                   'deleteContentBackward', 'deleteContentForward', 'insertFromPaste',
                   'insertFromDrop'];
    if (!known.includes(type)) return;  // the browser edits; 'input' follows its value
    const [from, to] = editRange();
    // A deletion is the browser's, followed from the value: Chrome on Android
    // deletes even where this event is cancelled, after the program has set
    // the value, which would lose a second character. Only Backspace at the
    // line's start, where the browser deletes nothing, is the form's own.
    const deletion = type === 'deleteContentBackward' || type === 'deleteContentForward';
    if (deletion && !over && !(type === 'deleteContentBackward' && to === 0)) {
      wantAudio();
      return;
    }
    e.preventDefault();
    wantAudio();
    if (over) {
      endedKey();
      return;
    }
    const data = e.data !== null && e.data !== undefined
                     ? e.data
                     : (e.dataTransfer && e.dataTransfer.getData('text/plain')) || '';
    if (type === 'insertText') {
      replace(from, to, data);
    } else if (type === 'insertReplacementText') {
      const [a, b] = from < to ? [from, to] : wordBefore();
      replace(a, b, data);
    } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
      lineEnds();
      push(EVENT.Enter, 0);
    } else if (type === 'deleteContentBackward') {
      // As the form's Backspace: at the start it deletes what is under the cursor.
      line.value = line.value.slice(1);
      line.cursor = 0;
      push(EVENT.Backspace, 0);
    } else {
      takeText(data);
    }
  });
  // An edit the browser made itself (one not cancelled above, a composition
  // in a browser that tells it after its end), followed into the line.
  typing.addEventListener('input', (e) => {
    // A composition is drawn as the value now holds it, and typed at its end.
    if (composing) return paintAgain();
    if (e.isComposing) return;
    if (over) {
      typing.value = '';
      return;
    }
    follow(typing.value);
  });
  typing.addEventListener('compositionstart', () => {
    composing = true;
  });
  typing.addEventListener('compositionend', (e) => {
    composing = false;
    paintAgain();
    if (over) {
      typing.value = '';
      endedKey();
      return;
    }
    // A browser that edits the input holds the committed text in its value;
    // else the event's data is what was committed at the cursor.
    if (typing.value !== line.value) {
      follow(typing.value);
    } else if (e.data) {
      replace(line.cursor, line.cursor, e.data);
    }
  });
  typing.addEventListener('paste', (e) => {
    e.preventDefault();
    if (over) {
      endedKey();
      return;
    }
    takeText(e.clipboardData.getData('text/plain'));
  });
  // A letter typed elsewhere after the end (on Start again, where the end
  // put the focus) is told too; Enter and Space there press the button.
  document.addEventListener('keydown', (e) => {
    if (!over || e.target === typing || e.ctrlKey || e.metaKey || e.altKey) return;
    if ([...e.key].length === 1 && e.key !== ' ') endedKey();
  });
  typing.addEventListener('focus', () => screen.classList.add('focused'));
  typing.addEventListener('blur', () => screen.classList.remove('focused'));
  // A tap or click on the form gives the typing its focus (and a phone its
  // keyboard); one that ends a selection leaves the selection be.
  screen.addEventListener('click', () => {
    if (!selected()) typing.focus();
  });

  // A text (a paste, a link's keys) at most MOST_TEXT long; false where it
  // is refused, and told.
  function takeText(text) {
    if (text.length > MOST_TEXT) {
      message.textContent = 'That text is too long for the form (more than 1 MB), so none of ' +
                            'it was typed.';
      return false;
    }
    if (text.length > 0) pushText(text);
    return true;
  }

  // The form inside what is visible, in portrait and landscape, with a
  // phone's keyboard open: the glyphs measured once (measuring them at a
  // large size in the form would widen the page, and a phone zooms to what
  // it saw), the font then set from the room the rest of the page leaves.
  let glyph = 0;  // one cell's width for each px of font size
  let fontSize = 0;
  function measure() {
    const probe = document.createElement('span');
    probe.textContent = 'M'.repeat(COLUMNS);
    const box = document.getElementById('measure');
    box.appendChild(probe);
    glyph = probe.getBoundingClientRect().width / 100 / COLUMNS;
    box.removeChild(probe);
  }
  function fit() {
    // Nothing to fit before the first frame (unless the start failed).
    if (frame === null && !screen.hasAttribute('data-status')) return;
    if (glyph === 0) measure();
    const view = window.visualViewport;
    const scale = view ? view.scale : 1;
    const width = view ? view.width * scale : window.innerWidth;
    const height = view ? view.height * scale : window.innerHeight;
    const first = document.querySelector('h1');
    const last = document.querySelector('.buttons');
    const stage = document.getElementById('stage');
    const body = document.body;
    // The room the rest of the page takes above and below the form.
    body.classList.remove('side');
    const top = first.getBoundingClientRect().top - parseFloat(getComputedStyle(first).marginTop);
    const bottom = last.getBoundingClientRect().bottom +
                   parseFloat(getComputedStyle(last).marginBottom);
    const rest = bottom - top - stage.getBoundingClientRect().height;
    let byWidth = (width * 0.98) / (glyph * COLUMNS);
    let byHeight = (height - rest - 2) / (ROWS * LINE_HEIGHT);
    // Too little room beside the rest while the form is typed into (a
    // keyboard open in landscape): the form alone fills what is visible.
    // With the focus elsewhere (Start again, after the end) all of it stays
    // in view, the form smaller.
    const alone = byHeight < 5 && byWidth >= 5 && document.activeElement === typing;
    if (alone) byHeight = (height - 2) / (ROWS * LINE_HEIGHT);
    // A wide, low view (a phone on its side): the rest beside the form
    // (page.css) where the form is much larger so and the rest fits there.
    let room = alone ? height - 2 : height - rest - 2;
    if (!alone) {
      const column = parseFloat(getComputedStyle(document.documentElement).fontSize) * SIDE_REM;
      const sideWidth = ((width - column) * 0.98) / (glyph * COLUMNS);
      const sideHeight = (height - 2) / (ROWS * LINE_HEIGHT);
      if (Math.min(sideWidth, sideHeight) > 1.15 * Math.min(byWidth, byHeight)) {
        body.classList.add('side');
        const end = last.getBoundingClientRect().bottom +
                    parseFloat(getComputedStyle(last).marginBottom);
        if (end - top <= height - 2 && document.documentElement.scrollWidth <= width) {
          byWidth = sideWidth;
          byHeight = sideHeight;
          room = height - 2;
        } else {
          body.classList.remove('side');
        }
      }
    }
    fontSize = Math.max(3, Math.min(byWidth, byHeight));
    screen.style.fontSize = fontSize.toFixed(2) + 'px';
    fitted = {room, byWidth};
    if (frame !== null) placeTyping(frame[2], frame[3]);
    if (alone) screen.scrollIntoView({block: 'start'});
  }
  // Rounding of the rows' heights: the form drawn taller than its room is
  // shrunk to what was laid out, once, before it is painted (a resize
  // observer runs between layout and paint).
  let fitted = null;
  function shrinkToRoom() {
    if (fitted === null) return;
    const {room, byWidth} = fitted;
    fitted = null;
    const drawn = screen.getBoundingClientRect().height;
    if (drawn > room && screen.textContent.length > 0 && fontSize * (room / drawn) < byWidth) {
      fontSize = Math.max(3, fontSize * (room / drawn) - 0.01);
      screen.style.fontSize = fontSize.toFixed(2) + 'px';
      if (frame !== null) placeTyping(frame[2], frame[3]);
    }
  }
  // The typing input at the cursor's cell, so that a browser keeps the
  // cursor's row in view as the keyboard opens.
  function placeTyping(row, column) {
    typing.style.top = ((row - 1) * fontSize * LINE_HEIGHT).toFixed(1) + 'px';
    typing.style.left = ((Math.min(column, COLUMNS) - 1) * fontSize * glyph).toFixed(1) + 'px';
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  // The rest of the page changes too: a link's message, the notes beside
  // the buttons, the address offered; and the focus decides the room.
  if (typeof ResizeObserver === 'function') {
    const rest = new ResizeObserver(() => fit());
    rest.observe(message);
    rest.observe(document.querySelector('.buttons'));
    new ResizeObserver(shrinkToRoom).observe(screen);
  }
  typing.addEventListener('focus', fit);
  typing.addEventListener('blur', fit);

  // #keys=...: percent-encoded keys to replay; null where they do not
  // decode, undefined where there are too many to take. Chrome opens no
  // address longer than MOST_ADDRESS, so a link holds at most that many
  // characters of escapes and keys (1 MB of keys only where most are
  // digits and letters: a line end takes 3, other characters 6 to 12).
  function linkedKeys() {
    const hash = location.hash;
    if (hash.length > MOST_ADDRESS) return undefined;
    const match = /(?:^#|&)keys=([^&]*)/.exec(hash);
    if (!match) return '';
    try {
      const keys = decodeURIComponent(match[1]);
      return keys.length > MOST_TEXT ? undefined : keys;
    } catch (e) {
      return null;
    }
  }
  // The note of a link that cannot be replayed is an alert, seen and said
  // once.
  function takeLink() {
    const keys = linkedKeys();
    if (keys === null) {
      message.textContent = 'This link\'s keys could not be read (a broken %-escape); type the ' +
                            'answers instead.';
    } else if (keys === undefined) {
      message.textContent = 'This link holds too many keys for the form (more than 1 MB of ' +
                            'keys, or an address over 2 MB), so none were replayed; type the ' +
                            'answers instead.';
    } else {
      message.textContent = '';
      pushText(keys);
    }
  }

  // The address holds the keys of the flight so far, as the program hands
  // them over when it waits for the user (not at every line of a link
  // replayed), so that it opens the same screen; none at the start of one.
  // Replacing a long address takes the browser a while (some 30 ms for a
  // 2 MB one, a refused link's), so that one is replaced in a task of its
  // own, unless a new link has come meanwhile.
  const LONG_ADDRESS = 1 << 16;
  let addressLater = null;  // the target of a replacement waiting for its task
  function followAddress(flight) {
    // A run asked to end (a new link came while it drew its frame) no
    // longer owns the address.
    if (restarting) return;
    const target = flight === '' ? location.pathname + location.search
                                 : '#keys=' + encodeURIComponent(flight);
    if (addressLater !== null) {
      addressLater = target;
    } else if (location.href.length > LONG_ADDRESS) {
      addressLater = target;
      setTimeout(() => {
        const later = addressLater;
        addressLater = null;
        if (location.hash === ownHash) replaceAddress(later);
      }, 0);
    } else {
      replaceAddress(target);
    }
  }
  function replaceAddress(target) {
    if (location.hash !== (target.startsWith('#') ? target : '')) {
      history.replaceState(null, '', target);
      ownHash = location.hash;
    }
  }
  let ownHash = location.hash;

  const hooks = {
    lwShow: paint,
    lwBell: bell,
    lwSay: say,
    lwField: field,
    lwAddress: followAddress,
    lwPending: () => queue.length > 0,
    lwRestarting: () => restarting,
    lwNext: (wake) => {
      if (queue.length > 0) {
        wake(queue.shift());
      } else {
        waiting = wake;
      }
    },
    lwText: () => texts[0] || '',
    lwTakeText: () => texts.shift() || '',
    // Wakes the program once the frame it painted has been drawn (a task
    // posted from the frame's animation callback runs after it), or after
    // a moment where no frame comes (a tab out of sight).
    lwAfterDraw: (wake) => {
      let woken = false;
      const go = () => {
        if (!woken) {
          woken = true;
          wake();
        }
      };
      requestAnimationFrame(() => setTimeout(go, 0));
      setTimeout(go, 100);
    },
    lwDiscard: () => {
      queue.length = 0;
      texts.length = 0;
    },
  };

  // Copy link: the address to the clipboard, confirmed beside the button for
  // a few seconds; where the browser refuses, the address is offered
  // selected, to copy by hand.
  let sharedTimer = null;
  function tellShared(text, lasting) {
    shared.textContent = text;
    say(text, false);
    clearTimeout(sharedTimer);
    if (!lasting) sharedTimer = setTimeout(() => { shared.textContent = ''; }, 5000);
  }
  function offerAddress() {
    tellShared('The link could not be copied here: it is selected below, to copy by hand.', true);
    address.hidden = false;
    address.value = location.href;
    address.focus();
    address.select();
  }
  share.hidden = false;
  share.textContent = navigator.share ? 'Share link' : 'Copy link';
  share.addEventListener('click', () => {
    address.hidden = true;
    if (navigator.share) {
      navigator.share({title: 'LegWise 2', url: location.href}).catch((e) => {
        if (!e || e.name !== 'AbortError') offerAddress();
      });
      return;
    }
    let copied;
    try {
      copied = navigator.clipboard.writeText(location.href);
    } catch (e) {
      copied = Promise.reject(e);
    }
    copied.then(() => tellShared('Link copied.', false), offerAddress);
  });

  // A start that fails is told: what failed, and where else the calculator
  // runs. What cannot work then goes: Start again (it would fail alike) and
  // the typing, out of the Tab order; the link can still be copied.
  function failedStart(what) {
    const readme = document.createElement('a');
    readme.href = 'README.txt';
    readme.textContent = 'its README';
    message.replaceChildren('LegWise 2 could not start here: ' + what + '. The same calculator ' +
                            'runs in a terminal as the legwise2 program (see ', readme, ').');
    screen.setAttribute('data-status', 'failed');
    again.hidden = true;
    typing.disabled = true;
    fit();
  }

  // The form is fitted at its first frame (paint), or where the page fails
  // to start.
  if (typeof WebAssembly !== 'object') {
    failedStart('this browser runs no WebAssembly');
    return;
  }
  if (typeof createLegwise !== 'function' || typeof lwWasm !== 'object' || lwWasm === null) {
    failedStart('its program, legwise2.js, did not load');
    return;
  }
  // Why the module did not compile or start: a policy that forbids
  // WebAssembly, or a module that is not whole.
  function notStarted(e) {
    const why = String((e && e.message) || e);
    failedStart(/Content.Security.Policy|unsafe-eval|CSP/i.test(why)
                    ? 'its WebAssembly was refused (the browser or the page\'s security policy ' +
                      'does not allow it)'
                    : e instanceof WebAssembly.CompileError
                        ? 'its WebAssembly is damaged and does not compile; build or copy the ' +
                          'page again'
                        : 'its WebAssembly did not start (' + why.slice(0, 120) + ')');
  }
  // The module legwise2.js compiled, instantiated with the imports the
  // glue asks for.
  hooks.instantiateWasm = (imports, receive) => {
    lwWasm.module.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module))).catch(notStarted);
    return {};
  };
  createLegwise(hooks).then((program) => {
    let restart = null;  // what to do once the run has ended
    function run() {
      running = true;
      over = false;
      ended.textContent = '';
      screen.removeAttribute('data-status');
      program.ccall('lw_run', 'number', [], [], {async: true}).then((status) => {
        running = false;
        if (restart !== null) {
          const next = restart;
          restart = null;
          next();
          return;
        }
        // The run is over: told, shown, and the focus on what goes on.
        over = true;
        screen.setAttribute('data-status', String(status));
        typing.value = '';
        typing.setAttribute('aria-label', 'The run has ended');
        ended.textContent = 'The run has ended.';
        say('The run has ended.', false);
        again.focus();
      }, (e) => failedStart('the program stopped (' + String(e).slice(0, 120) + ')'));
    }
    // Starts afresh: a run under way ends first, at its next wait.
    function startAfresh(then) {
      const begin = () => {
        restarting = false;
        queue.length = 0;
        texts.length = 0;
        lineEnds();
        then();
        run();
      };
      if (running) {
        restart = begin;
        restarting = true;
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
    typing.focus({preventScroll: true});
    // A long link is read in a task of its own and the run begins in the
    // next: the two together would hold the tab for long.
    if (location.href.length > LONG_ADDRESS) {
      setTimeout(() => {
        takeLink();
        setTimeout(() => {
          if (!running) run();
        }, 0);
      }, 0);
    } else {
      takeLink();
      run();
    }
  }, notStarted);
})();
