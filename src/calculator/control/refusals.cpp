// The refusal messages. The fields are named as the form labels them; a
// field asked again says what it takes, since the form itself says nothing.
#include "legwise/calculator/refusals.hpp"

#include <string>

#include "legwise/calculator/form_fields.hpp"

namespace legwise {

namespace {

// The start and end forms share their words, so a message with "hour" or "zone" does not tell
// which of the two forms asked.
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
  // With no default above, a compiler that checks switches can point out a new field without a
  // name; a value outside the list ends here.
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
    // Zones come here only if refused as AskedAgain; enterStartTime refuses its zone as BadInput,
    // which refusalReason words without asking this function.
    default:
      return "not taken";
  }
}

}  // namespace

std::string_view refusedFieldName(const Field& field) {
  return nameOf(formField(field));
}

// The view returned points at a string literal, so it stays valid after the call. Only AskedAgain
// depends on the field.
std::string_view refusalReason(const Field& field, Refusal why) {
  switch (why) {
    case Refusal::RedoFromStart:
      return "Redo from start";
    case Refusal::Overflow:
      return "Overflow";
    case Refusal::AskedAgain:
      return takes(formField(field));
    case Refusal::BadInput:
      return "Bad Input";
  }
  return "refused";
}

// The answer must arrive already quoted, as nothing is put around it here. An hour of 13, passed
// as '13', gives: hour '13' refused: greater than 12; asked again.
std::string refusalWords(const Field& field, std::string_view quotedAnswer, Refusal why) {
  std::string words(refusedFieldName(field));
  words += ' ';
  words += quotedAnswer;
  words += " refused: ";
  words += refusalReason(field, why);
  words += why == Refusal::BadInput ? "; the form starts afresh" : "; asked again";
  return words;
}

void RefusalTeller::refused(const Field& field, std::string_view line, Refusal why,
                            std::size_t lineNumber) {
  // calculatorProgramWithResults reads this count once the run ends, and any refusal turns an exit
  // status of 0 into 1.
  ++count_;
  std::string message = "legwise2: line ";
  message += std::to_string(lineNumber);
  message += ": ";
  message += refusalWords(field, quoted(line, charset_), why);
  message += '\n';
  // The message goes out whole in one call, its newline included.
  out_(message);
}

// The screen shows the console's refusals and "Bad Input" itself.
void RefusalSayer::refused(const Field& field, std::string_view line, Refusal why,
                           std::size_t /*lineNumber*/) {
  if (why != Refusal::AskedAgain) return;
  std::string answer = "'";
  answer += line;
  answer += '\'';
  console_.note(refusalWords(field, answer, why));
}

}  // namespace legwise
