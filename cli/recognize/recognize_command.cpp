#include "cli/recognize/recognize_command.h"

#include <sstream>
#include <string>
#include <variant>

#include "cli/common/command_values.h"
#include "cli/common/json_document.h"
#include "cli/common/output_file.h"
#include "cli/recognize/options.h"
#include "cli/recognize/recognition_report.h"
#include "cli/recognize/task_files.h"
#include "estimation/memory_budget.h"
#include "experiment/recognition.h"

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
         MemoryShortfallText(shortfall, options.memoryLimit.has_value(),
                             "the estimation's tables") +
         "; what reduces it: fewer fragments (--fragments), narrower bounds (--tmin, --tmax, "
         "--first-start-max, --last-start-min), fewer or shorter words, fewer --jobs, a shorter "
         "observation; or a larger --memory-limit if the machine has it";
}

std::string Report(const RecognizeOptions& options, const SeriesModel& model,
                   const Recognition& recognition) {
  const RecognitionReport report{ObservationName(options), options.alphabet,
                                 options.scale.value_or(1.0), model, recognition};
  if (options.json) return RecognitionJson(report).dump() + "\n";
  std::ostringstream text;
  PrintRecognition(text, report);
  return text.str();
}

std::string Recognised(const RecognizeOptions& options, std::istream& in) {
  if (options.output)
    if (const auto why = WhyNotWritable(*options.output)) throw Stop{kUnusable, "-o " + *why};
  SeriesModel model;
  try {
    const RecognitionTask task = ReadTask(options, in);
    const ScopedMemoryLimit limit(options.memoryLimit);
    const Recognition recognition = Recognize(model, task);
    return Report(options, model, recognition);
  } catch (const BadDocument& bad) {
    throw Stop{kUnusable, bad.message};
  } catch (const BadValue& bad) {
    throw Stop{kUnusable, bad.message};
  } catch (const RecognitionRefusal& refusal) {
    throw Stop{kUnusable, refusal.what()};
  } catch (const EstimationMemoryError& error) {
    throw Stop{kOutOfMemory, MemoryMessage(error.Shortfall(), options)};
  }
}

}  // namespace

int RunRecognizeCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                        std::ostream& error) {
  std::variant<RecognizeOptions, EarlyExit> parsed = ParseRecognizeOptions(argc, argv);
  if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) {
    out << exit->out;
    error << exit->error;
    return exit->status;
  }
  const RecognizeOptions& options = std::get<RecognizeOptions>(parsed);
  try {
    const std::string text = Recognised(options, in);
    if (const auto failed = Deliver(text, options.output, out)) throw Stop{kUnusable, *failed};
    return kRecognised;
  } catch (const Stop& stop) {
    error << "tesselo-recognize: " << stop.message << "\n";
    return stop.status;
  }
}

}  // namespace tesselo::cli
