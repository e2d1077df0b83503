// Terminal key decoding. Sequences may arrive split across reads: an
// incomplete one waits in the buffer for more bytes, and a lone Esc is taken
// as the Esc key once kEscTimeoutMs pass without more. Inside a bracketed
// paste, characters are taken as typed, a line end is Enter and every other
// control byte or key sequence is dropped. Outside one, a key the console
// has no use for (F1, Up, PageUp, Tab) is still a key, Ignored: any key
// ends the wait after a break.
#include "legwise/vt/key_decoder.hpp"

#include "legwise/screen/cp437.hpp"

namespace legwise {

namespace {

constexpr unsigned char kEsc = 0x1b;

Key tildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return Key{KeyKind::Home, 0};
    case 2:
      return Key{KeyKind::Ins, 0};
    case 3:
      return Key{KeyKind::Del, 0};
    case 4:
    case 8:
      return Key{KeyKind::End, 0};
    default:
      return Key{};
  }
}

Key finalKey(char f) {
  switch (f) {
    case 'C':
      return Key{KeyKind::Right, 0};
    case 'D':
      return Key{KeyKind::Left, 0};
    case 'H':
      return Key{KeyKind::Home, 0};
    case 'F':
      return Key{KeyKind::End, 0};
    default:
      return Key{};
  }
}

}  // namespace

void KeyDecoder::push(Key k) {
  if (paste_ && k.kind != KeyKind::Char && k.kind != KeyKind::Enter &&
      k.kind != KeyKind::Unmapped) {
    return;
  }
  keys_.push_back(k);
}

void KeyDecoder::enter() {
  push(Key{KeyKind::Enter, 0});
}

void KeyDecoder::feed(std::string_view bytes) {
  buffer_ += bytes;
  decode(false);
}

void KeyDecoder::timeout() {
  decode(true);
}

