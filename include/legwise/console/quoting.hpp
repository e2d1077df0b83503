// Text from outside the program (an argument, an answer from a key file)
// as a message on stderr names it: between single quotes where every byte
// shows as itself, else in the shell's $'...' form with its escapes (\e,
// \a, \t, \', \\, \xHH for any other byte), as GNU tools quote a file name,
// so that no byte reaches the terminal that shows stderr raw: no escape,
// no C1 control (U+009B is a CSI to many terminals), no byte that is no
// character of the locale's set. What may stand as itself depends on that
// set: in UTF-8 the printable characters, in ISO 8859-1 and -15 the bytes
// from 160 up, in plain ASCII none from 128 up.
#pragma once

#include <string>
#include <string_view>

#include "legwise/screen/cp437.hpp"

namespace legwise {

std::string quoted(std::string_view text, Charset charset);

// The same, the locale's set asked for only where a byte from 128 up needs
// it (reading the locale costs a run that has no such byte nothing); a
// null getter stands for plain ASCII.
using CharsetGetter = Charset (*)();
std::string quoted(std::string_view text, CharsetGetter charset);

}  // namespace legwise
