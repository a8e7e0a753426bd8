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
  if (!(record.scale > 0)) throw FormatError{"\"scale\" is not greater than 0"};
  record.letters = ReadResearcherLetters(object, kLetters);
  return record;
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
