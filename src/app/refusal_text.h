#pragma once
#include <QString>
#include <string>

#include "experiment/field_text.h"
#include "experiment/refusal_advice.h"

namespace tesselo {

// The values a refusal's advice mentions, named by the controls and commands that set them.
class ControlSpelling : public Spelling {
 public:
  std::string Name(Field field) const override;
  std::string Mention(Field field, std::string_view value) const override;
};

// What a refused "Create" shows: the program's own message; in English, with the advice of
// what made the run refuse and what to change.
QString RefusalMessage(const RefusedRun& run);

// What "Create" shows when the run would need more memory than it may take, before it starts:
// the program's own message with the need, the limit and what reduces it.
QString MemoryRefusalMessage(const RefusedRun& run);

}  // namespace tesselo
