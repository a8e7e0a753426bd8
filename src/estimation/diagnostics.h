#pragma once
#include <functional>
#include <string_view>

namespace tesselo {

// Where the estimation's diagnostic texts go: to standard output, unless a caller routes
// them to its own diagnostics (a command to its standard error, so that its standard output
// holds only its report). Any thread may report; reports never interleave.
using DiagnosticSink = std::function<void(std::string_view)>;

// Sends one diagnostic text, as it is, to the current sink.
void ReportDiagnostic(std::string_view text);

// Routes the diagnostics to `sink` while it lives, then back to where they went before.
class ScopedDiagnosticSink {
 public:
  explicit ScopedDiagnosticSink(DiagnosticSink sink);
  ~ScopedDiagnosticSink();
  ScopedDiagnosticSink(const ScopedDiagnosticSink&) = delete;
  ScopedDiagnosticSink& operator=(const ScopedDiagnosticSink&) = delete;

 private:
  DiagnosticSink previous_;
};

}  // namespace tesselo
