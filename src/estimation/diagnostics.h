#pragma once
#include <functional>
#include <string_view>

namespace tesselo {

// Where the estimation's diagnostic texts go: to standard output, unless a caller routes them
// to its own diagnostics (a command to its standard error, so that its standard output holds
// only its report).
using DiagnosticSink = std::function<void(std::string_view)>;

// Sends one diagnostic text, as it is, to `sink`, or to standard output when it is empty. Any
// thread may report; texts on standard output never interleave. A sink of a caller's own hears
// from one thread at a time.
void ReportDiagnostic(const DiagnosticSink& sink, std::string_view text);

}  // namespace tesselo
