/*
 * Turns a run's or a recognition's document into what the result picture draws, choosing the
 * reader by the document's kind and the bands by where it came from.
 */
#include "pictures/run_picture.h"

#include <utility>

#include "formats/recognition_document.h"
#include "formats/run_document.h"

namespace tesselo {
namespace {

RunPicture ExperimentRunPicture(formats::RunDocument run) {
  return {std::move(run.model), std::move(run.dictionary), run.outcome.foundWord,
          ResultBands::kWithHiddenSequence};
}

// The estimate takes the hidden sequence's place, and the residual the noise's, for the
// statistics' ratios.
RunPicture RecognitionPicture(formats::RecognitionDocument recognition) {
  RunPicture picture{std::move(recognition.model), std::move(recognition.dictionary),
                     recognition.recognition.foundWord, ResultBands::kWithoutHiddenSequence};
  SeriesModel& model = picture.model;
  // Both fields derive from the estimation, so the statistics measure the observation against the
  // fit.
  model.unobservable = model.estimation;
  model.noise = ResidualOf(model.observable, model.estimation);
  return picture;
}

}  // namespace

bool IsRunOrRecognition(const formats::Json& document) {
  return formats::IsRunDocument(document) || formats::IsRecognitionDocument(document);
}

RunPicture RunPictureOf(const formats::Json& document) {
  // Recognition is tested first; every other document goes to the run reader, whose errors pass
  // through.
  if (formats::IsRecognitionDocument(document))
    return RecognitionPicture(formats::ReadRecognitionDocument(document));
  return ExperimentRunPicture(formats::ReadRunDocument(document));
}

}  // namespace tesselo
