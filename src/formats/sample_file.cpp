#include "formats/sample_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "formats/number_text.h"
#include "model/alphabet.h"

namespace tesselo::formats {
namespace {

// A token longer than this is not taken as a number (no sample is written with a thousand
// characters), so that a text without separators cannot grow without bound.
constexpr std::size_t kLongestToken = 1000;

// How much of a token a message quotes.

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr double kLowestSample = std::numeric_limits<int>::min();
constexpr double kHighestSample = std::numeric_limits<int>::max();

// What is wrong with a token, before the scanner says where it is.
struct Complaint {
  std::string text;
  FormatError::Kind kind = FormatError::Kind::kOther;
};

// Looked up rather than compared, since every byte of a file is asked about.
constexpr std::array<bool, 256> kSeparators = [] {
  std::array<bool, 256> separators{};
  for (const unsigned char c : {' ', '\t', '\r', '\n', ',', ';'}) separators[c] = true;
  return separators;
}();

constexpr bool IsSeparator(char c) { return kSeparators[static_cast<unsigned char>(c)]; }

std::string RangeText() {
  return "the 32-bit range " + std::to_string(std::numeric_limits<int>::min()) + ".." +
         std::to_string(std::numeric_limits<int>::max());
}

Complaint NotANumber(std::string_view token) {
  return {"\"" + Shown(token) + "\" is not a number"};
}

// The token without a leading '+', which from_chars does not take; "+-5" stays refused.
std::string_view WithoutPlus(std::string_view token) {
  if (token.size() > 1 && token[0] == '+' && token[1] != '-') return token.substr(1);
  return token;
}

// Whether a number written too far from 1 for a double to hold is far above 1 rather than
// close to 0: the place of its first significant digit (it has one, being out of range) and
// its exponent tell.
bool IsHuge(std::string_view number) {
  const std::size_t exponentAt = std::min(number.find_first_of("eE"), number.size());
  const std::string_view digits = number.substr(0, exponentAt);
  const auto point = static_cast<std::int64_t>(std::min(digits.find('.'), digits.size()));
  const auto first = static_cast<std::int64_t>(digits.find_first_of("123456789"));
  const std::int64_t place = first < point ? point - first : point - first + 1;
  if (exponentAt == number.size()) return place > 0;
  const std::string_view exponentText = WithoutPlus(number.substr(exponentAt + 1));
  std::int64_t exponent = 0;
  const std::errc error =
      std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent).ec;
  if (error == std::errc::result_out_of_range) return exponentText[0] != '-';
  return place + exponent > 0;
}

// The real number a token writes; nothing when it writes none (nan and inf are none). A number
// beyond a double's range is taken as infinity, one too close to zero as the smallest double,
// each of its sign, so that both are judged as their true values would be.
std::optional<double> RealOf(std::string_view token) {
  const std::string_view number = WithoutPlus(token);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (end != number.data() + number.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    const double magnitude = IsHuge(number) ? std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::denorm_min();
    return number[0] == '-' ? -magnitude : magnitude;
  }
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A real number as a sample without a scale: whole, within 32 bits. `shown()` gives the number
// as a message shows it, asked for only when the number is refused.
template <typename Shown>
int WholeReal(double real, const Shown& shown) {
  if (std::trunc(real) != real)
    throw Complaint{shown() + " has a fractional part", FormatError::Kind::kFractionalSample};
  if (real < kLowestSample || real > kHighestSample)
    throw Complaint{shown() + " is outside " + RangeText()};
  return static_cast<int>(real);
}

// A real number times the scale, rounded to the nearest whole number (halves away from zero),
// within 32 bits; `shown` as for WholeReal.
template <typename Shown>
int ScaledReal(double real, double scale, const Shown& shown) {
  const double scaled = real * scale;
  // Written so that a product that is not a number is refused too.
  if (!(scaled > kLowestSample - 0.5 && scaled < kHighestSample + 0.5))
    throw Complaint{shown() + " times the scale " + Shortest(scale) + " is outside " + RangeText()};
  return static_cast<int>(std::llround(scaled));
}

// A token without a scale: a whole number, written as an integer or as a real number without
// a fractional part, within 32 bits.
int WholeSample(std::string_view token) {
  const std::string_view number = WithoutPlus(token);
  std::int64_t whole = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), whole);
  if (end == number.data() + number.size()) {
    if (error == std::errc() && whole >= std::numeric_limits<int>::min() &&
        whole <= std::numeric_limits<int>::max())
      return static_cast<int>(whole);
    throw Complaint{Shown(token) + " is outside " + RangeText()};
  }
  const std::optional<double> real = RealOf(token);
  if (!real) throw NotANumber(token);
  return WholeReal(*real, [token] { return Shown(token); });
}

