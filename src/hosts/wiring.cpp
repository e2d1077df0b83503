// The wiring plan; see the header.
#include "legwise/hosts/wiring.hpp"

namespace legwise {

Wiring planWiring(Stream in, Stream out, bool dumb, bool plainAsked, bool results) {
  Wiring w;
  w.inClosed = in == Stream::Closed;
  const bool inTerminal = in == Stream::Terminal;
  const bool outTerminal = out == Stream::Terminal;
  if (plainAsked || (dumb && (inTerminal || outTerminal))) {
    w.host = Wiring::Host::Plain;
    return w;
  }
  // No keys can come: the run only tells so, and the terminal is not
  // taken over for a form that will never be drawn.
  if (w.inClosed) return w;
  const bool inTty = !dumb && inTerminal;
  const bool outTty = !dumb && outTerminal;
  w.draw = outTty ? Wiring::Draw::Stdout : inTty ? Wiring::Draw::Tty : Wiring::Draw::None;
  w.keysFromTerminal = inTty;
  w.lastScreenToStdout = !outTty && !results;
  return w;
}

}  // namespace legwise
