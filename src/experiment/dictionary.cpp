/*
 * Words fill rows 1..NWords, and WordOpen marks the last row as still being typed, so AddLetter
 * either grows that row or starts the next. MaxLen follows every letter, but MinLen takes a word's
 * length only when the word is finished. RemoveLastWord recomputes both over the remaining rows.
 * Edits of the words call the observer; FinishWord, NextWord and pattern choice do not.
 */
#include "experiment/dictionary.h"

#include <algorithm>

namespace tesselo {

bool DicTable::AddLetter(int letter, bool finish) {
  if (WordOpen) {
    DicWord& open = Words[NWords];
    if (open.Len >= DicWord::kMaxLetters) return false;
    // Letters are 1-based, so a word of Len 3 gets its new letter in Letters[4].
    open.Letters[++open.Len] = letter;
  } else {
    if (NWords >= kMaxWords) return false;
    WordOpen = 1;
    DicWord& started = Words[++NWords];
    started.Len = 1;
    started.Letters[1] = letter;
  }
  MaxLen = std::max(MaxLen, Words[NWords].Len);
  if (finish) {
    TakeMinLenOfLastWord();
    WordOpen = 0;
  }
  Notify(Repaint::Dictionary);
  return true;
}

bool DicTable::AddWord(std::span<const int> letters) {
  bool taken = true;
  for (std::size_t j = 0; j < letters.size(); ++j)
    taken &= AddLetter(letters[j], j + 1 == letters.size());
  return taken;
}

// With an empty dictionary the last row is row 0, whose length 0 becomes MinLen.
void DicTable::TakeMinLenOfLastWord() { MinLen = std::min(MinLen, Words[NWords].Len); }

void DicTable::FinishWord() {
  WordOpen = 0;
  TakeMinLenOfLastWord();
}

void DicTable::NextWord() {
  FinishWord();
  PatNum = 1;
}

void DicTable::RemoveLastWord() {
  if (NWords >= 1) {
    // A removed pattern falls back to word 1, which HasPattern rejects when no word remains.
    if (PatNum == NWords) PatNum = 1;
    WordOpen = 0;
    Words[NWords].Len = 0;
    --NWords;
    MaxLen = kNoMaxLen;
    MinLen = kNoMinLen;
    // With no rows left, both keep their sentinels.
    for (int w = 1; w <= NWords; ++w) {
      MaxLen = std::max(MaxLen, Words[w].Len);
      MinLen = std::min(MinLen, Words[w].Len);
    }
  }
  Notify(Repaint::DictionaryAndStatistics);
}

void DicTable::ReplaceWith(const DicTable& other) {
  // Assignment would copy the other table's observer too, so this table's observer is set aside
  // and restored.
  Observer kept = std::move(observer_);
  *this = other;
  observer_ = std::move(kept);
  Notify(Repaint::DictionaryAndStatistics);
}

void DicTable::ResetDictionary() {
  MaxLen = kNoMaxLen;
  MinLen = kNoMinLen;
  for (int w = 1; w <= NWords; ++w) Words[w].Len = 0;
  NWords = 0;
  PatNum = 0;
  WordOpen = 0;
  Notify(Repaint::Dictionary);
}

bool DicTable::ChoosePattern(int n) {
  // The number is stored before the check, so a number with no word stays in PatNum.
  PatNum = n;
  if (n < 1 || n > NWords) return false;
  PatLen = Words[n].Len;
  WordOpen = 0;  // later letters start a new word instead of growing the pattern
  return true;
}

void DicTable::DefaultSinglePattern() {
  if (NWords == 1 && !HasPattern()) PatNum = 1;
}

DicTable TypedDictionary(const std::vector<std::vector<int>>& words, std::optional<int> pattern) {
  DicTable dictionary;
  for (const std::vector<int>& word : words) dictionary.AddWord(word);
  if (pattern)
    dictionary.ChoosePattern(*pattern);
  else
    dictionary.DefaultSinglePattern();
  return dictionary;
}

bool SameContents(const DicTable& a, const DicTable& b) {
  // The observer is not compared.
  if (a.NWords != b.NWords || a.MaxLen != b.MaxLen || a.MinLen != b.MinLen ||
      a.PatNum != b.PatNum || a.PatLen != b.PatLen || a.WordOpen != b.WordOpen)
    return false;
  for (int w = 1; w <= a.NWords; ++w) {
    const DicWord& x = a.Words[w];
    const DicWord& y = b.Words[w];
    // Only Letters[1..Len] count; slot 0 and the slots past Len are ignored.
    if (x.Len != y.Len ||
        !std::equal(x.Letters.begin() + 1, x.Letters.begin() + 1 + x.Len, y.Letters.begin() + 1))
      return false;
  }
  return true;
}

}  // namespace tesselo
