// The refusal messages. The fields are named as the form labels them; a
// field asked again says what it takes, since the form itself says nothing.
#include "legwise/calculator/refusals.hpp"

#include <string>

#include "legwise/calculator/form_fields.hpp"

namespace legwise {

namespace {

std::string_view nameOf(FormField f) {
  switch (f) {
    case FormField::StartHour:
    case FormField::EndHour:
      return "hour";
    case FormField::StartMinute:
    case FormField::EndMinute:
      return "minute";
    case FormField::StartMeridiem:
    case FormField::EndMeridiem:
      return "a/p";
    case FormField::StartZone:
    case FormField::EndZone:
      return "zone";
    case FormField::EndingDay:
      return "ending day";
    case FormField::NoticePause:
      return "pause";
    case FormField::Again:
      return "Again answer";
  }
  return "answer";
}

// What a field takes, for the answer it asked again after.
std::string_view takes(FormField f) {
  switch (f) {
    case FormField::StartHour:
    case FormField::EndHour:
      return "greater than 12";
    case FormField::StartMinute:
    case FormField::EndMinute:
      return "greater than 59";
    case FormField::StartMeridiem:
    case FormField::EndMeridiem:
      return "not a, p, A or P";
    case FormField::EndingDay:
      return "greater than 365";
    case FormField::Again:
      return "not Y, y, N or n";
    default:
      return "not taken";
  }
}

}  // namespace

void RefusalTeller::refused(const Field& field, std::string_view line, Refusal why,
                            std::size_t lineNumber) {
  ++count_;
  const FormField f = formField(field);
  std::string message = "legwise2: line ";
  message += std::to_string(lineNumber);
  message += ": ";
  message += nameOf(f);
  message += " '";
  message += line;
  message += "' refused: ";
  switch (why) {
    case Refusal::RedoFromStart:
      message += "Redo from start; asked again";
      break;
    case Refusal::Overflow:
      message += "Overflow; asked again";
      break;
    case Refusal::AskedAgain:
      message += takes(f);
      message += "; asked again";
      break;
    case Refusal::BadInput:
      message += "Bad Input; the form starts afresh";
      break;
  }
  message += '\n';
  out_(message);
}

}  // namespace legwise
