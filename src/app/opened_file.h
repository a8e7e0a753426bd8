#pragma once
#include <string>
#include <variant>

#include "experiment/dictionary.h"
#include "formats/run_document.h"
#include "pictures/run_picture.h"

namespace tesselo {

// A recognition read from its document, shown in the result view as `tesselo-figure` draws
// it, with the document's text for saving it again.
struct OpenedRecognition {
  RunPicture picture;
  std::string text;
  CountMode count = CountMode::kUnknown;  // whether the number of fragments was known
};

// A word file's words, with the pattern its comment line notes when that names a word.
struct OpenedWords {
  DicTable dictionary;
};

// What a file the program opens holds: a run, a recognition or a dictionary.
using OpenedFile = std::variant<formats::RunDocument, OpenedRecognition, OpenedWords>;

// Reads the file whole without changing the program's state: a JSON document (a run of
// `tesselo-experiment --json` or a recognition of `tesselo-recognize --json`) when its text
// starts with '{' or '[', a word file of `letterCount` letters otherwise. FormatError naming
// the file and the problem when it cannot be used.
OpenedFile ReadOpenedFile(const std::string& path, int letterCount);

}  // namespace tesselo
