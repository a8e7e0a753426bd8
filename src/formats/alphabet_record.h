#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "formats/json_document.h"
#include "model/alphabet.h"

namespace tesselo::formats {

namespace alphabet_keys {
inline constexpr char kAlphabet[] = "alphabet";  // the object's own key in a document
inline constexpr char kSource[] = "source";
inline constexpr char kScale[] = "scale";
inline constexpr char kLetters[] = "letters";
}  // namespace alphabet_keys

// A researcher's letters as the documents of runs and studies record them, so that a document
// alone is enough to draw, merge or run again: where the letters came from (their file, or
// "array" for values a face held), the scale their numbers were read with, and their samples.
struct AlphabetRecord {
  std::string source;
  double scale = 1;
  std::vector<std::vector<int>> letters;

  bool operator==(const AlphabetRecord&) const = default;
};

// {"source": ..., "scale": ..., "letters": [[...], ...]}
Json AlphabetJson(const AlphabetRecord& record);

// Reads what AlphabetJson writes: FormatError naming the key unless the source is a text, the
// scale a number greater than 0 and the letters a researcher's letters.
AlphabetRecord AlphabetFromJson(const Json& object);

// The letters a run's document records at its top, or a study's document or shard result in its
// definition; FormatError when the document records none.
AlphabetRecord RecordedAlphabet(const Json& document);

// Whether a file's text is a document (a JSON object) rather than a file of letters, whose
// first character cannot be "{".
bool IsDocumentText(std::string_view text);

// The record's letters and scale made `alphabet`.
void UseAlphabet(const AlphabetRecord& record, Alphabet& alphabet);

// How a report names it: "letters.txt, 5 letters of 40 samples, scale 1000".
std::string AlphabetText(const AlphabetRecord& record);

}  // namespace tesselo::formats
