/*
 * One process-wide mutex serialises every report, whether it goes to a caller's sink or to
 * standard output.
 */
#include "estimation/diagnostics.h"

#include <iostream>
#include <mutex>

namespace tesselo {
namespace {

std::mutex reporting;

}  // namespace

void ReportDiagnostic(const DiagnosticSink& sink, std::string_view text) {
  const std::lock_guard lock(reporting);
  if (sink)
    sink(text);
  else
    std::cout << text;
}

}  // namespace tesselo
