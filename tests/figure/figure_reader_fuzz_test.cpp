/*
 * Feeds truncated and mutated copies of valid run, recognition, segmentation and study documents
 * through the figure's readers and painters. Each test builds its valid documents with the
 * test_support helpers and passes a ReadAndDraw callback to Fuzz, which hands every variant text
 * to ReadsOrRefuses. That function parses the text, reads it and paints the result onto a small
 * image. A formats::FormatError counts as a refusal and is swallowed; any other exception, or a
 * crash, fails the test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "figure/figure_documents.h"
#include "formats/json_document.h"
#include "formats/segmentation_document.h"
#include "formats/study_document.h"
#include "pictures/experiment_figure.h"
#include "pictures/picture_font.h"
#include "pictures/run_picture.h"
#include "pictures/segmentation_picture.h"
#include "pictures/study_plot.h"
#include "pictures/study_plot_of.h"
#include "support/document_fuzz.h"
#include "support/segmentation_records.h"

namespace tesselo::cli {
namespace {

using formats::Json;

// Reads the text as the command does; what is read is drawn too, small.
using ReadAndDraw = std::function<void(const Json&, QPainter&)>;

void ReadsOrRefuses(const std::string& text, const ReadAndDraw& readAndDraw) {
  // Nothing in the image is inspected afterwards: only that reading and painting either return or
  // refuse matters.
  QImage picture(240, 180, QImage::Format_RGB32);
  // Declared after the image, so the painter is destroyed before the picture it paints on.
  QPainter painter(&picture);
  painter.setFont(PictureFont());
  try {
    // Parsing sits inside the try too, so text that is no longer JSON is a refusal like any other.
    readAndDraw(formats::ParseDocument(text), painter);
  } catch (const formats::FormatError&) {
  }
}

// Truncated and mutated documents: each is refused, or read and drawn, and nothing else
// happens (the sanitizer build runs this too).
void Fuzz(const std::string& valid, const ReadAndDraw& readAndDraw) {
  test_support::FeedTruncatedAndMutated(
      valid, [&](const std::string& text) { ReadsOrRefuses(text, readAndDraw); }, 11, 2000, 15);
}

// Runs and recognitions, the latter with the program's letters and with the researcher's.
TEST(FigureReaders, SurviveTruncatedAndMutatedRunsAndRecognitions) {
  const ReadAndDraw readRun = [](const Json& document, QPainter& painter) {
    const RunPicture run = RunPictureOf(document);
    PaintExperimentFigure(painter, {240, 180}, run.model, run.dictionary, run.foundWord, true,
                          run.bands);
  };
  for (const std::string& valid :
       {test_support::SeededRunJson(), test_support::RecognitionOfSeededRunJson(),
        test_support::OwnAlphabetRecognitionJson(test_support::ThreeLetters(7, 1000), 1000)}) {
    // The unmutated document must read without throwing, so refusals during fuzzing come from the
    // changes alone.
    ASSERT_NO_THROW(RunPictureOf(formats::ParseDocument(valid)));
    Fuzz(valid, readRun);
  }
}

TEST(FigureReaders, SurviveTruncatedAndMutatedSegmentations) {
  const ReadAndDraw readSegmentation = [](const Json& document, QPainter& painter) {
    PaintSegmentation(painter, {240, 180},
                      SegmentationPictureOf(formats::ReadSegmentationDocument(document)));
  };
  for (const formats::SegmentationRecord& valid :
       {test_support::ProgramLettersSegmentation(), test_support::OwnLettersSegmentation()})
    Fuzz(formats::SegmentationDocumentText(valid), readSegmentation);
}

TEST(FigureReaders, SurviveTruncatedAndMutatedStudies) {
  const std::string valid = test_support::PairedStudyJson();
  const ReadAndDraw readStudy = [](const Json& document, QPainter& painter) {
    PaintStudyPlot(painter, {0, 0, 240, 180},
                   StudyPlotOf(formats::ReadStudyDocument(document), std::nullopt));
  };
  // As for runs, the starting study must read cleanly before its variants are fed.
  ASSERT_NO_THROW(formats::ReadStudyDocument(formats::ParseDocument(valid)));
  Fuzz(valid, readStudy);
}

}  // namespace
}  // namespace tesselo::cli
