/*
 * Turns a broken rule into a thrown RequestRefused. The exception's what() text is the rule
 * spelled plainly, while the RefusedValue it carries keeps the field, item and value for each face
 * to word its own way.
 */
#include "requests/request_refusal.h"

#include <utility>

namespace tesselo {

RequestRefused::RequestRefused(RefusedValue refused)
    : std::runtime_error(refused.rule.Spelled(PlainSpelling())), refused_(std::move(refused)) {}

void Refuse(Field field, const std::string& value, FieldText rule) {
  RefusedValue refused(field, std::move(rule));
  refused.value = value;
  throw RequestRefused(std::move(refused));
}

// Both bounds are inclusive: with lo 1 and hi 1024, 1024 passes and 1025 is refused as "give
// 1..1024".
Int64 WithinRange(Field field, Int64 value, Int64 lo, Int64 hi) {
  if (value < lo || value > hi)
    Refuse(field, std::to_string(value), "give " + std::to_string(lo) + ".." + std::to_string(hi));
  return value;
}

int WholeWithin32Bits(Field field, Int64 value) {
  if (value < kIntMin || value > kIntMax)
    Refuse(field, std::to_string(value), std::to_string(value) + " is beyond the 32-bit range");
  return static_cast<int>(value);
}

std::optional<int> WholeIfGiven(Field field, std::optional<Int64> given) {
  if (!given) return std::nullopt;
  return WholeWithin32Bits(field, *given);
}

FieldText ScaleAdvice() {
  return ": give " + FieldText::Of(Field::kScale, "S") +
         " to multiply every sample by S and round it to a whole number (e.g. " +
         FieldText::Of(Field::kScale, "1000") + ")";
}

RequestRefused FileRefused(Field field, const formats::FormatError& bad) {
  FieldText rule = bad.Message();
  // Only a fractional-sample error gets the scale advice appended; every other file error keeps
  // its own message alone.
  if (bad.kind == formats::FormatError::Kind::kFractionalSample) rule += ScaleAdvice();
  return RequestRefused({field, std::move(rule), RefusalHead::kNone});
}

}  // namespace tesselo