// A token times the scale, rounded to the nearest whole number (halves away from zero), within
// 32 bits.
int ScaledSample(std::string_view token, double scale) {
  const std::optional<double> real = RealOf(token);
  if (!real) throw NotANumber(token);
  return ScaledReal(*real, scale, [token] { return Shown(token); });
}

int SampleOf(std::string_view token, const SampleReading& reading) {
  if (token.size() > kLongestToken) throw NotANumber(token);
  return reading.scale ? ScaledSample(token, *reading.scale) : WholeSample(token);
}

// Splits a text, fed to it piece by piece, into tokens, notes the line and the column where
// each starts, and hands each token's sample on. A token may span pieces; a comment runs from
// a '#' that is the first non-blank character of its line to the line's end.
class SampleScanner {
 public:
  using TakeSample = std::function<void(std::int64_t line, int sample)>;

  SampleScanner(std::string_view name, const SampleReading& reading, std::int64_t mostSamples,
                const TakeSample& take)
      : name_(name), reading_(reading), mostSamples_(mostSamples), take_(take) {}

  void Feed(std::string_view piece) {
    std::size_t at = inToken_ ? ContinueToken(piece) : 0;
    while (at < piece.size()) {
      const char c = piece[at];
      if (inComment_) {
        at = std::min(piece.find('\n', at), piece.size());
        inComment_ = at == piece.size();
      } else if (IsSeparator(c)) {
        if (c == '\n') StartLine(offset_ + static_cast<std::int64_t>(at) + 1);
        if (c == ',' || c == ';') atLineStart_ = false;
        ++at;
      } else if (c == '#' && atLineStart_) {
        inComment_ = true;
        ++at;
      } else {
        at = StartToken(piece, at);
      }
    }
    offset_ += static_cast<std::int64_t>(piece.size());
  }

  // The text has ended: takes the token it ends in, if any.
  void Finish() {
    if (!inToken_) return;
    inToken_ = false;
    TakeToken(pending_);
  }

 private:
  void StartLine(std::int64_t offset) {
    ++line_;
    lineStart_ = offset;
    atLineStart_ = true;
  }

  static std::size_t TokenEnd(std::string_view piece, std::size_t at) {
    while (at < piece.size() && !IsSeparator(piece[at])) ++at;
    return at;
  }

  // Keeps a token's bytes across pieces, no more of them than it takes to refuse it as too long.
  void Keep(std::string_view part) {
    pending_.append(part.substr(0, kLongestToken + 1 - pending_.size()));
  }

  std::size_t StartToken(std::string_view piece, std::size_t at) {
    tokenLine_ = line_;
    tokenColumn_ = offset_ + static_cast<std::int64_t>(at) - lineStart_ + 1;
    atLineStart_ = false;
    if (!reading_.scale)
      if (const std::size_t end = ShortWholeEnd(piece, at); end != kNoShortWhole) return end;
    const std::size_t end = TokenEnd(piece, at);
    if (end < piece.size()) {
      TakeToken(piece.substr(at, end - at));
    } else {
      inToken_ = true;
      pending_.clear();
      Keep(piece.substr(at));
    }
    return end;
  }

  static constexpr std::size_t kNoShortWhole = std::string_view::npos;

  // The common token, read as it is scanned: a whole number of at most nine digits, after a
  // minus sign or not, ended by a separator in this piece. Takes it and returns where it ends;
  // kNoShortWhole, having taken nothing, for any other token.
  std::size_t ShortWholeEnd(std::string_view piece, std::size_t at) {
    const bool negative = piece[at] == '-';
    const std::size_t first = at + (negative ? 1 : 0);
    const std::size_t last = std::min(piece.size(), first + 9);
    int value = 0;
    std::size_t end = first;
    for (; end < last; ++end) {
      const unsigned digit = static_cast<unsigned char>(piece[end]) - '0';
      if (digit > 9) break;
      value = value * 10 + static_cast<int>(digit);
    }
    if (end == first || end == piece.size() || !IsSeparator(piece[end])) return kNoShortWhole;
    Take(negative ? -value : value);
    return end;
  }

  // The rest of a token begun in an earlier piece; returns where it ends in this one.
  std::size_t ContinueToken(std::string_view piece) {
    const std::size_t end = TokenEnd(piece, 0);
    Keep(piece.substr(0, end));
    if (end < piece.size()) Finish();
    return end;
  }

  void TakeToken(std::string_view token) {
    int sample = 0;
    try {
      sample = SampleOf(token, reading_);
    } catch (const Complaint& complaint) {
      throw FormatError{complaint.text, std::string(name_), tokenLine_, tokenColumn_,
                        complaint.kind};
    }
    Take(sample);
  }

