// What a read asks for, as the program that asks names it: an id that is
// the program's own (the console only passes it on, to the observer of
// answers and to whoever says the question aloud) and the words the form
// shows for it, so that a question can be put in the form's own terms.
#pragma once

#include <cstdint>
#include <string_view>

namespace legwise {

struct Field {
  std::uint8_t id = 0;
  std::string_view form;   // the form the field is part of ("Start time"); empty for a lone prompt
  std::string_view label;  // the field's label as the form shows it ("Hour")
  bool operator==(const Field&) const = default;
};

}  // namespace legwise
