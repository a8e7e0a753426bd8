/*
 * Turns a segmentation record into a JSON document text and a CSV text, and reads such a document
 * back into a record, checking it against itself on the way. Writing goes through small builders
 * (SourceJson, BoundsJson, GrammarJson, FragmentsText, SeriesJson) gathered by
 * SegmentationDocumentText; reading mirrors them with SourceOf, BoundsOf, GrammarOf, FragmentsOf
 * and SeriesOf, each wrapped in Within so that a FormatError names the key it arose under. The
 * reading order matters: letters fix a LetterShape used by the grammar and the bounds, the
 * observation's size fixes N, and the fragments are checked against bounds, gain range and grammar
 * already stored in the record. The CSV is written only, never read here.
 */
#include "formats/segmentation_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <span>
#include <sstream>
#include <utility>

#include "formats/number_text.h"
#include "formats/run_parts.h"
#include "model/alphabet.h"
#include "model/int_math.h"
#include "version.h"

namespace tesselo::formats {
namespace {

// The document's keys. The source names where the observation, the letters and the grammar
// came from under the same keys as the document gives the samples, the letters and the rules.
namespace keys {
// One set of key strings serves both the writer and the reader, so a document written here names
// its fields exactly as ReadSegmentationDocument looks for them.
constexpr char kFormatKey[] = "format";
constexpr char kVersionKey[] = "version";
constexpr char kSource[] = "source";
constexpr char kObservation[] = "observation";
constexpr char kAlphabet[] = "alphabet";
constexpr char kGrammar[] = "grammar";
constexpr char kScale[] = "scale";
constexpr char kGain[] = "gain";
constexpr char kLow[] = "low";
constexpr char kHigh[] = "high";
constexpr char kStep[] = "step";
constexpr char kBounds[] = "bounds";
constexpr char kN[] = "N";
constexpr char kQ[] = "q";
constexpr char kTMin[] = "T_min";
constexpr char kTMax[] = "T_max";
constexpr char kAPlus[] = "A_plus";
constexpr char kBMinus[] = "B_minus";
constexpr char kB[] = "B";
constexpr char kPause[] = "pause";
constexpr char kStart[] = "start";
constexpr char kEnd[] = "end";
constexpr char kTransitions[] = "transitions";
constexpr char kFragments[] = "fragments";
constexpr char kStarts[] = "starts";
constexpr char kLetters[] = "letters";
constexpr char kGains[] = "gains";
constexpr char kCosts[] = "costs";
constexpr char kSeries[] = "series";
constexpr char kLetter[] = "letter";
constexpr char kFirst[] = "first";
constexpr char kLast[] = "last";
constexpr char kTotalCost[] = "totalCost";
constexpr char kResidualSumOfSquares[] = "residualSumOfSquares";
constexpr char kNsr[] = "nsr";
constexpr char kAllNsr[] = "allNsr";
constexpr char kEstimate[] = "estimate";
}  // namespace keys

// The message for any JSON value whose "format" key is missing or holds another format name.
constexpr char kNotASegmentation[] =
    "not a segmentation (written by tesselo-recognize --grammar ... --json)";

// Wraps a key in double quotes for messages, e.g. "N" becomes "\"N\"".
std::string Quoted(const char* key) { return "\"" + std::string(key) + "\""; }
std::string Number(Int64 value) { return std::to_string(value); }

// An absent ratio is written as null; NonNegativeOrNull accepts that null when the document is
// read back.
Json RealOrNull(const std::optional<double>& value) {
  return value ? RealJson(*value) : Json(nullptr);
}

// A gain range is written as an object of low, high and step, or null without one; SourceOf reads
// it back with GainOf only when it is not null.
Json SourceJson(const SegmentationSource& source) {
  using namespace keys;
  const std::optional<GainRange>& gain = source.gain;
  return {{kObservation, source.observation},
          {kAlphabet, OrNull(source.alphabet)},
          {kGrammar, source.grammar},
          {kScale, RealJson(source.scale)},
          {kGain, gain ? Json{{kLow, RealJson(gain->low)},
                              {kHigh, RealJson(gain->high)},
                              {kStep, RealJson(gain->step)}}
                       : Json(nullptr)}};
}

// An absent pause is written as null, which BoundsOf's ReadWholeOrNull turns back into no pause.
Json BoundsJson(const SegmentationBounds& b) {
  using namespace keys;
  return {{kN, b.N},          {kQ, b.q},
          {kTMin, b.T_min},   {kTMax, b.T_max},
          {kAPlus, b.A_plus}, {kBMinus, b.B_minus},
          {kB, b.B},          {kPause, OrNull(b.pause)}};
}

// Only the letter numbers are written; whatever else a GrammarLetter holds is dropped, and
// RuleLettersOf restores each rule with an empty second member.
Json RuleLettersJson(const std::vector<GrammarLetter>& rules) {
  Json letters = Json::array();
  for (const GrammarLetter& rule : rules) letters.push_back(rule.letter);
  return letters;
}

// A transition without its own distances is [from, to]. One with a distance of its own takes
// the task's for the other, as the segmentation did: [from, to, T_min, T_max].
Json GrammarJson(const Grammar& grammar, const SegmentationBounds& bounds) {
  using namespace keys;
  Json transitions = Json::array();
  for (const LetterTransition& t : grammar.transitions) {
    Json rule = Json::array({t.from, t.to});
    // For example, a transition with T_min 3 and no T_max, under a task with T_max 10, is written
    // as [from, to, 3, 10]; read back, both of its distances are then set.
    if (t.T_min || t.T_max) {
      rule.push_back(t.T_min.value_or(bounds.T_min));
      rule.push_back(t.T_max.value_or(bounds.T_max));
    }
    transitions.push_back(std::move(rule));
  }
  return {{kStart, RuleLettersJson(grammar.starts)},
          {kEnd, RuleLettersJson(grammar.ends)},
          {kTransitions, std::move(transitions)}};
}

// Four parallel lists with one entry per fragment, in fragment order; FragmentsOf refuses them
// unless all four have the same length.
ObjectText FragmentsText(const std::vector<SegmentFragment>& fragments) {
  using namespace keys;
  std::vector<int> starts;
  std::vector<int> letters;
  std::vector<double> gains;
  std::vector<double> costs;
  for (const SegmentFragment& fragment : fragments) {
    starts.push_back(fragment.start);
    letters.push_back(fragment.letter);
    gains.push_back(fragment.gain);
    costs.push_back(fragment.cost);
  }
  ObjectText text;
  text.AddWholes(kStarts, starts)
      .AddWholes(kLetters, letters)
      .Add(kGains, RealsJson(gains))
      .Add(kCosts, RealsJson(costs));
  return text;
}

Json SeriesJson(const std::vector<SegmentSeries>& series) {
  using namespace keys;
  Json list = Json::array();
  for (const SegmentSeries& s : series)
    list.push_back({{kLetter, s.letter}, {kFirst, s.first}, {kLast, s.last}});
  return list;
}

// The reading.

// What `read` makes of the value of `key`, its messages led by the key.
template <class Read>
auto Within(const Json& object, const char* key, Read read) {
  const Json& value = Field(object, key);
  // The error is caught by reference and changed in place before rethrowing, so nested calls build
  // a path: a bad "high" under "gain" under "source" reads "\"source\": \"gain\": \"high\" ...".
  try {
    return read(value);
  } catch (FormatError& error) {
    error.what = Quoted(key) + ": " + error.what;
    throw;
  }
}

double Positive(const Json& object, const char* key) {
  const double value = ReadReal(object, key);
  // Written as a negated comparison so that zero, negatives and NaN (for which every comparison is
  // false) are all refused.
  if (!(value > 0)) throw FormatError{Quoted(key) + " is not greater than 0"};
  return value;
}

std::optional<double> NonNegativeOrNull(const Json& object, const char* key) {
  const std::optional<double> value = ReadRealOrNull(object, key);
  if (value && *value < 0) throw FormatError{Quoted(key) + " is negative"};
  return value;
}

std::vector<double> ReadReals(const Json& object, const char* key) {
  const Json& list = Field(object, key);
  // One error serves every failure: a value that is not a list, and any item that is not a number
  // or not finite, such as the "2" in [1, "2"].
  const FormatError notHolding{Quoted(key) + " does not hold a list of finite numbers"};
  if (!list.is_array()) throw notHolding;
  std::vector<double> values;
  values.reserve(list.size());
  for (const Json& item : list) {
    if (!item.is_number() || !std::isfinite(item.get<double>())) throw notHolding;
    values.push_back(item.get<double>());
  }
  return values;
}

GainRange GainOf(const Json& gain) {
  using namespace keys;
  // All three must be above 0, and high may equal low but not fall below it; step is not compared
  // with the range.
  const GainRange range{Positive(gain, kLow), Positive(gain, kHigh), Positive(gain, kStep)};
  if (range.high < range.low)
    throw FormatError{"\"high\" " + Shortest(range.high) + " is below \"low\" " +
                      Shortest(range.low)};
  return range;
}

SegmentationSource SourceOf(const Json& source) {
  using namespace keys;
  SegmentationSource read;
  read.observation = ReadText(source, kObservation);
  // A null alphabet stays empty, meaning the program's own letters; a null gain stays empty, and
  // CheckGains then requires every gain to be exactly 1.
  if (!Field(source, kAlphabet).is_null()) read.alphabet = ReadText(source, kAlphabet);
  read.grammar = ReadText(source, kGrammar);
  read.scale = Positive(source, kScale);
  if (!Field(source, kGain).is_null()) read.gain = Within(source, kGain, GainOf);
  return read;
}

// The researcher's letters; nothing for null, the program's own.
std::optional<std::vector<std::vector<int>>> LettersOf(const Json& document) {
  // Null means the program's own letters, so there is nothing to read.
  if (Field(document, keys::kAlphabet).is_null()) return std::nullopt;
  return ReadResearcherLetters(document, keys::kAlphabet);
}

// How many letters there are and how long each is.
struct LetterShape {
  int count = 0;
  int length = 0;

