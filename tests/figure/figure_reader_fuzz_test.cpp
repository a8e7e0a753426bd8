#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <random>
#include <string>

#include "cli/common/json_document.h"
#include "cli/figure/run_document.h"
#include "cli/figure/study_document.h"
#include "figure/figure_documents.h"
#include "pictures/experiment_figure.h"
#include "pictures/picture_font.h"
#include "pictures/study_plot.h"

namespace tesselo::cli {
namespace {

// Reads the text as the command does; what is read is drawn too, small.
using ReadAndDraw = std::function<void(const Json&, QPainter&)>;

void ReadsOrRefuses(const std::string& text, const ReadAndDraw& readAndDraw) {
  QImage picture(240, 180, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.setFont(PictureFont());
  try {
    readAndDraw(ParseDocument(text), painter);
  } catch (const BadDocument&) {
  }
}

// Truncated and mutated documents: each is refused, or read and drawn, and nothing else
// happens (the sanitizer build runs this too).
void Fuzz(const std::string& valid, const ReadAndDraw& readAndDraw) {
  for (std::size_t length = 0; length < valid.size(); length += 11)
    ReadsOrRefuses(valid.substr(0, length), readAndDraw);
  std::mt19937 random(15);
  const std::string replacements = "0123456789-.e,:[]{}\"x n";
  for (int trial = 0; trial < 2000; ++trial) {
    std::string text = valid;
    for (int change = 0; change < 1 + trial % 4; ++change)
      text[random() % text.size()] = replacements[random() % replacements.size()];
    ReadsOrRefuses(text, readAndDraw);
  }
}

TEST(FigureReaders, SurviveTruncatedAndMutatedRuns) {
  const std::string valid = testing_support::SeededRunJson();
  const ReadAndDraw readRun = [](const Json& document, QPainter& painter) {
    const RunPicture run = RunFromJson(document);
    PaintExperimentFigure(painter, {240, 180}, run.model, run.dictionary, run.foundWord, true);
  };
  ASSERT_NO_THROW(RunFromJson(ParseDocument(valid)));
  Fuzz(valid, readRun);
}

TEST(FigureReaders, SurviveTruncatedAndMutatedStudies) {
  const std::string valid = testing_support::PairedStudyJson();
  const ReadAndDraw readStudy = [](const Json& document, QPainter& painter) {
    PaintStudyPlot(painter, {0, 0, 240, 180}, StudyFromJson(document, std::nullopt));
  };
  ASSERT_NO_THROW(StudyFromJson(ParseDocument(valid), std::nullopt));
  Fuzz(valid, readStudy);
}

}  // namespace
}  // namespace tesselo::cli
