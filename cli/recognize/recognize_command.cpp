/*
 * Runs the recognize command from parsed options to exit status. Any output file is checked before
 * anything is read, then the request variant chooses a segmentation or a recognition. The result
 * is rendered as JSON, CSV (segmentation only) or text and delivered to `out` or the file. Every
 * failure inside becomes a Stop carrying a status and a message, and RunCommand alone catches it,
 * writes the message after the program's name on `error` and returns the status. The public entry
 * runs all of this through Guarded with the program's name and the error stream.
 */
#include "cli/recognize/recognize_command.h"

#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "cli/common/option_spelling.h"
#include "cli/common/output_file.h"
#include "cli/common/progress_line.h"
#include "cli/recognize/options.h"
#include "cli/recognize/recognition_report.h"
#include "cli/recognize/segmentation_report.h"
#include "estimation/memory_budget.h"
#include "experiment/recognition.h"
#include "experiment/refusal_advice.h"
#include "experiment/segmentation.h"
#include "formats/recognition_document.h"
#include "formats/segmentation_document.h"
#include "formats/whole_file.h"
#include "requests/recognition_request.h"
#include "requests/segmentation_request.h"

namespace tesselo::cli {
namespace {

// The statuses RunCommand returns; every Stop thrown in this file carries one of the last two.
constexpr int kRecognised = 0;
constexpr int kUnusable = 2;
constexpr int kOutOfMemory = 3;

// The end of the command with nothing written: its status and message.
struct Stop {
  int status;
  std::string message;
};

// The record joins the input's source, the model the recognition filled and the recognition
// itself; --json gives the JSON document, anything else the text for people, as recognition has no
// CSV form.
std::string Report(const RecognizeOptions& options, const RecognitionInput& input,
                   const SeriesModel& model, const Recognition& recognition) {
  const formats::RecognitionRecord record{input.source, model, recognition};
  if (options.json) return formats::RecognitionDocumentText(record);
  std::ostringstream text;
  PrintRecognition(text, record);
  return text.str();
}

// Recognises the task, with the estimation's progress on `terminal` when given and long.
Recognition RecognizeShowing(SeriesModel& model, RecognitionTask task, std::ostream* terminal) {
  EstimationProgressLine line(terminal);
  // The task arrives by value, so attaching the progress callback leaves the input's own task
  // unchanged.
  task.estimation.progress = line.Report();
  return Recognize(model, task);
}

std::string Recognised(const RecognizeOptions& options, const RecognitionRequest& request,
                       std::istream& in, std::ostream* terminal) {
  // Declared before the try because Recognize fills it and Report then reads it back into the
  // record.
  SeriesModel model;
  try {
    const RecognitionInput input = ReadRecognitionInput(request, in);
    const Recognition recognition = RecognizeShowing(model, input.task, terminal);
    return Report(options, input, model, recognition);
  } catch (const EstimationMemoryError& error) {
    throw Stop{kOutOfMemory, Spelled(RecognitionMemoryText(
                                 error.Shortfall(), request.estimation.memoryLimit.has_value()))};
  }
}

std::string SegmentationReport(const RecognizeOptions& options,
                               const formats::SegmentationRecord& record) {
  if (options.json) return formats::SegmentationDocumentText(record);
  if (options.csv) return formats::SegmentationCsvText(record);
  std::ostringstream text;
  PrintSegmentation(text, record);
  return text.str();
}

// The same steps as Recognised, written inline: read the input, attach progress, segment, and keep
// the task's letters, grammar and a copy of the observation's samples beside the result in the
// record.
std::string Segmented(const RecognizeOptions& options, const SegmentationRequest& request,
                      std::istream& in, std::ostream* terminal) {
  try {
    SegmentationInput input = ReadSegmentationInput(request, in);
    EstimationProgressLine line(terminal);
    input.task.estimation.progress = line.Report();
    formats::SegmentationRecord record{
        input.source,
        input.task.letters,
        input.task.grammar,
        {input.task.observation.begin(), input.task.observation.end()},
        Segment(input.task)};
    return SegmentationReport(options, record);
  } catch (const EstimationMemoryError& error) {
    throw Stop{kOutOfMemory, Spelled(SegmentationMemoryText(
                                 error.Shortfall(), request.estimation.memoryLimit.has_value()))};
  }
}

// The -o path is checked first, so an unwritable output fails with status 2 before any file is
// read or any estimation runs. A SegmentationRequest in the variant takes the segmentation path;
// anything else is read as a RecognitionRequest.
std::string Answered(const RecognizeOptions& options, std::istream& in, std::ostream* terminal) {
  if (options.output)
    if (const auto why = formats::WhyNotWritable(*options.output))
      throw Stop{kUnusable, "-o " + *why};
  try {
    if (const auto* segmentation = std::get_if<SegmentationRequest>(&options.request))
      return Segmented(options, *segmentation, in, terminal);
    return Recognised(options, std::get<RecognitionRequest>(options.request), in, terminal);
  } catch (const RequestRefused& refused) {
    throw Stop{kUnusable, RefusalMessage(refused.Refused(), options.texts)};
  } catch (const RecognitionRefusal& refusal) {
    throw Stop{kUnusable, Spelled(refusal.Text())};
  }
}

int RunCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& error, bool showProgress) {
  std::variant<RecognizeOptions, EarlyExit> parsed = ParseRecognizeOptions(argc, argv);
  // An early exit from parsing ends the run through Finish before any input is read.
  if (const EarlyExit* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit, out, error);
  const RecognizeOptions& options = std::get<RecognizeOptions>(parsed);
  try {
    const std::string text =
        Answered(options, in, showProgress && !options.quiet ? &error : nullptr);
    // A failed delivery is also status 2, even though the report was fully computed.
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