  static LetterShape Of(const std::optional<std::vector<std::vector<int>>>& letters) {
    // Without researcher letters the shape is the program's own alphabet; with them, the count is
    // theirs and the length is taken from the first letter.
    if (!letters) return {Alphabet::kOwnSize, Alphabet::kOwnLetterLength};
    return {static_cast<int>(letters->size()), static_cast<int>(letters->front().size())};
  }

  // FormatError naming `what` unless the letter is one of 1..count.
  void Check(int letter, const std::string& what) const {
    // For example, with 4 letters, letter 5 or letter 0 gives "... names letter 5, not one of
    // 1..4".
    if (letter < 1 || letter > count)
      throw FormatError{what + " names letter " + Number(letter) + ", not one of 1.." +
                        Number(count)};
  }
};

// Reads the bounds in dependence order: N is matched to the observation, q to the letter length, B
// to N - q, and the later limits lean on these. With N = 1000 and q = 50, B must be 950, A_plus
// and B_minus must lie in 0..950, T_max must be at least T_min, and a pause at least T_max.
SegmentationBounds BoundsOf(const Json& bounds, std::size_t samples, int letterLength) {
  using namespace keys;
  SegmentationBounds b;
  b.N = static_cast<int>(ReadWhole(bounds, kN, 1, kIntMax));
  if (static_cast<std::size_t>(b.N) != samples)
    throw FormatError{"\"N\" is " + Number(b.N) + " where \"observation\" holds " +
                      Number(static_cast<Int64>(samples)) + " samples"};
  b.q = static_cast<int>(ReadWhole(bounds, kQ, 1, kIntMax));
  if (b.q != letterLength)
    throw FormatError{"\"q\" is " + Number(b.q) + " where the letters have " +
                      Number(letterLength) + " samples"};
  b.B = static_cast<int>(ReadWhole(bounds, kB, 0, kIntMax));
  // If q exceeds N, N - q is negative while B was read as at least 0, so the document is refused
  // here.
  if (b.B != b.N - b.q)
    throw FormatError{"\"B\" is " + Number(b.B) + ", not N - q = " + Number(b.N - b.q)};
  b.T_min = static_cast<int>(ReadWhole(bounds, kTMin, 1, kIntMax));
  b.T_max = static_cast<int>(ReadWhole(bounds, kTMax, b.T_min, kIntMax));
  b.A_plus = static_cast<int>(ReadWhole(bounds, kAPlus, 0, b.B));
  b.B_minus = static_cast<int>(ReadWhole(bounds, kBMinus, 0, b.B));
  if (const std::optional<Int64> pause = ReadWholeOrNull(bounds, kPause, b.T_max, kIntMax))
    b.pause = static_cast<int>(*pause);
  return b;
}

// The letters of `key`, rules without an origin: a document's grammar was checked when the
// segmentation ran.
std::vector<GrammarLetter> RuleLettersOf(const Json& grammar, const char* key, LetterShape shape) {
  std::vector<GrammarLetter> rules;
  // Each letter is checked against the shape as it is read; duplicates are kept, and an empty list
  // is refused only after the loop.
  for (const int letter : ReadWholeList(grammar, key)) {
    shape.Check(letter, Quoted(key));
    rules.push_back({letter, {}});
  }
  if (rules.empty()) throw FormatError{Quoted(key) + " names no letter"};
  return rules;
}

Grammar GrammarOf(const Json& grammar, LetterShape shape) {
  using namespace keys;
  Grammar read;
  read.starts = RuleLettersOf(grammar, kStart, shape);
  read.ends = RuleLettersOf(grammar, kEnd, shape);
  const std::vector<std::vector<int>> rules = ReadWholeLists(grammar, kTransitions);
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const std::vector<int>& rule = rules[i];
    // Entries are numbered from 1 in messages.
    const std::string what = "\"transitions\": entry " + Number(static_cast<Int64>(i + 1));
    if (rule.size() != 2 && rule.size() != 4)
      throw FormatError{what + " is not [from, to] or [from, to, T_min, T_max]"};
    shape.Check(rule[0], what);
    shape.Check(rule[1], what);
    // A two-entry rule has no distances of its own; a four-entry rule such as [2, 3, 5, 8] sets
    // T_min 5 and T_max 8, refused unless 1 <= T_min <= T_max.
    LetterTransition transition{rule[0], rule[1], std::nullopt, std::nullopt, {}};
    if (rule.size() == 4) {
      if (rule[2] < 1 || rule[3] < rule[2])
        throw FormatError{what + " has the distances " + Number(rule[2]) + ".." + Number(rule[3]) +
                          ", not 1 or more and increasing"};
      transition.T_min = rule[2];
      transition.T_max = rule[3];
    }
    read.transitions.push_back(std::move(transition));
  }
  return read;
}

// The fragments' starts: the first in 0..A+, each at least q after the one before, the last in
// B-..B.
void CheckStarts(const std::vector<SegmentFragment>& fragments, const SegmentationBounds& b) {
  const auto outside = [](const char* which, int start, const char* range, int low, int high) {
    return FormatError{"\"starts\": the " + std::string(which) + " start " + Number(start) +
                       " is outside " + range + " = " + Number(low) + ".." + Number(high)};
  };
  // front() and back() are reached only after FragmentsOf has refused an empty starts list.
  if (fragments.front().start < 0 || fragments.front().start > b.A_plus)
    throw outside("first", fragments.front().start, "0..A_plus", 0, b.A_plus);
  // Consecutive starts must be at least q apart, which also forbids equal or falling starts; with
  // q = 50, the starts 0 and 40 are refused.
  for (std::size_t k = 1; k < fragments.size(); ++k)
    if (fragments[k].start - fragments[k - 1].start < b.q)
      throw FormatError{"\"starts\": starts " + Number(fragments[k - 1].start) + " and " +
                        Number(fragments[k].start) + " overlap or are out of order"};
  if (fragments.back().start < b.B_minus || fragments.back().start > b.B)
    throw outside("last", fragments.back().start, "B_minus..B", b.B_minus, b.B);
}

// Each fragment's gain: 1 without a gain range, within it with one.
void CheckGains(const std::vector<SegmentFragment>& fragments,
                const std::optional<GainRange>& range) {
  for (std::size_t k = 0; k < fragments.size(); ++k) {
    const double gain = fragments[k].gain;
    const std::string what = "\"gains\": fragment " + Number(static_cast<Int64>(k + 1)) +
                             " has the gain " + Shortest(gain);
    // The comparison is exact, since without a range a segmentation's gains are expected to be
    // exactly 1.
    if (!range && gain != 1) throw FormatError{what + " where no gain range was given"};
    // Both ends of the range are inclusive; step is not used to check the gain.
    if (range && (gain < range->low || gain > range->high))
      throw FormatError{what + ", outside " + Shortest(range->low) + ".." + Shortest(range->high)};
  }
}

// The fragments' letters follow the grammar: the first may begin, each may follow the one
// before, the last may end.
void CheckGrammar(const std::vector<SegmentFragment>& fragments, const Grammar& grammar) {
  const auto named = [](const std::vector<GrammarLetter>& rules, int letter) {
    return std::any_of(rules.begin(), rules.end(),
                       [letter](const GrammarLetter& rule) { return rule.letter == letter; });
  };
  // Only the letter pairs are kept for lookup; a transition's own distances play no part in this
  // check.
  std::set<std::pair<int, int>> transitions;
  for (const LetterTransition& t : grammar.transitions) transitions.insert({t.from, t.to});
  if (!named(grammar.starts, fragments.front().letter))
    throw FormatError{"\"letters\": the first fragment's letter " +
                      Number(fragments.front().letter) + " may not begin"};
  for (std::size_t k = 1; k < fragments.size(); ++k)
    if (!transitions.contains({fragments[k - 1].letter, fragments[k].letter}))
      throw FormatError{"\"letters\": letter " + Number(fragments[k].letter) + " of fragment " +
                        Number(static_cast<Int64>(k + 1)) + " may not follow letter " +
                        Number(fragments[k - 1].letter)};
  if (!named(grammar.ends, fragments.back().letter))
    throw FormatError{"\"letters\": the last fragment's letter " + Number(fragments.back().letter) +
                      " may not end"};
}

// The fragments' four lists, one entry a fragment.
std::vector<SegmentFragment> FragmentsOf(const Json& lists, const SegmentationRecord& record,
                                         LetterShape shape) {
  using namespace keys;
  // All four lists are read before any is checked, so a malformed list is reported before a size
  // mismatch.
  const std::vector<int> starts = ReadWholeList(lists, kStarts);
  const std::vector<int> letters = ReadWholeList(lists, kLetters);
  const std::vector<double> gains = ReadReals(lists, kGains);
  const std::vector<double> costs = ReadReals(lists, kCosts);
  // An empty starts list is refused here, which the checks below rely on when they take the first
  // and last fragment.
  if (starts.empty()) throw FormatError{"\"starts\" holds no fragment"};
  // Each other list must match the count of starts; with three starts and two gains the message
  // reads "\"gains\" holds 2 values for 3 fragments".
  for (const auto& [key, size] : {std::pair{kLetters, letters.size()},
                                  std::pair{kGains, gains.size()}, std::pair{kCosts, costs.size()}})
    if (size != starts.size())
      throw FormatError{Quoted(key) + " holds " + Number(static_cast<Int64>(size)) +
                        " values for " + Number(static_cast<Int64>(starts.size())) + " fragments"};
  std::vector<SegmentFragment> fragments;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    // Letters are range-checked before the fragment is built, so CheckGrammar only ever sees
    // letters of 1..count.
    shape.Check(letters[k], "\"letters\": fragment " + Number(static_cast<Int64>(k + 1)));
    fragments.push_back({starts[k], letters[k], gains[k], costs[k]});
  }
  // These checks read the record's bounds, gain range and grammar, so ReadSegmentationDocument
  // must have filled them in before calling this.
  CheckStarts(fragments, record.segmentation.bounds);
  CheckGains(fragments, record.source.gain);
  CheckGrammar(fragments, record.grammar);
  return fragments;
}

