/*
 * Spells a refusal's advice in the names of the desktop program's controls and commands. It then
 * builds what a refused Create shows: the translated refusal text followed by that advice.
 * RefusalMessage adds the advice only while English is spoken, and MemoryRefusalMessage always
 * adds it.
 */
#include "app/refusal_text.h"

#include "app/program_language.h"
#include "app/utf8_text.h"

namespace tesselo {

std::string ControlSpelling::Name(Field field) const {
  switch (field) {
    case Field::kWords:
      return "word (click its letters, or Edit > Add Word...)";
    case Field::kPattern:
      return "pattern";
    case Field::kParams:
      return "the parameters";
    case Field::kCustom:
      return "Show/Change Parameters";
    case Field::kNoise:
      return "the noise level";
    case Field::kMemoryLimit:
      return "memory budget (close other programs to free memory)";
    // Fields without a control of their own fall back to the plain spelling.
    default:
      return PlainSpelling().Name(field);
  }
}

std::string ControlSpelling::Mention(Field field, std::string_view value) const {
  const std::string given(value);
  if (given.empty()) return Name(field);
  switch (field) {
    case Field::kParams:
      return "the parameters \"" + given + " (Standard)\"";
    case Field::kPattern:
      // A pattern given as "N" becomes the instruction to right-click a word, instead of "pattern
      // N".
      return given == "N" ? "a pattern: right-click a word" : "pattern " + given;
    case Field::kWords:
      return "words, clicking their letters or typing " + given + " in Edit > Add Word...";
    default:
      return Name(field) + " " + given;
  }
}

QString RefusalMessage(const RefusedRun& run) {
  const QString message = ProgramText(run.outcome.refusal->message);
  // The advice is built from English literals, so it is left off whenever the English translation
  // is not installed.
  if (!SpeaksEnglish()) return message;
  return message + "\n" + Utf8(RefusalAdvice(run).Spelled(ControlSpelling())) + ".";
}

QString MemoryRefusalMessage(const RefusedRun& run) {
  return ProgramText(run.outcome.refusal->message) + "\n" +
         Utf8(RefusalAdvice(run).Spelled(ControlSpelling())) + ".";
}

}  // namespace tesselo
