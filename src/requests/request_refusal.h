#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "experiment/field_text.h"
#include "formats/format_error.h"
#include "model/int_math.h"

namespace tesselo {

// What a message about a refused value starts with.
enum class RefusalHead {
  kNameAndValue,  // the field and the value given: `--noise "0,-5"`, `noise=[0, -5]`
  kName,          // the field alone: `--word`, `words`
  kNone,          // nothing: the rule names what is wrong
};

// Why a request is refused: the field that fails (and which of its items, for a list), and the
// rule it breaks, in English with the other fields it names. Each face words it with its own
// names for the fields.
struct RefusedValue {
  RefusedValue(Field refusedField, FieldText brokenRule,
               RefusalHead messageHead = RefusalHead::kNameAndValue)
      : field(refusedField), rule(std::move(brokenRule)), head(messageHead) {}

  Field field;
  FieldText rule;
  RefusalHead head;
  std::optional<std::size_t> item;  // the item of a list that fails, counted from 0
  std::string value;                // the value the rule read, as text
  std::string programMessage;       // the desktop program's own message of it, where it has one
};

// Thrown by the request builders.
class RequestRefused : public std::runtime_error {
 public:
  explicit RequestRefused(RefusedValue refused);
  const RefusedValue& Refused() const { return refused_; }

 private:
  RefusedValue refused_;
};

// Refuses `value` of `field` by `rule`.
[[noreturn]] void Refuse(Field field, const std::string& value, FieldText rule);

// `value` of `field`, refused unless it is within lo..hi, as "give LO..HI".
Int64 WithinRange(Field field, Int64 value, Int64 lo, Int64 hi);

// `value` as a 32-bit whole number, refused when it is beyond.
int WholeWithin32Bits(Field field, Int64 value);

// The value, when given, as WholeWithin32Bits takes it.
std::optional<int> WholeIfGiven(Field field, std::optional<Int64> given);

// What a fractional sample's message adds: the scale that makes it whole.
FieldText ScaleAdvice();

// The problem of a file (or of samples) given by `field`, as a refusal with no head: the
// error names the file, and a fractional sample gets the scale's advice.
RequestRefused FileRefused(Field field, const formats::FormatError& bad);

}  // namespace tesselo
