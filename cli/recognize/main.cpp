// tesselo-recognize: which dictionary word explains a researcher's own signal, and where its
// fragments lie.
#include <unistd.h>

#include <iostream>

#include "cli/recognize/recognize_command.h"

int main(int argc, char** argv) {
  return tesselo::cli::RunRecognizeCommand(argc, argv, std::cin, std::cout, std::cerr,
                                           isatty(STDERR_FILENO) == 1);
}
