/*
 * Lets the command line answer and exit first; only otherwise does the application start and run
 * its event loop.
 */
#include <iostream>

#include "app/command_line.h"
#include "app/tesselo_app.h"

int main(int argc, char** argv) {
  if (const auto answered =
          tesselo::AnswerCommandLine(argc, argv, tesselo::DisplayFound(), std::cout, std::cerr))
    return *answered;
  tesselo::CTesseloApp app(argc, argv);
  app.InitInstance();
  return app.exec();
}
