/*
 * Builds the English advice shown after a refused run or a failed recognition or segmentation.
 * RefusalAdvice picks a helper by the refusal's kind and fills in figures from the dictionary and
 * the model as the run left them. The memory texts share MemoryShortfallText, which uses BytesText
 * for each size. Each text is a FieldText, so the parameter names in it stay marked as fields and
 * can be spelled later.
 */
#include "experiment/refusal_advice.h"

#include <cstdio>
#include <string_view>

namespace tesselo {
namespace {

using std::to_string;

// The fallback offered by each no-pattern case: name a word as the pattern, or give a single word
// so that it becomes the pattern.
FieldText GivePattern() {
  return "give " + FieldText::Of(Field::kPattern, "N") +
         " (the word's number), or give exactly one " + FieldText::Of(Field::kWords);
}

// Three cases, checked in this order: an empty dictionary, a pattern number that was given but
// names no word, and no pattern given at all.
FieldText NoPatternAdvice(const DicTable& dictionary) {
  if (dictionary.NWords == 0)
    return "the dictionary is empty: give its words with " +
           FieldText::Of(Field::kWords, "L1,L2,...") + " (letters 1..21); " + GivePattern();
  if (dictionary.PatNum != 0)
    return FieldText::Of(Field::kPattern, to_string(dictionary.PatNum)) + " names no word of the " +
           to_string(dictionary.NWords) + ": " + GivePattern();
  return "no pattern among " + to_string(dictionary.NWords) + " words: " + GivePattern();
}

// The greatest number of fragments, and the bounds it follows from.
std::string GreatestCount(const SeriesModel& m) {
  return "the greatest number of fragments of the chosen parameters, M_max = " +
         to_string(m.M_max) + " (N = " + to_string(m.N) + ", T_min = " + to_string(m.T_min) + ")";
}

FieldText LongerSeries() {
  return "a longer series (" + FieldText::Of(Field::kParams, "600") + " or 1200, or " +
         FieldText::Of(Field::kCustom) + " with a greater B or a smaller T_min)";
}

FieldText WordsTooLongAdvice(const DicTable& dictionary, const SeriesModel& m) {
  // Word numbers start at 1, so the search runs over 1..NWords and keeps the first word on equal
  // lengths.
  int shortest = 1;
  for (int w = 2; w <= dictionary.NWords; ++w)
    if (dictionary.Words[w].Len < dictionary.Words[shortest].Len) shortest = w;
  return "every word is longer than " + GreatestCount(m) + "; the shortest, word " +
         to_string(shortest) + ", has " + to_string(dictionary.Words[shortest].Len) +
         " letters: give words of at most " + to_string(m.M_max) + " letters, or " + LongerSeries();
}

FieldText PatternTooLongAdvice(const DicTable& dictionary, const SeriesModel& m) {
  return "the pattern, word " + to_string(dictionary.PatNum) + ", has " +
         to_string(dictionary.Words[dictionary.PatNum].Len) + " letters, more than " +
         GreatestCount(m) + ": choose a pattern of at most " + to_string(m.M_max) +
         " letters, or " + LongerSeries();
}

std::string NoLayoutAdvice(const SeriesModel& m) {
  return "no layout of the drawn number of fragments has its first start in A-..A+ = " +
         to_string(m.A_minus) + ".." + to_string(m.A_plus) +
         " and its last in B-..B = " + to_string(m.B_minus) + ".." + to_string(m.B) +
         " with gaps of T_min..T_max = " + to_string(m.T_min) + ".." + to_string(m.T_max) +
         ": widen the bounds";
}

// Names the thread count only when tables were built for more than one thread, and then also
// suggests fewer threads.
FieldText OutOfMemoryAdvice(const MemoryShortfall& shortfall, bool limitGiven, int jobs) {
  const FieldText tables = jobs > 1 ? "the tables of " + to_string(jobs) + " threads (" +
                                          FieldText::Of(Field::kThreads) + ")"
                                    : FieldText("the tables");
  return MemoryShortfallText(shortfall, limitGiven, tables) + ": give a larger " +
         FieldText::Of(Field::kMemoryLimit) + " if the machine has it, or use " +
         (jobs > 1 ? "fewer " + FieldText::Of(Field::kThreads) + ", " : FieldText()) +
         "fewer or shorter words, or a shorter series";
}

}  // namespace

FieldText RefusalAdvice(const RefusedRun& run) {
  // A refusal must be present. kOutOfMemory, and any kind not listed, falls through to the memory
  // advice below.
  switch (run.outcome.refusal->kind) {
    case RefusalKind::kNoPattern:
      return NoPatternAdvice(run.dictionary);
    case RefusalKind::kWordsTooLong:
      return WordsTooLongAdvice(run.dictionary, run.model);
    case RefusalKind::kPatternTooLong:
      return PatternTooLongAdvice(run.dictionary, run.model);
    case RefusalKind::kNoLayout:
      return NoLayoutAdvice(run.model);
    case RefusalKind::kOutOfMemory:
      break;
  }
  // With no shortfall recorded, a default MemoryShortfall is described instead.
  return OutOfMemoryAdvice(run.outcome.memoryShortfall.value_or(MemoryShortfall{}),
                           run.memoryLimitGiven, run.jobs);
}

// Divides by 1024 until the value is below 1024 or the unit reaches EiB. For example, 1610612736
// is divided three times to 1.5, giving "1610612736 bytes (1.5 GiB)". A count under 1024, or a
// negative one, never enters the loop and is given in bytes alone.
std::string BytesText(std::int64_t bytes) {
  const char* units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  double value = static_cast<double>(bytes);
  int unit = -1;
  while (value >= 1024 && unit < 5) {
    value /= 1024;
    ++unit;
  }
  std::string text = std::to_string(bytes) + " bytes";
  if (unit < 0) return text;
  char scaled[32];
  std::snprintf(scaled, sizeof scaled, " (%.1f %s)", value, units[unit]);
  return text + scaled;
}

FieldText MemoryShortfallText(const MemoryShortfall& shortfall, bool limitGiven,
                              const FieldText& tables) {
  // The limit is tagged with the field that set it, or else with the machine-derived default.
  const FieldText limit =
      BytesText(shortfall.limit) + (limitGiven ? " (" + FieldText::Of(Field::kMemoryLimit) + ")"
                                               : " (three quarters of the memory available)");
  // A positive need means the size was known and exceeds the limit; otherwise the allocation
  // itself failed within the limit.
  if (shortfall.needed > 0)
    return tables + " need " + BytesText(shortfall.needed) + ", more than the limit of " + limit;
  return "memory for " + tables + " could not be obtained within the limit of " + limit;
}

FieldText RecognitionMemoryText(const MemoryShortfall& shortfall, bool limitGiven) {
  using F = Field;
  return "not enough memory: " +
         MemoryShortfallText(shortfall, limitGiven, "the estimation's tables") +
         "; what reduces it: fewer fragments (" + FieldText::Of(F::kFragments) +
         "), narrower bounds (" + FieldText::Of(F::kTMin) + ", " + FieldText::Of(F::kTMax) + ", " +
         FieldText::Of(F::kFirstStartMax) + ", " + FieldText::Of(F::kLastStartMin) +
         "), fewer or shorter words, fewer " + FieldText::Of(F::kThreads) +
         ", a shorter observation; or a larger " + FieldText::Of(F::kMemoryLimit) +
         " if the machine has it";
}

FieldText SegmentationMemoryText(const MemoryShortfall& shortfall, bool limitGiven) {
  return "not enough memory: " +
         MemoryShortfallText(shortfall, limitGiven, "the segmentation's tables") +
         "; what reduces it: a shorter observation, fewer letters or fewer distinct distances in "
         "the grammar (" +
         FieldText::Of(Field::kGrammar) + "); or a larger " + FieldText::Of(Field::kMemoryLimit) +
         " if the machine has it";
}

}  // namespace tesselo
