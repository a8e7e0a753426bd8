/*
 * Checks AnswerCommandLine, which answers the command line before any window is made. AnswerTo
 * puts the program name first, collects the output and error streams, and keeps the optional
 * status, where no status means the program goes on. The tests check that --version and --help
 * answer with status 0 whether or not a display is found. They also check that a line with no
 * display and no -platform stops with status 1 and a "no display found" message.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "version.h"

namespace tesselo {
namespace {

struct Answer {
  std::optional<int> status;
  std::string out;
  std::string error;
};

// arguments is taken by value, so the argv[0] inserted here never reaches the caller's vector;
// displayFound is passed through unchanged.
Answer AnswerTo(std::vector<const char*> arguments, bool displayFound) {
  arguments.insert(arguments.begin(), "tesselo");
  std::ostringstream out;
  std::ostringstream error;
  const std::optional<int> status = AnswerCommandLine(static_cast<int>(arguments.size()),
                                                      arguments.data(), displayFound, out, error);
  return {status, out.str(), error.str()};
}

TEST(AnswerCommandLine, VersionAndHelpAnswerWithOrWithoutADisplay) {
  for (const bool display : {false, true}) {
    const Answer version = AnswerTo({"--version"}, display);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("tesselo (Tesselo) ") + kVersion + "\n");
    for (const char* help : {"--help", "-h"}) {
      // Help comes after -platform xcb, so it is found anywhere in the line. rfind at position 0
      // matches only the start of the usage text.
      const Answer answer = AnswerTo({"-platform", "xcb", help}, display);
      EXPECT_EQ(answer.status, 0);
      EXPECT_EQ(answer.out.rfind("Usage: tesselo [--version | --help]\n", 0), 0u);
      EXPECT_EQ(answer.error, "");
    }
  }
}

TEST(AnswerCommandLine, GoesOnWithADisplayOrAChosenPlatformAndSaysWhenThereIsNone) {
  struct Case {
    std::vector<const char*> arguments;
    bool display;
    bool goesOn;
  };
  // Only -platform stands in for a display. -style fusion does not, so without a display it stops
  // just like the empty line.
  const Case cases[] = {
      {{}, true, true},
      {{"-platform", "offscreen"}, false, true},
      {{"-style", "fusion"}, true, true},
      {{}, false, false},
      {{"-style", "fusion"}, false, false},
  };
  for (const Case& c : cases) {
    const Answer answer = AnswerTo(c.arguments, c.display);
    EXPECT_EQ(answer.status.has_value(), !c.goesOn);
    EXPECT_EQ(answer.out, "");
    if (!c.goesOn) {
      EXPECT_EQ(answer.status, 1);
      EXPECT_NE(answer.error.find("no display found"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tesselo
