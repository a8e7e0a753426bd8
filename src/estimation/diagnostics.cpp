#include "estimation/diagnostics.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace tesselo {
namespace {

std::mutex sinkMutex;

DiagnosticSink& CurrentSink() {
  static DiagnosticSink sink = [](std::string_view text) { std::cout << text; };
  return sink;
}

}  // namespace

void ReportDiagnostic(std::string_view text) {
  const std::lock_guard lock(sinkMutex);
  CurrentSink()(text);
}

ScopedDiagnosticSink::ScopedDiagnosticSink(DiagnosticSink sink) {
  const std::lock_guard lock(sinkMutex);
  previous_ = std::exchange(CurrentSink(), std::move(sink));
}

ScopedDiagnosticSink::~ScopedDiagnosticSink() {
  const std::lock_guard lock(sinkMutex);
  CurrentSink() = std::move(previous_);
}

}  // namespace tesselo
