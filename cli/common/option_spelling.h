#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/field_text.h"
#include "requests/request_refusal.h"

namespace tesselo::cli {

// The commands' names for the fields: their options, "--jobs", "--pattern N".
class OptionSpelling : public Spelling {
 public:
  std::string Name(Field field) const override;
  std::string Mention(Field field, std::string_view value) const override;
};

// The texts of the options that a command reads itself (lists of numbers, I/K, sizes), as
// they were given: a message quotes them. A repeated option has one text per occurrence.
using GivenTexts = std::map<Field, std::vector<std::string>>;

// A refused value as the commands word it: the option, with the value given (its text quoted,
// for an option in `texts`), then the rule in the options' names; the program's own message
// first, on a line of its own, where there is one.
std::string RefusalMessage(const RefusedValue& refused, const GivenTexts& texts = {});

// The text in the options' names.
std::string Spelled(const FieldText& text);

}  // namespace tesselo::cli
