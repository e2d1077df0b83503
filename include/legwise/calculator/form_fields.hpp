// The fields the calculator reads, each named once: what the results stream
// keys its answers by, and the words the form shows for it, for whoever
// says the question aloud. The console carries a field as a Field, its id
// the FormField's value.
#pragma once

#include <array>
#include <cstdint>

#include "legwise/console/field.hpp"

namespace legwise {

enum class FormField : std::uint8_t {
  StartHour,
  StartMinute,
  StartMeridiem,
  StartZone,
  EndingDay,
  EndHour,
  EndMinute,
  EndMeridiem,
  EndZone,
  NoticePause,  // the pause after the notice of an end not later than the start
  Again,
};

inline constexpr std::size_t kFormFields = static_cast<std::size_t>(FormField::Again) + 1;

namespace detail {
constexpr Field named(FormField f, std::string_view form, std::string_view label) {
  return Field{static_cast<std::uint8_t>(f), form, label};
}
inline constexpr std::array<Field, kFormFields> kFieldWords = {{
    named(FormField::StartHour, "Start time", "Hour"),
    named(FormField::StartMinute, "Start time", "min"),
    named(FormField::StartMeridiem, "Start time", "a/p"),
    named(FormField::StartZone, "Start time", "zone"),
    named(FormField::EndingDay, "End time", "ending day"),
    named(FormField::EndHour, "End time", "Hour"),
    named(FormField::EndMinute, "End time", "min"),
    named(FormField::EndMeridiem, "End time", "a/p"),
    named(FormField::EndZone, "End time", "zone"),
    named(FormField::NoticePause, "", "Enter to go on"),
    named(FormField::Again, "", "Again"),
}};
}  // namespace detail

constexpr const Field& field(FormField f) {
  return detail::kFieldWords[static_cast<std::size_t>(f)];
}

// The FormField of a field the calculator named.
constexpr FormField formField(const Field& f) {
  return static_cast<FormField>(f.id);
}

}  // namespace legwise
