/*
 * Draws one progress line that overwrites itself on a terminal. Show throttles redraws, builds the
 * text with Text, returns to the start of the line with a carriage return and pads with spaces to
 * cover any longer earlier text. Clear blanks out the widest text drawn. The member width_ holds
 * the widest text so far, and zero means nothing is on the terminal.
 */
#include "cli/experiment/progress_line.h"

#include <cstdio>

#include "formats/count_name.h"

namespace tesselo::cli {
namespace {

// "1:05:09" or "5:09".
std::string Duration(std::chrono::seconds time) {
  const long long seconds = time.count();
  char text[32];
  // For example, 3909 seconds gives "1:05:09" and 309 seconds gives "5:09"; minutes are unpadded
  // below an hour.
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

ProgressLine::ProgressLine(std::ostream& terminal)
    : terminal_(terminal), start_(Clock::now()), drawn_(start_ - std::chrono::seconds(1)) {}

std::string ProgressLine::Text(const StudyProgress& progress, std::chrono::seconds elapsed) {
  char rate[16];
  std::snprintf(rate, sizeof rate, "%.4f", progress.row.sums.Rate());
  std::string text = "runs " + std::to_string(progress.done) + " of " +
                     std::to_string(progress.total) + " | noise level " +
                     std::to_string(progress.row.noiseLevel) + ", count " +
                     formats::CountName(progress.row.count) + ": rate " + rate + " | " +
                     Duration(elapsed) + " elapsed";
  if (progress.done > 0 && progress.done < progress.total) {
    // Linear extrapolation from the average so far: 20 of 80 runs in 60 seconds gives 60 * 60 / 20
    // = 180 seconds left. The guard avoids dividing by zero runs done.
    const auto left = elapsed * (progress.total - progress.done) / progress.done;
    text += ", about " + Duration(std::chrono::duration_cast<std::chrono::seconds>(left)) + " left";
  }
  return text;
}

void ProgressLine::Show(const StudyProgress& progress) {
  const Clock::time_point now = Clock::now();
  // The final update (done equal to total) is always drawn, so the line ends on the complete count
  // even inside the 100 ms window.
  if (now - drawn_ < std::chrono::milliseconds(100) && progress.done < progress.total) return;
  drawn_ = now;
  const std::string text =
      Text(progress, std::chrono::duration_cast<std::chrono::seconds>(now - start_));
  terminal_ << "\r" << text;
  // Padding to the widest earlier text erases the leftovers of a longer line, since the carriage
  // return does not clear the line.
  if (text.size() < width_) terminal_ << std::string(width_ - text.size(), ' ');
  terminal_ << std::flush;
  width_ = std::max(width_, text.size());
}

void ProgressLine::Clear() {
  // With nothing drawn, Clear writes nothing, so a run without progress leaves the terminal
  // untouched.
  if (width_ == 0) return;
  terminal_ << "\r" << std::string(width_, ' ') << "\r" << std::flush;
  width_ = 0;
}

}  // namespace tesselo::cli
