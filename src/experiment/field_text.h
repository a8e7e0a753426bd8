#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tesselo {

// The values a job is given. Each face has its own name for each: an option of a command
// (`--jobs`), an argument of a Python function (`threads=`).
enum class Field {
  kWords,
  kPattern,
  kNoise,
  kParams,
  kCustom,
  kCount,
  kSeed,
  kTrials,
  kThreads,
  kShard,
  kPlanShards,
  kMemoryLimit,
  kObservation,
  kAlphabet,
  kDictionary,
  kTMin,
  kTMax,
  kFirstStartMax,
  kLastStartMin,
  kFragments,
  kScale,
  kShardResults,
  kGrammar,
  kGain,
  kPause,
  kLength,
};

// How a face names the fields in its messages.
class Spelling {
 public:
  virtual ~Spelling() = default;
  // The field where a message starts with it: "--noise" on a command line, "noise" in Python.
  virtual std::string Name(Field field) const = 0;
  // The field in running text, with a value when one is given: "--pattern N", "pattern=N".
  virtual std::string Mention(Field field, std::string_view value) const = 0;
};

// The fields by the names of the code: "threads", "memoryLimit".
class PlainSpelling : public Spelling {
 public:
  std::string Name(Field field) const override;
  std::string Mention(Field field, std::string_view value) const override;
};

// An English text that names fields, which each face spells in its own words.
class FieldText {
 public:
  FieldText() = default;
  FieldText(std::string text);  // NOLINT: a plain text names no field
  FieldText(const char* text);  // NOLINT

  // The field, with a value when given: Mention(Field::kPattern, "N").
  static FieldText Of(Field field, std::string value = {});

  FieldText& operator+=(const FieldText& more);
  friend FieldText operator+(FieldText text, const FieldText& more) { return text += more; }

  bool Empty() const { return pieces_.empty(); }
  std::string Spelled(const Spelling& spelling) const;

 private:
  struct Mention {
    Field field;
    std::string value;
  };
  std::vector<std::variant<std::string, Mention>> pieces_;
};

}  // namespace tesselo
