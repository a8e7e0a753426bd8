#pragma once
#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

#include "experiment/study.h"

namespace tesselo::cli {

// One line on a terminal, redrawn in place, that tells how far a study has come: runs done of
// the total, the current noise level and count mode with its rate so far, the time spent and
// an estimate of the time left.
class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& terminal);

  // Redraws the line, at most ten times a second.
  void Show(const StudyProgress& progress);
  // Erases the line, so that what follows starts on a clean one.
  void Clear();

  // The line's text, for `done` runs of `total` after `elapsed`.
  static std::string Text(const StudyProgress& progress, std::chrono::seconds elapsed);

 private:
  using Clock = std::chrono::steady_clock;

  std::ostream& terminal_;
  Clock::time_point start_;
  Clock::time_point drawn_;
  std::size_t width_ = 0;
};

}  // namespace tesselo::cli