// The series: fragments 1..n, in order, each series' fragments of its letter.
std::vector<SegmentSeries> SeriesOf(const Json& list,
                                    const std::vector<SegmentFragment>& fragments) {
  using namespace keys;
  // The series must cover fragments 1..n without gaps or overlap, in order. For five fragments of
  // letters 1, 1, 2, 2, 2, the list {1, 1, 2}, {2, 3, 5} passes; "next" holds the fragment the
  // following series must begin at.
  if (!list.is_array()) throw FormatError{"not a list of series"};
  const Int64 count = static_cast<Int64>(fragments.size());
  std::vector<SegmentSeries> series;
  int next = 1;
  for (const Json& item : list) {
    const std::string what = "series " + Number(static_cast<Int64>(series.size() + 1));
    // The letter is read only as a positive whole here; the loop below ties it to the letters of
    // its fragments.
    const SegmentSeries s{static_cast<int>(ReadWhole(item, kLetter, 1, kIntMax)),
                          static_cast<int>(ReadWhole(item, kFirst, 1, count)),
                          static_cast<int>(ReadWhole(item, kLast, 1, count))};
    if (s.first != next || s.last < s.first)
      throw FormatError{what + " holds fragments " + Number(s.first) + ".." + Number(s.last) +
                        ", not " + Number(next) + " on"};
    // Fragment numbers count from 1, hence the index k - 1.
    for (int k = s.first; k <= s.last; ++k)
      if (fragments[k - 1].letter != s.letter)
        throw FormatError{what + " is of letter " + Number(s.letter) + ", its fragment " +
                          Number(k) + " of letter " + Number(fragments[k - 1].letter)};
    series.push_back(s);
    next = s.last + 1;
  }
  // Since at least one fragment exists, an empty series list or one stopping early ends with next
  // short of count + 1 and is refused. Neighbouring series of the same letter are not refused.
  if (next != count + 1)
    throw FormatError{"the series end at fragment " + Number(next - 1) + ", not at the last, " +
                      Number(count)};
  return series;
}