Key KeyDecoder::take() {
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::clear() {
  buffer_.clear();
  keys_.clear();
  afterCr_ = false;
  skipping_ = false;
}

void KeyDecoder::decode(bool flush) {
  std::size_t i = 0;
  while (i < buffer_.size()) {
    const auto b = static_cast<unsigned char>(buffer_[i]);
    if (skipping_) {
      // The rest of an over-long sequence: parameters and intermediates up
      // to the final byte, which ends it; anything else ends it unread.
      if (b >= 0x20 && b <= 0x3F) {
        ++i;
        continue;
      }
      skipping_ = false;
      if (b >= 0x40 && b <= 0x7E) {
        ++i;
        continue;
      }
    }
    Step step = complete(1);
    const bool cr = b == '\r';
    if (b == 3 || (b != 0 && b == signals_.interrupt)) {
      push(Key{KeyKind::Break, 0});
    } else if (b != 0 && b == signals_.quit) {
      push(Key{KeyKind::Quit, 0});
    } else if (b != 0 && b == signals_.suspend) {
      push(Key{KeyKind::Suspend, 0});
    } else if (b == kEsc) {
      step = decodeEscape(i, flush);
    } else if (b >= 0x80 && charset_ == Charset::Utf8) {
      step = decodeUtf8(i, flush);
    } else if (b >= 0x80) {
      push(characterKey(singleByteCharacter(b, charset_)));
    } else if (b == '\r') {
      enter();
    } else if (b == '\n') {
      if (!afterCr_) enter();
    } else if (b >= 32 && b != 127) {
      push(characterKey(b));  // ASCII, or Latin-1 outside a UTF-8 locale
    } else if (b == 127 || b == 8) {
      push(Key{KeyKind::Backspace, 0});
    } else {
      push(Key{});  // Tab and the other control keys: no use to the line, but a key
    }
    if (step.outcome == Step::Outcome::NeedMore) break;
    afterCr_ = cr;
    i += step.used;
  }
  buffer_.erase(0, i);
}

KeyDecoder::Step KeyDecoder::decodeEscape(std::size_t i, bool flush) {
  const std::size_t n = buffer_.size();
  if (i + 1 >= n) {
    if (!flush) return needMore();
    push(Key{KeyKind::Esc, 0});
    return complete(1);
  }
  const char c = buffer_[i + 1];
  if (c == '[') {
    // The Linux console's function keys: ESC [ [ A to E.
    if (i + 2 < n && buffer_[i + 2] == '[') {
      if (i + 3 < n) {
        push(Key{});
        return complete(4);
      }
      if (!flush) return needMore();
      push(Key{KeyKind::Esc, 0});
      return complete(1);
    }
    std::size_t j = i + 2;
    while (j < n && buffer_[j] >= 0x30 && buffer_[j] <= 0x3F) ++j;
    // Only the first parameter names the key; the others are modifiers.
    int first = -1;
    for (std::size_t k = i + 2; k < j && buffer_[k] >= '0' && buffer_[k] <= '9'; ++k) {
      if (first < 100000) first = (first < 0 ? 0 : first * 10) + (buffer_[k] - '0');
    }
    // rxvt ends a modified key with '$' (shift), '^' (ctrl) or '@' (both)
    // where others write '~'.
    const bool rxvtShift = j < n && buffer_[j] == '$';
    while (!rxvtShift && j < n && buffer_[j] >= 0x20 && buffer_[j] <= 0x2F) ++j;
    if (j - i > kMaxSequence) return dropLong(j - i);
    if (j >= n) {
      if (!flush) return needMore();
      push(Key{KeyKind::Esc, 0});
      return complete(1);
    }
    const char f = buffer_[j];
    if ((f < 0x40 || f > 0x7E) && f != '$') return dropped(j - i);  // malformed: drop what was read
    if (f == '~' || f == '$' || f == '^' || f == '@') {
      if (first == 200) {
        paste_ = true;
      } else if (first == 201) {
        paste_ = false;
      } else {
        push(tildeKey(first));
      }
    } else {
      push(finalKey(f));
    }
    return complete(j - i + 1);
  }
  if (c == 'O') {
    std::size_t j = i + 2;
    while (j < n && ((buffer_[j] >= '0' && buffer_[j] <= '9') || buffer_[j] == ';')) ++j;
    if (j - i > kMaxSequence) return dropLong(j - i);
    if (j >= n) {
      if (!flush) return needMore();
      push(Key{KeyKind::Esc, 0});
      return complete(1);
    }
    if (buffer_[j] == 'M') {
      enter();  // keypad Enter in application mode
    } else {
      push(finalKey(buffer_[j]));
    }
    return complete(j - i + 1);
  }
  // Esc followed by anything else (Alt with a key, or Esc typed quickly
  // before another key): the Esc key, then the rest as it comes.
  push(Key{KeyKind::Esc, 0});
  return complete(1);
}

// No key is this long: what was read of it is dropped, and so is the rest
// up to its final byte as it comes.
KeyDecoder::Step KeyDecoder::dropLong(std::size_t read) {
  skipping_ = true;
  return dropped(read);
}

KeyDecoder::Step KeyDecoder::decodeUtf8(std::size_t i, bool flush) {
  const auto b = static_cast<unsigned char>(buffer_[i]);
  std::size_t length = 0;
  char32_t c = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    c = b & 0x07;
  } else {
    push(Key{KeyKind::Unmapped, 0});
    return complete(1);
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= buffer_.size()) {
      if (!flush) return needMore();
      push(Key{KeyKind::Unmapped, 0});
      return complete(k);
    }
    const auto cont = static_cast<unsigned char>(buffer_[i + k]);
    if ((cont & 0xC0) != 0x80) {
      push(Key{KeyKind::Unmapped, 0});
      return complete(k);
    }
    c = (c << 6) | (cont & 0x3F);
  }
  push(characterKey(c));
  return complete(length);
}

}  // namespace legwise