  void Take(int sample) {
    if (++count_ > mostSamples_) {
      const std::string most = std::to_string(mostSamples_);
      throw FormatError{"more than " + most + " numbers; a file holds at most " + most + " samples",
                        std::string(name_)};
    }
    take_(tokenLine_, sample);
  }

  const std::string_view name_;
  const SampleReading& reading_;
  const std::int64_t mostSamples_;
  const TakeSample& take_;

  std::int64_t offset_ = 0;  // of the piece being fed, from the start of the text
  std::int64_t line_ = 1;
  std::int64_t lineStart_ = 0;  // the offset of the line's first byte
  bool atLineStart_ = true;     // nothing but blanks on the line so far
  bool inComment_ = false;
  bool inToken_ = false;  // a token runs on from an earlier piece; its bytes are in pending_
  std::string pending_;
  std::int64_t tokenLine_ = 0;
  std::int64_t tokenColumn_ = 0;
  std::int64_t count_ = 0;
};

}  // namespace

int RealSample(double value, const SampleReading& reading) {
  const auto shown = [value] { return Shortest(value); };
  try {
    if (!std::isfinite(value)) throw Complaint{shown() + " is not a number"};
    return reading.scale ? ScaledReal(value, *reading.scale, shown) : WholeReal(value, shown);
  } catch (const Complaint& complaint) {
    throw FormatError(complaint.text, {}, {}, {}, complaint.kind);
  }
}

namespace detail {

void ForEachSample(std::istream& in, std::string_view name, const SampleReading& reading,
                   const ReadingBounds& bounds,
                   const std::function<void(std::int64_t line, int sample)>& take) {
  SampleScanner scanner(name, reading, bounds.mostSamples, take);
  // A byte-order mark is skipped: the columns of the first line count from after it.
  char head[kByteOrderMark.size()];
  in.read(head, sizeof head);
  if (const std::string_view start(head, static_cast<std::size_t>(in.gcount()));
      start != kByteOrderMark)
    scanner.Feed(start);
  std::string chunk(std::max<std::size_t>(bounds.chunkBytes, 1), '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    scanner.Feed({chunk.data(), static_cast<std::size_t>(in.gcount())});
  }
  if (in.bad()) throw FormatError{"could not be read", std::string(name)};
  scanner.Finish();
}

}  // namespace detail

std::vector<int> ReadSamples(std::istream& in, std::string_view name,
                             const SampleReading& reading) {
  std::vector<int> samples;
  detail::ForEachSample(in, name, reading, {},
                        [&](std::int64_t, int sample) { samples.push_back(sample); });
  return samples;
}

std::vector<SampleLine> ReadSampleLines(std::istream& in, std::string_view name,
                                        const SampleReading& reading) {
  std::vector<SampleLine> lines;
  detail::ForEachSample(in, name, reading, {}, [&](std::int64_t line, int sample) {
    if (lines.empty() || lines.back().line != line) lines.push_back({line, {}});
    lines.back().values.push_back(sample);
  });
  return lines;
}

std::vector<int> ReadObservation(std::istream& in, std::string_view name,
                                 const SampleReading& reading) {
  std::vector<int> samples = ReadSamples(in, name, reading);
  if (samples.empty()) throw FormatError{"no sample: the observation is empty", std::string(name)};
  return samples;
}

std::vector<std::vector<int>> ReadLetters(std::istream& in, std::string_view name,
                                          const SampleReading& reading) {
  const std::string file(name);
  std::vector<SampleLine> lines = ReadSampleLines(in, name, reading);
  if (lines.empty()) throw FormatError{"no letter: the alphabet is empty", file};
  std::vector<std::vector<int>> letters;
  for (SampleLine& line : lines) {
    const auto refuse = [&](const std::string& what) { return FormatError{what, file, line.line}; };
    const std::size_t q = line.values.size();
    const std::string number = std::to_string(letters.size() + 1);
    if (letters.size() == Alphabet::kMostLetters)
      throw refuse("a letter more than the " + std::to_string(Alphabet::kMostLetters) +
                   " an alphabet holds");
    if (q < Alphabet::kLeastLetterLength)
      throw refuse("letter " + number + " has 1 sample; a letter has at least " +
                   std::to_string(Alphabet::kLeastLetterLength));
    if (!letters.empty() && q != letters.front().size())
      throw refuse("letter " + number + " has " + std::to_string(q) + " samples, letter 1 has " +
                   std::to_string(letters.front().size()) +
                   ": the letters must all have one length");
    letters.push_back(std::move(line.values));
  }
  return letters;
}

}  // namespace tesselo::formats