// The CSV's value of what is not there: the program's own letters, no gain range, no pause, a
// ratio without a value.
constexpr char kNone[] = "none";

// The CSV form of an optional number: its shortest text, or "none".
std::string OrNone(const std::optional<double>& value) {
  return value ? Shortest(*value) : std::string(kNone);
}

}  // namespace

// The grammar is written together with the bounds so that transitions with one distance of their
// own get the task's other one; the fragments go in as four parallel lists.
std::string SegmentationDocumentText(const SegmentationRecord& record) {
  using namespace keys;
  const Segmentation& s = record.segmentation;
  ObjectText text;
  text.Add(kFormatKey, kSegmentationFormat)
      .Add(kVersionKey, kVersion)
      .Add(kSource, SourceJson(record.source))
      .Add(kBounds, BoundsJson(s.bounds))
      .Add(kGrammar, GrammarJson(record.grammar, s.bounds))
      .Add(kAlphabet, OrNull(record.letters))
      .AddWholes(kObservation, record.observation)
      .AddObject(kFragments, FragmentsText(s.fragments))
      .Add(kSeries, SeriesJson(s.series))
      .Add(kTotalCost, RealJson(s.totalCost))
      .Add(kResidualSumOfSquares, RealJson(s.residualSumOfSquares))
      .Add(kNsr, RealOrNull(s.ratios.fragments))
      .Add(kAllNsr, RealOrNull(s.ratios.all))
      .Add(kEstimate, RealsJson(s.estimate));
  return std::move(text).DocumentText();
}

