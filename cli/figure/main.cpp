// tesselo-figure: a run or a study of tesselo-experiment as a figure, with no display.
#include <unistd.h>

#include <QGuiApplication>
#include <iostream>

#include "cli/figure/figure_command.h"
#include "pictures/figure_file.h"

int main(int argc, char** argv) {
  // Figures never open a window: the offscreen platform draws the same on a cluster node as
  // on a desktop, unless the platform is chosen explicitly.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt reads options of its own from its arguments; the command's stay the command's.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  tesselo::ReportOnlyQtErrors();
  const QGuiApplication application(qtArgc, qtArgv);
  return tesselo::cli::RunFigureCommand(argc, argv, std::cin, std::cout, std::cerr,
                                        {isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1});
}
