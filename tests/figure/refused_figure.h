#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "figure/figure_documents.h"
#include "support/temp_files.h"

namespace tesselo::test_support {

// An invocation of tesselo-figure that cannot be used, and what its message must hold.
struct RefusedFigure {
  const char* name = "";
  std::string input;
  std::vector<std::string> args;
  std::string message;
};

// The invocation (drawing into an older figure unless it names its own -o) exits with 2, names
// the problem and writes nothing: the older figure stays as it was.
inline void ExpectRefused(const RefusedFigure& refused) {
  TempFolder folder;
  const std::string kept = folder / "kept.png";
  Write(kept, "an older figure");
  std::vector<std::string> args = refused.args;
  if (std::find(args.begin(), args.end(), "-o") == args.end())
    args.insert(args.end(), {"-o", kept});
  const Result r = InvokeFigure(args, refused.input);
  EXPECT_EQ(r.status, 2) << refused.name;
  EXPECT_NE(r.error.find(refused.message), std::string::npos) << refused.name << ": " << r.error;
  EXPECT_EQ(r.out, "") << refused.name;
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.png"}) << refused.name;
  EXPECT_EQ(Slurp(kept), "an older figure") << refused.name;
}

}  // namespace tesselo::test_support
