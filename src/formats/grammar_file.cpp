#include "formats/grammar_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace tesselo::formats {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kArrow = "->";
constexpr std::string_view kRangeSeparator = "..";
constexpr std::string_view kStart = "start";
constexpr std::string_view kEnd = "end";

// Starts, ends and transitions together; bounds the memory a file can take.
constexpr std::size_t kMostRules = 1'000'000;

// How much of a token a message quotes.

// A word of a line and the column, counted from 1 in bytes, where it begins.
struct Token {
  std::string_view text;
  std::int64_t column = 0;
};

// What is wrong with a line and where in it, before the reader names the file and the line.
struct Complaint {
  std::string what;
  std::int64_t column = 0;
};

std::string Quoted(std::string_view token) { return "\"" + Shown(token) + "\""; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line's words, split at blanks and tabs, an arrow a word of its own wherever it stands
// ("1->2" is three words).
std::vector<Token> Tokens(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    if (IsBlank(line[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    if (line.substr(at).starts_with(kArrow)) {
      at += kArrow.size();
    } else {
      while (at < line.size() && !IsBlank(line[at]) && !line.substr(at).starts_with(kArrow)) ++at;
    }
    tokens.push_back({line.substr(start, at - start), static_cast<std::int64_t>(start) + 1});
  }
  return tokens;
}

// The whole number of 32 bits the token writes; `what` says what it should be when it is none.
int WholeNumber(const Token& token, std::string_view what) {
  const char* const end = token.text.data() + token.text.size();
  int value = 0;
  const auto [stop, error] = std::from_chars(token.text.data(), end, value);
  if (stop != end || error == std::errc::invalid_argument)
    throw Complaint{Quoted(token.text) + " is not " + std::string(what), token.column};
  if (error == std::errc::result_out_of_range)
    throw Complaint{Shown(token.text) + " is outside the 32-bit range " +
                        std::to_string(std::numeric_limits<int>::min()) + ".." +
                        std::to_string(std::numeric_limits<int>::max()),
                    token.column};
  return value;
}

int Letter(const Token& token) {
  const int letter = WholeNumber(token, "a letter number");
  if (letter < 1)
    throw Complaint{"letter " + std::to_string(letter) + ": letter numbers count from 1",
                    token.column};
  return letter;
}

// TMIN..TMAX into the transition.
void ReadBounds(const Token& token, LetterTransition& transition) {
  const std::size_t separator = token.text.find(kRangeSeparator);
  const std::size_t maxAt = separator + kRangeSeparator.size();
  if (separator == std::string_view::npos || separator == 0 || maxAt == token.text.size())
    throw Complaint{Quoted(token.text) + " is not of the form TMIN..TMAX", token.column};
  transition.T_min = WholeNumber({token.text.substr(0, separator), token.column}, "a whole number");
  transition.T_max =
      WholeNumber({token.text.substr(maxAt), token.column + static_cast<std::int64_t>(maxAt)},
                  "a whole number");
}

// Where a line that is neither a start, an end nor a transition goes wrong: the first token
// that does not fit "FROM -> TO TMIN..TMAX".
std::size_t MisfitAt(const std::vector<Token>& tokens) {
  if (tokens.size() > 1 && tokens[1].text != kArrow) return 1;
  if (tokens.size() < 3) return tokens.size() - 1;
  return 4;
}

LetterTransition Transition(const std::vector<Token>& tokens, const RuleOrigin& origin) {
  if (tokens.size() < 3 || tokens.size() > 4 || tokens[1].text != kArrow)
    throw Complaint{
        R"(expected "FROM -> TO" or "FROM -> TO TMIN..TMAX", "start L..." or "end L...")",
        tokens[MisfitAt(tokens)].column};
  LetterTransition transition;
  transition.from = Letter(tokens[0]);
  transition.to = Letter(tokens[2]);
  if (tokens.size() == 4) ReadBounds(tokens[3], transition);
  transition.origin = origin;
  return transition;
}

void AddLetters(const std::vector<Token>& tokens, const RuleOrigin& origin,
                std::vector<GrammarLetter>& letters) {
  if (tokens.size() == 1)
    throw Complaint{"\"" + std::string(tokens[0].text) + "\" names no letter", tokens[0].column};
  for (std::size_t i = 1; i < tokens.size(); ++i) letters.push_back({Letter(tokens[i]), origin});
}

// The rules of one line, its line end and comment taken off, into the grammar.
void ReadLine(std::string_view line, const RuleOrigin& origin, Grammar& grammar) {
  const std::vector<Token> tokens = Tokens(line);
  if (tokens.empty()) return;
  if (tokens[0].text == kStart) {
    AddLetters(tokens, origin, grammar.starts);
  } else if (tokens[0].text == kEnd) {
    AddLetters(tokens, origin, grammar.ends);
  } else {
    grammar.transitions.push_back(Transition(tokens, origin));
  }
}

// The line without its '\r' of a CRLF line end and its comment.
std::string_view Content(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line.substr(0, line.find('#'));
}

std::size_t RuleCount(const Grammar& grammar) {
  return grammar.starts.size() + grammar.ends.size() + grammar.transitions.size();
}

std::string LettersLine(std::string_view keyword, const std::vector<GrammarLetter>& letters) {
  if (letters.empty()) return {};
  std::string line(keyword);
  for (const GrammarLetter& letter : letters) line += " " + std::to_string(letter.letter);
  return line + "\n";
}

// "FROM -> TO", with " TMIN..TMAX" when the transition has both bounds.
std::string TransitionLine(const LetterTransition& transition) {
  std::string line = std::to_string(transition.from) + " -> " + std::to_string(transition.to);
  if (transition.T_min && transition.T_max)
    line += " " + std::to_string(*transition.T_min) + std::string(kRangeSeparator) +
            std::to_string(*transition.T_max);
  return line + "\n";
}

}  // namespace

Grammar ReadGrammar(std::istream& in, std::string_view name) {
  const std::string file(name);
  Grammar grammar;
  std::string line;
  for (std::int64_t number = 1; std::getline(in, line); ++number) {
    // A byte-order mark is skipped: the columns of the first line count from after it.
    std::string_view text = line;
    if (number == 1 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    try {
      ReadLine(Content(text), file + ":" + std::to_string(number), grammar);
    } catch (const Complaint& complaint) {
      throw FormatError{complaint.what, file, number, complaint.column};
    }
    if (RuleCount(grammar) > kMostRules)
      throw FormatError{"more than " + std::to_string(kMostRules) +
                            " rules; a grammar holds at most " + std::to_string(kMostRules),
                        file, number};
  }
  if (in.bad()) throw FormatError{"could not be read", file};
  if (RuleCount(grammar) == 0) throw FormatError{"the grammar has no rule", file};
  return grammar;
}

std::string GrammarFileText(const Grammar& grammar) {
  std::string text = LettersLine(kStart, grammar.starts) + LettersLine(kEnd, grammar.ends);
  for (const LetterTransition& transition : grammar.transitions) text += TransitionLine(transition);
  return text;
}

}  // namespace tesselo::formats
