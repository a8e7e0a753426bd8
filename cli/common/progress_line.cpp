/*
 * Draws a progress line that overwrites itself. ProgressLine returns to the start of the line with
 * a carriage return, pads over longer earlier text and limits how often it redraws.
 * EstimationProgressLine holds an optional ProgressLine, gives the estimation a callback that
 * draws on it, and clears it when destroyed.
 */
#include "cli/common/progress_line.h"

#include <algorithm>
#include <cstdio>

namespace tesselo::cli {
namespace {

// "1:05:09" or "5:09".
std::string Duration(std::chrono::seconds time) {
  const long long seconds = time.count();
  char text[32];
  // Hours appear only from 3600 seconds on: 3909 s gives 1:05:09 and 309 s gives 5:09.
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

std::string_view UnitName(ProgressUnit unit) {
  switch (unit) {
    case ProgressUnit::kStages:
      return "stages";
    case ProgressUnit::kWords:
      return "words";
    case ProgressUnit::kSamples:
      break;
  }
  return "samples";
}

}  // namespace

// drawn_ starts a second in the past, so the 100 ms limit does not hold back the first Show after
// the quiet time.
ProgressLine::ProgressLine(std::ostream& terminal, std::chrono::milliseconds quietFor)
    : terminal_(terminal),
      start_(Clock::now()),
      drawn_(start_ - std::chrono::seconds(1)),
      quietFor_(quietFor) {}

std::string ProgressLine::Text(std::string_view units, std::int64_t done, std::int64_t total,
                               std::string_view detail, std::chrono::seconds elapsed) {
  std::string text =
      std::string(units) + " " + std::to_string(done) + " of " + std::to_string(total) + " | ";
  if (!detail.empty()) text += std::string(detail) + " | ";
  text += Duration(elapsed) + " elapsed";
  // There is no estimate before any unit is done, or once all are; 25 of 100 after 60 s gives
  // 60*75/25 = 180 s, about 3:00 left.
  if (done > 0 && done < total) {
    const auto left = elapsed * (total - done) / done;
    text += ", about " + Duration(std::chrono::duration_cast<std::chrono::seconds>(left)) + " left";
  }
  return text;
}

void ProgressLine::Show(std::string_view units, std::int64_t done, std::int64_t total,
                        std::string_view detail) {
  const Clock::time_point now = Clock::now();
  if (now - start_ < quietFor_) return;
  // An update with done reaching total is drawn despite the time limit, so the line ends by
  // showing completion.
  if (now - drawn_ < std::chrono::milliseconds(100) && done < total) return;
  drawn_ = now;
  const std::string text = Text(units, done, total, detail,
                                std::chrono::duration_cast<std::chrono::seconds>(now - start_));
  terminal_ << "\r" << text;
  // Spaces cover the tail of a longer earlier text, and width_ keeps the widest text drawn so that
  // Clear blanks all of it.
  if (text.size() < width_) terminal_ << std::string(width_ - text.size(), ' ');
  terminal_ << std::flush;
  width_ = std::max(width_, text.size());
}

void ProgressLine::Clear() {
  if (width_ == 0) return;
  terminal_ << "\r" << std::string(width_, ' ') << "\r" << std::flush;
  width_ = 0;
}

EstimationProgressLine::EstimationProgressLine(std::ostream* terminal) {
  if (terminal) line_.emplace(*terminal, std::chrono::seconds(2));
}

EstimationProgressLine::~EstimationProgressLine() {
  if (line_) line_->Clear();
}

EstimationProgressReport EstimationProgressLine::Report() {
  if (!line_) return {};
  // The callback captures this, so this object must outlive every use of the returned report.
  return [this](const EstimationProgress& p) { line_->Show(UnitName(p.unit), p.done, p.total); };
}

}  // namespace tesselo::cli
