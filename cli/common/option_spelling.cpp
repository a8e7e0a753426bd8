/*
 * Gives each Field the command-line option that sets it and builds the messages for refused values
 * from those names. Where GivenTexts holds the text the user typed, the message quotes that text.
 */
#include "cli/common/option_spelling.h"

#include "cli/common/command_values.h"

namespace tesselo::cli {

std::string OptionSpelling::Name(Field field) const {
  switch (field) {
    case Field::kWords:
      return "--word";
    case Field::kPattern:
      return "--pattern";
    case Field::kNoise:
      return "--noise";
    case Field::kParams:
      return "--params";
    case Field::kCustom:
      return "--custom";
    case Field::kCount:
      return "--count";
    case Field::kSeed:
      return "--seed";
    case Field::kTrials:
      return "--trials";
    case Field::kThreads:
      return "--jobs";
    case Field::kShard:
      return "--shard";
    case Field::kPlanShards:
      return "--plan-shards";
    case Field::kMemoryLimit:
      return "--memory-limit";
    case Field::kObservation:
      return "--observation";
    case Field::kAlphabet:
      return "--alphabet";
    case Field::kDictionary:
      return "--dictionary";
    case Field::kTMin:
      return "--tmin";
    case Field::kTMax:
      return "--tmax";
    case Field::kFirstStartMax:
      return "--first-start-max";
    case Field::kLastStartMin:
      return "--last-start-min";
    case Field::kFragments:
      return "--fragments";
    case Field::kScale:
      return "--scale";
    case Field::kGrammar:
      return "--grammar";
    case Field::kGain:
      return "--gain";
    case Field::kPause:
      return "--pause";
    case Field::kLength:
      return "--length";
    // Shard results come from the files named on the command line rather than from an option, so
    // they fall through to FILE..., as would any value outside the listed cases.
    case Field::kShardResults:
      break;
  }
  return "FILE...";
}

std::string OptionSpelling::Mention(Field field, std::string_view value) const {
  // With no value only the option is named; otherwise the two are joined with a space, so kPattern
  // and "3" give "--pattern 3".
  return value.empty() ? Name(field) : Name(field) + " " + std::string(value);
}

std::string RefusalMessage(const RefusedValue& refused, const GivenTexts& texts) {
  const OptionSpelling spelling;
  std::string head;
  // With kNone the head stays empty, and the message is the rule alone.
  if (refused.head != RefusalHead::kNone) head = spelling.Name(refused.field);
  if (refused.head == RefusalHead::kNameAndValue) {
    const auto given = texts.find(refused.field);
    // Without an item index the first occurrence is quoted; when the field has no given text, or
    // the index is past its texts, the refusal's own value is used instead.
    const std::size_t item = refused.item.value_or(0);
    head += " " + (given != texts.end() && item < given->second.size() ? Quoted(given->second[item])
                                                                       : refused.value);
  }
  const std::string rule = refused.rule.Spelled(spelling);
  const std::string message = head.empty() ? rule : head + ": " + rule;
  return refused.programMessage.empty() ? message : refused.programMessage + "\n" + message;
}

std::string Spelled(const FieldText& text) { return text.Spelled(OptionSpelling()); }

}  // namespace tesselo::cli