bool IsSegmentationDocument(const Json& document) {
  // The object test comes first, so the key is only looked up in objects; a missing key gives a
  // null Json, which never equals the format name.
  return document.is_object() && document.value(keys::kFormatKey, Json()) == kSegmentationFormat;
}

SegmentationRecord ReadSegmentationDocument(const Json& document) {
  using namespace keys;
  if (!IsSegmentationDocument(document)) throw FormatError{kNotASegmentation};
  // The version must be readable as text; its value is read and dropped.
  ReadText(document, kVersionKey);
  SegmentationRecord record;
  record.source = Within(document, kSource, SourceOf);
  record.letters = LettersOf(document);
  // The letters and the name of their file come together or not at all.
  if (record.letters.has_value() != record.source.alphabet.has_value())
    throw FormatError{"\"alphabet\": the letters are given exactly when their file is named"};
  // The shape is fixed before the grammar, whose letters it checks, and before the bounds, whose q
  // must match its length.
  const LetterShape shape = LetterShape::Of(record.letters);
  record.grammar =
      Within(document, kGrammar, [shape](const Json& rules) { return GrammarOf(rules, shape); });
  // The observation is read before the bounds because N is compared with its size.
  record.observation = ReadWholeList(document, kObservation);
  Segmentation& s = record.segmentation;
  // Bounds come before fragments, and fragments before series, since each later reader checks
  // against what the earlier ones stored in the record.
  s.bounds = Within(document, kBounds, [&](const Json& bounds) {
    return BoundsOf(bounds, record.observation.size(), shape.length);
  });
  s.fragments = Within(document, kFragments,
                       [&](const Json& lists) { return FragmentsOf(lists, record, shape); });
  s.series =
      Within(document, kSeries, [&](const Json& list) { return SeriesOf(list, s.fragments); });
  s.totalCost = ReadReal(document, kTotalCost);
  s.residualSumOfSquares = ReadReal(document, kResidualSumOfSquares);
  // The residual sum of squares may not be negative; the total cost is taken as read.
  if (s.residualSumOfSquares < 0) throw FormatError{"\"residualSumOfSquares\" is negative"};
  s.ratios = {NonNegativeOrNull(document, kNsr), NonNegativeOrNull(document, kAllNsr)};
  s.estimate = ReadReals(document, kEstimate);
  // The estimate must have one value per observed sample, which BoundsOf has already tied to N.
  if (s.estimate.size() != record.observation.size())
    throw FormatError{"\"estimate\" holds " + Number(static_cast<Int64>(s.estimate.size())) +
                      " samples, not N = " + Number(s.bounds.N)};
  return record;
}

