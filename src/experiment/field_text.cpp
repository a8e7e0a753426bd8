/*
 * Builds texts out of plain pieces and field mentions, and spells them for one face at a time. A
 * FieldText keeps its pieces in order, and + and += append another text's pieces after its own.
 * Spelled walks the pieces, copying plain text as it is and asking the given Spelling to word each
 * mention. PlainSpelling names the fields from a fixed table of the code's names.
 */
#include "experiment/field_text.h"

#include <array>
#include <utility>

namespace tesselo {
namespace {

// A linear table; a field missing from it is spelled "?" by Name.
constexpr std::array<std::pair<Field, std::string_view>, 26> kPlainNames = {{
    {Field::kWords, "words"},
    {Field::kPattern, "pattern"},
    {Field::kNoise, "noise"},
    {Field::kParams, "params"},
    {Field::kCustom, "custom"},
    {Field::kCount, "count"},
    {Field::kSeed, "seed"},
    {Field::kTrials, "trials"},
    {Field::kThreads, "threads"},
    {Field::kShard, "shard"},
    {Field::kPlanShards, "planShards"},
    {Field::kMemoryLimit, "memoryLimit"},
    {Field::kObservation, "observation"},
    {Field::kAlphabet, "alphabet"},
    {Field::kDictionary, "dictionary"},
    {Field::kTMin, "tmin"},
    {Field::kTMax, "tmax"},
    {Field::kFirstStartMax, "firstStartMax"},
    {Field::kLastStartMin, "lastStartMin"},
    {Field::kFragments, "fragments"},
    {Field::kScale, "scale"},
    {Field::kShardResults, "shardResults"},
    {Field::kGrammar, "grammar"},
    {Field::kGain, "gain"},
    {Field::kPause, "pause"},
    {Field::kLength, "length"},
}};

}  // namespace

// Linear search over the table; the first entry for the field wins.
std::string PlainSpelling::Name(Field field) const {
  for (const auto& [named, name] : kPlainNames)
    if (named == field) return std::string(name);
  return "?";
}

std::string PlainSpelling::Mention(Field field, std::string_view value) const {
  // With an empty value only the name is given, otherwise the name, a space and the value; for
  // example, kPattern with "N" gives "pattern N".
  return value.empty() ? Name(field) : Name(field) + " " + std::string(value);
}

// Always one plain piece, even for an empty string, so Empty() is false for FieldText("").
FieldText::FieldText(std::string text) { pieces_.emplace_back(std::move(text)); }

FieldText::FieldText(const char* text) : FieldText(std::string(text)) {}

FieldText FieldText::Of(Field field, std::string value) {
  FieldText text;
  // The value is kept unspelled until Spelled meets this piece.
  text.pieces_.emplace_back(Mention{field, std::move(value)});
  return text;
}

FieldText& FieldText::operator+=(const FieldText& more) {
  pieces_.insert(pieces_.end(), more.pieces_.begin(), more.pieces_.end());
  return *this;
}

std::string FieldText::Spelled(const Spelling& spelling) const {
  std::string text;
  for (const auto& piece : pieces_) {
    // Plain pieces are copied as they are; every other piece is a Mention that the spelling words.
    if (const auto* plain = std::get_if<std::string>(&piece))
      text += *plain;
    else {
      const Mention& mention = std::get<Mention>(piece);
      text += spelling.Mention(mention.field, mention.value);
    }
  }
  return text;
}

}  // namespace tesselo
