#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/invoke.h"
#include "support/temp_files.h"

// Command lines a command refuses, with files in a test's folder.
namespace tesselo::test_support {

// A refused command line: FOLDER/ in its arguments and its message stands for the test's folder.
struct BadCase {
  std::string name;
  std::vector<std::string> args;
  std::string message;
  int status = 2;
};

inline void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

inline std::string InFolder(const TempFolder& folder, std::string text) {
  for (std::size_t at; (at = text.find("FOLDER/")) != std::string::npos;)
    text.replace(at, 7, folder / "");
  return text;
}

inline std::vector<std::string> InFolder(const TempFolder& folder, std::vector<std::string> args) {
  for (std::string& arg : args) arg = InFolder(folder, arg);
  return args;
}

// Runs `command` on the case's arguments with -o FOLDER/out.txt, a file that holds "kept":
// the case's status and message, nothing on standard output, and the file as it was.
template <typename Command>
void ExpectRefusedWithNothingWritten(const TempFolder& folder, const BadCase& bad,
                                     Command command) {
  Write(folder / "out.txt", "kept");
  std::vector<std::string> args = InFolder(folder, bad.args);
  args.insert(args.end(), {"-o", folder / "out.txt"});
  const Result result = command(args);
  EXPECT_EQ(result.status, bad.status);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.error, InFolder(folder, bad.message) + "\n");
  EXPECT_EQ(Slurp(folder / "out.txt"), "kept");
}

}  // namespace tesselo::test_support
