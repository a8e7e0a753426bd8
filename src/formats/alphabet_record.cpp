/*
 * Converts an alphabet record to and from JSON, finds it in a run's or a study's document, applies
 * it to an Alphabet and describes it in one line.
 */
#include "formats/alphabet_record.h"

#include "formats/number_text.h"
#include "formats/run_parts.h"

namespace tesselo::formats {

Json AlphabetJson(const AlphabetRecord& record) {
  using namespace alphabet_keys;
  return {{kSource, record.source}, {kScale, RealJson(record.scale)}, {kLetters, record.letters}};
}

AlphabetRecord AlphabetFromJson(const Json& object) {
  using namespace alphabet_keys;
  AlphabetRecord record;
  record.source = ReadText(object, kSource);
  record.scale = ReadReal(object, kScale);
  // The negated test also refuses a NaN scale, along with zero and negatives.
  if (!(record.scale > 0)) throw FormatError{"\"scale\" is not greater than 0"};
  record.letters = ReadResearcherLetters(object, kLetters);
  return record;
}

AlphabetRecord RecordedAlphabet(const Json& document) {
  using alphabet_keys::kAlphabet;
  constexpr char kStudy[] = "study";
  // A top-level alphabet is taken first; only without one is an alphabet nested in a "study"
  // object looked for.
  if (document.is_object() && document.contains(kAlphabet))
    return AlphabetFromJson(Field(document, kAlphabet));
  if (document.is_object() && document.contains(kStudy) && document[kStudy].is_object() &&
      document[kStudy].contains(kAlphabet))
    return AlphabetFromJson(Field(document[kStudy], kAlphabet));
  throw FormatError{
      "the document records no letters of one's own (a run's or a study's document does when "
      "its letters were)"};
}

bool IsDocumentText(std::string_view text) {
  // Only the first non-blank character counts: an opening brace marks a document, while empty or
  // all-blank text is not one.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

void UseAlphabet(const AlphabetRecord& record, Alphabet& alphabet) {
  alphabet.Assign(record.letters);
  alphabet.scale = record.scale;
}

std::string AlphabetText(const AlphabetRecord& record) {
  return record.source + ", " + std::to_string(record.letters.size()) + " letters of " +
         std::to_string(record.letters.front().size()) + " samples, scale " +
         Shortest(record.scale);
}

}  // namespace tesselo::formats
