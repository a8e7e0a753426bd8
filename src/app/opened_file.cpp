#include "app/opened_file.h"

#include <sstream>
#include <utility>

#include "formats/alphabet_record.h"
#include "formats/recognition_document.h"
#include "formats/whole_file.h"
#include "formats/word_file.h"

namespace tesselo {

namespace {

bool IsJsonText(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && (text[first] == '{' || text[first] == '[');
}

OpenedFile ReadDocument(const std::string& text) {
  const formats::Json document = formats::ParseDocument(text);
  // A run of letters of one's own shows as its figure, as a recognition does: the program's
  // model, which "Create" runs, keeps the program's own letters.
  if (formats::IsRunDocument(document) && !document.contains(formats::alphabet_keys::kAlphabet))
    return formats::ReadRunDocument(document);
  if (formats::IsRunDocument(document) || formats::IsRecognitionDocument(document))
    return OpenedRecognition{RunPictureOf(document), text};
  throw formats::FormatError{
      "neither a run (tesselo-experiment --json) nor a recognition (tesselo-recognize --json)"};
}

OpenedWords ReadWordFile(const std::string& text, const std::string& path, int letterCount) {
  std::istringstream in(text);
  OpenedWords opened;
  for (const std::vector<int>& word : formats::ReadWords(in, path, letterCount))
    opened.dictionary.AddWord(word);
  if (const auto pattern = formats::NotedPattern(text)) opened.dictionary.ChoosePattern(*pattern);
  if (!opened.dictionary.HasPattern()) opened.dictionary.SetPatNum(0);
  return opened;
}

}  // namespace

OpenedFile ReadOpenedFile(const std::string& path, int letterCount) {
  try {
    const std::string text = formats::ReadWholeFile(path);
    if (IsJsonText(text)) return ReadDocument(text);
    return ReadWordFile(text, path, letterCount);
  } catch (const formats::FormatError& bad) {
    throw formats::InFile(bad, path);
  }
}

}  // namespace tesselo
