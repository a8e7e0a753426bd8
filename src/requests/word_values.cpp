/*
 * Turns a dictionary's words, given as lists of 64-bit letter numbers, into lists of int letters,
 * and refuses the request at the first word that breaks a rule. ReadWordValues checks the word
 * count before looking at any word, then passes each word with its index to ReadWord, which checks
 * letters before length. Every word refusal goes through RefuseWord, which throws RequestRefused
 * carrying the word's index and its letters joined with commas. CheckSomeWords is a separate
 * check, because ReadWordValues accepts an empty list.
 */
#include "requests/word_values.h"

#include <string>

#include "experiment/dictionary.h"
#include "formats/number_text.h"
#include "requests/request_refusal.h"

namespace tesselo {
namespace {

using std::to_string;

[[noreturn]] void RefuseWord(std::size_t item, RefusalHead head, const std::vector<int>& letters,
                             FieldText rule) {
  RefusedValue refused(Field::kWords, std::move(rule), head);
  refused.item = item;
  refused.value = formats::Joined(letters, ",");
  throw RequestRefused(std::move(refused));
}

std::vector<int> ReadWord(const std::vector<Int64>& given, std::size_t item, int letterCount) {
  std::vector<int> letters;
  // The word is converted in full before any check so that a refusal can show all its letters; the
  // range test below uses the 64-bit values, not the converted ones.
  for (const Int64 letter : given) letters.push_back(SaturateToInt(letter));
  for (const Int64 letter : given)
    if (letter < 1 || letter > letterCount)
      RefuseWord(item, RefusalHead::kNameAndValue, letters,
                 "letter " + to_string(letter) + " is outside 1.." + to_string(letterCount));
  // Reached only after every letter passed, so an empty word, which the loop above lets through,
  // is refused here.
  if (letters.empty())
    RefuseWord(item, RefusalHead::kName, letters, "an empty word; a word has 1 to 99 letters");
  if (letters.size() > static_cast<std::size_t>(DicWord::kMaxLetters))
    RefuseWord(item, RefusalHead::kName, letters,
               "a word of " + to_string(letters.size()) + " letters; a word has at most 99");
  return letters;
}

}  // namespace

void CheckSomeWords(const std::vector<std::vector<Int64>>& given) {
  if (given.empty())
    throw RequestRefused(
        {Field::kWords, "no dictionary: give at least one word", RefusalHead::kName});
}

std::vector<std::vector<int>> ReadWordValues(const std::vector<std::vector<Int64>>& given,
                                             int letterCount) {
  if (given.size() > static_cast<std::size_t>(DicTable::kMaxWords))
    throw RequestRefused({Field::kWords,
                          to_string(given.size()) + " words; the dictionary holds at most 99",
                          RefusalHead::kName});
  std::vector<std::vector<int>> words;
  for (std::size_t w = 0; w < given.size(); ++w)
    words.push_back(ReadWord(given[w], w, letterCount));
  return words;
}

}  // namespace tesselo
