#include "cli/recognize/recognize_command.h"

#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "cli/common/command_values.h"
#include "cli/common/output_file.h"
#include "cli/common/progress_line.h"
#include "cli/recognize/options.h"
#include "cli/recognize/recognition_report.h"
#include "cli/recognize/task_files.h"
#include "estimation/memory_budget.h"
#include "experiment/recognition.h"
#include "experiment/refusal_advice.h"
#include "formats/json_document.h"
#include "formats/recognition_document.h"
#include "formats/whole_file.h"

namespace tesselo::cli {
namespace {

constexpr int kRecognised = 0;
constexpr int kUnusable = 2;
constexpr int kOutOfMemory = 3;

// The end of the command with nothing written: its status and message.
struct Stop {
  int status;
  std::string message;
};

std::string MemoryMessage(const MemoryShortfall& shortfall, const RecognizeOptions& options) {
  return "not enough memory: " +
         MemoryShortfallText(shortfall, options.memoryLimit ? "--memory-limit" : "",
                             "the estimation's tables") +
         "; what reduces it: fewer fragments (--fragments), narrower bounds (--tmin, --tmax, "
         "--first-start-max, --last-start-min), fewer or shorter words, fewer --jobs, a shorter "
         "observation; or a larger --memory-limit if the machine has it";
}

// What a file's problem is, with what to do when an option helps.
std::string FileMessage(const formats::FormatError& bad) {
  std::string message = bad.Message();
  if (bad.kind == formats::FormatError::Kind::kFractionalSample)
    message += formats::ScaleAdvice("--scale S", "--scale 1000");
  return message;
}

std::string Report(const RecognizeOptions& options, const SeriesModel& model,
                   const Recognition& recognition) {
  const formats::RecognitionSource source{ObservationName(options), options.alphabet,
                                          options.scale.value_or(1.0)};
  const formats::RecognitionRecord record{source, model, recognition};
  if (options.json) return formats::RecognitionDocumentText(record);
  std::ostringstream text;
  PrintRecognition(text, record);
  return text.str();
}

// Recognises the task, with the estimation's progress on `terminal` when given and long.
Recognition RecognizeShowing(SeriesModel& model, RecognitionTask task, std::ostream* terminal) {
  EstimationProgressLine line(terminal);
  task.progress = line.Report();
  return Recognize(model, task);
}

std::string Recognised(const RecognizeOptions& options, std::istream& in, std::ostream* terminal) {
  if (options.output)
    if (const auto why = formats::WhyNotWritable(*options.output))
      throw Stop{kUnusable, "-o " + *why};
  SeriesModel model;
  try {
    std::vector<int> samples;
    const RecognitionTask task = ReadTask(options, in, samples);
    const ScopedMemoryLimit limit(options.memoryLimit);
    const Recognition recognition = RecognizeShowing(model, task, terminal);
    return Report(options, model, recognition);
  } catch (const formats::FormatError& bad) {
    throw Stop{kUnusable, FileMessage(bad)};
  } catch (const BadValue& bad) {
    throw Stop{kUnusable, bad.message};
  } catch (const RecognitionRefusal& refusal) {
    throw Stop{kUnusable, refusal.what()};
  } catch (const EstimationMemoryError& error) {
    throw Stop{kOutOfMemory, MemoryMessage(error.Shortfall(), options)};
  }
}

int RunCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& error, bool showProgress) {
  std::variant<RecognizeOptions, EarlyExit> parsed = ParseRecognizeOptions(argc, argv);
  if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit, out, error);
  const RecognizeOptions& options = std::get<RecognizeOptions>(parsed);
  try {
    const std::string text =
        Recognised(options, in, showProgress && !options.quiet ? &error : nullptr);
    if (const auto failed = Deliver(text, options.output, out)) throw Stop{kUnusable, *failed};
    return kRecognised;
  } catch (const Stop& stop) {
    error << "tesselo-recognize: " << stop.message << "\n";
    return stop.status;
  }
}

}  // namespace

int RunRecognizeCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                        std::ostream& error, bool showProgress) {
  return Guarded("tesselo-recognize", error,
                 [&] { return RunCommand(argc, argv, in, out, error, showProgress); });
}

}  // namespace tesselo::cli
