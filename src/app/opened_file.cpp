/*
 * Reads a file the program may open and sorts it into a run, a recognition or a word file, without
 * changing the program's state. ReadOpenedFile refuses folders and plainly foreign files first,
 * then sends text starting with '{' or '[' to ReadDocument and the rest to ReadWordFile. Any
 * FormatError raised on the way is rethrown through InFile with the path.
 */
#include "app/opened_file.h"

#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>

#include "formats/alphabet_record.h"
#include "formats/count_name.h"
#include "formats/json_document.h"
#include "formats/recognition_document.h"
#include "formats/run_parts.h"
#include "formats/study_document.h"
#include "formats/whole_file.h"
#include "formats/word_file.h"

namespace tesselo {

namespace {

bool IsJsonText(const std::string& text) {
  // Leading whitespace is skipped, so "  \n{" counts as JSON; an all-blank text is not JSON and
  // goes to the word reader.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && (text[first] == '{' || text[first] == '[');
}

OpenedFile ReadDocument(const std::string& text) {
  const formats::Json document = formats::ParseDocument(text);
  // A run of letters of one's own shows as its figure, as a recognition does: the program's
  // model, which "Create" runs, keeps the program's own letters.
  if (formats::IsRunDocument(document) && !document.contains(formats::alphabet_keys::kAlphabet))
    return formats::ReadRunDocument(document);
  if (formats::IsStudyDocument(document))
    throw formats::FormatError{
        "a study's result (tesselo-experiment --trials), which the program does not show: draw "
        "it with tesselo-figure"};
  if (formats::IsRunDocument(document) || formats::IsRecognitionDocument(document))
    return OpenedRecognition{
        // The text is kept whole so that the document can be saved again.
        RunPictureOf(document), text,
        formats::CountModeOf(formats::ReadText(document, formats::run_keys::kCount))};
  throw formats::FormatError{
      "neither a run (tesselo-experiment --json) nor a recognition (tesselo-recognize --json)"};
}

OpenedWords ReadWordFile(const std::string& text, const std::string& path, int letterCount) {
  std::istringstream in(text);
  OpenedWords opened;
  for (const std::vector<int>& word : formats::ReadWords(in, path, letterCount))
    opened.dictionary.AddWord(word);
  // With no pattern noted, or one that leaves HasPattern false, the pattern number is set to 0.
  if (const auto pattern = formats::NotedPattern(text)) opened.dictionary.ChoosePattern(*pattern);
  if (!opened.dictionary.HasPattern()) opened.dictionary.SetPatNum(0);
  return opened;
}

// What a file that cannot be one of the program's is, when it is plainly something else: an
// empty file, or an image or a PDF by its first bytes.
void RefuseOtherKinds(const std::string& text) {
  constexpr const char* kNone = ", not a run, a recognition nor a word file";
  // An empty file is refused here, before IsJsonText would send it to the word reader.
  if (text.empty()) throw formats::FormatError{std::string("an empty file") + kNone};
  const std::pair<std::string_view, const char*> kinds[] = {{"\x89PNG", "a PNG image"},
                                                            {"\xFF\xD8\xFF", "a JPEG image"},
                                                            {"GIF8", "a GIF image"},
                                                            {"%PDF", "a PDF document"}};
  // Only the file's first bytes are compared, and the first match names the kind in the message.
  for (const auto& [start, kind] : kinds)
    if (text.starts_with(start)) throw formats::FormatError{kind + std::string(kNone)};
}

}  // namespace

OpenedFile ReadOpenedFile(const std::string& path, int letterCount) {
  try {
    // This is checked before reading, so a folder gets its own message rather than a read failure.
    if (std::filesystem::is_directory(path)) throw formats::FormatError{"a folder, not a file"};
    const std::string text = formats::ReadWholeFile(path);
    RefuseOtherKinds(text);
    if (IsJsonText(text)) return ReadDocument(text);
    return ReadWordFile(text, path, letterCount);
  } catch (const formats::FormatError& bad) {
    // Only FormatError is caught and given the path; other exceptions pass through unchanged.
    throw formats::InFile(bad, path);
  }
}

}  // namespace tesselo
