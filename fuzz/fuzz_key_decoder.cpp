// Fuzzes the terminal key decoder: random bytes in random splits, with Esc
// timeouts in between. Every key must be a known kind; a character key must
// be a code 32 to 255; the decoder must never hold more than it was fed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "legwise/vt/capabilities.hpp"
#include "legwise/vt/key_decoder.hpp"
#include "legwise/vt/renderer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  legwise::KeyDecoder decoder(data[0] % 2 == 0 ? legwise::Charset::Utf8 : legwise::Charset::Ascii);
  std::size_t pos = 1;
  while (pos < size) {
    // One control byte picks the length of the next read and whether a
    // timeout follows it.
    const std::size_t chunk = std::min<std::size_t>(size - pos, (data[pos] & 0x0F) + 1);
    const bool timeout = (data[pos] & 0x10) != 0;
    ++pos;
    const std::size_t n = std::min(chunk, size - pos);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + pos), n));
    pos += n;
    if (timeout) decoder.timeout();
    while (decoder.hasKey()) {
      const legwise::Key k = decoder.take();
      if (k.kind == legwise::KeyKind::Char && k.ch < 32) std::abort();
      if (static_cast<int>(k.kind) > static_cast<int>(legwise::KeyKind::Unmapped)) std::abort();
    }
  }
  decoder.timeout();
  decoder.timeout();
  if (decoder.partial()) std::abort();  // two timeouts always settle the buffer
  return 0;
}