// Writes a CSV whose leading lines are '#' comments carrying the source, bounds and totals, with
// the gain range as low:high:step and "none" for anything absent. One table row per fragment
// follows; the series, grammar, letters, observation and estimate are not written.
std::string SegmentationCsvText(const SegmentationRecord& record) {
  const SegmentationSource& source = record.source;
  const Segmentation& s = record.segmentation;
  const SegmentationBounds& b = s.bounds;
  std::ostringstream out;
  out << "# format: " << kSegmentationFormat << "\n"
      << "# version: " << kVersion << "\n"
      << "# observation: " << source.observation << "\n"
      << "# alphabet: " << source.alphabet.value_or(kNone) << "\n"
      << "# grammar: " << source.grammar << "\n"
      << "# scale: " << Shortest(source.scale) << "\n"
      << "# gain: "
      << (source.gain ? Shortest(source.gain->low) + ":" + Shortest(source.gain->high) + ":" +
                            Shortest(source.gain->step)
                      : kNone)
      << "\n"
      << "# N: " << b.N << "\n"
      << "# q: " << b.q << "\n"
      << "# T_min: " << b.T_min << "\n"
      << "# T_max: " << b.T_max << "\n"
      << "# A_plus: " << b.A_plus << "\n"
      << "# B_minus: " << b.B_minus << "\n"
      << "# B: " << b.B << "\n"
      << "# pause: " << OrNone(b.pause) << "\n"
      << "# totalCost: " << Shortest(s.totalCost) << "\n"
      << "# residualSumOfSquares: " << Shortest(s.residualSumOfSquares) << "\n"
      << "# nsr: " << OrNone(s.ratios.fragments) << "\n"
      << "# allNsr: " << OrNone(s.ratios.all) << "\n"
      << "start,letter,gain,cost\n";
  // One row per fragment, in the column order of the header line above.
  for (const SegmentFragment& f : s.fragments)
    out << f.start << "," << f.letter << "," << Shortest(f.gain) << "," << Shortest(f.cost) << "\n";
  return out.str();
}

}  // namespace tesselo::formats
