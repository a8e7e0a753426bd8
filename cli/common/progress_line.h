#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "estimation/progress.h"

namespace tesselo::cli {

// One line on a terminal, redrawn in place, that tells how far a long piece of work has come:
// the units done of the total ("runs 25 of 100"), what the work is at, the time spent and an
// estimate of the time left.
class ProgressLine {
 public:
  // The line is drawn only once `quietFor` has passed, so that short work leaves none.
  explicit ProgressLine(std::ostream& terminal,
                        std::chrono::milliseconds quietFor = std::chrono::milliseconds(0));

  // Redraws the line, at most ten times a second: `done` of `total` `units`, then `detail`
  // when there is one.
  void Show(std::string_view units, std::int64_t done, std::int64_t total,
            std::string_view detail = {});
  // Erases the line, so that what follows starts on a clean one.
  void Clear();

  // The line's text after `elapsed`.
  static std::string Text(std::string_view units, std::int64_t done, std::int64_t total,
                          std::string_view detail, std::chrono::seconds elapsed);

 private:
  using Clock = std::chrono::steady_clock;

  std::ostream& terminal_;
  Clock::time_point start_;
  Clock::time_point drawn_;
  std::chrono::milliseconds quietFor_;
  std::size_t width_ = 0;
};

// The progress line of one estimation, shown once it has taken two seconds, on `terminal` when
// there is one; cleared when the estimation is done.
class EstimationProgressLine {
 public:
  explicit EstimationProgressLine(std::ostream* terminal);
  ~EstimationProgressLine();
  EstimationProgressLine(const EstimationProgressLine&) = delete;
  EstimationProgressLine& operator=(const EstimationProgressLine&) = delete;

  // The hook to give the estimation: none without a terminal.
  EstimationProgressReport Report();

 private:
  std::optional<ProgressLine> line_;
};

}  // namespace tesselo::cli
