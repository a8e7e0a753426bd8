// A segmentation read back and drawn: its observation and estimate as a recognition's bands,
// the series' stripes, and the series' letters on a line under them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "figure/figure_documents.h"
#include "formats/segmentation_document.h"
#include "pictures/drawing.h"
#include "pictures/segmentation_picture.h"
#include "support/segmentation_records.h"

namespace tesselo::cli {
namespace {

using formats::SegmentationDocumentText;
using formats::SegmentationRecord;
using test_support::InvokeFigure;
using test_support::PngOf;

struct Drawn {
  const char* name;
  SegmentationRecord record;
  int greatestMagnitude;  // drawn 150 units from the baseline
  std::vector<int> seriesLetters;
};

const std::vector<Drawn>& Segmentations() {
  static const std::vector<Drawn> drawn{
      // The program's letters reach 150, and the gain 1 leaves them so.
      {"the program's letters", test_support::ProgramLettersSegmentation(), 150, {3, 11, 3}},
      // The letters reach 50, and the gain 1.5 makes 75 of it.
      {"the researcher's letters with gains", test_support::OwnLettersSegmentation(), 75, {1, 2}},
  };
  return drawn;
}

std::vector<int> Entries(std::span<const int> list) { return {list.begin(), list.end()}; }

// The estimate is drawn in whole samples, with the fragments and series the segmentation
// placed and the series' letters as the word found; the scale follows the gained letters.
TEST(SegmentationPicture, HoldsTheEstimateAsTheBandsDrawIt) {
  for (const Drawn& d : Segmentations()) {
    SCOPED_TRACE(d.name);
    const SegmentationPicture picture = SegmentationPictureOf(d.record);
    const SeriesModel& model = picture.bands.model;
    const Segmentation& s = d.record.segmentation;
    EXPECT_EQ(picture.bands.bands, ResultBands::kWithoutHiddenSequence);
    EXPECT_EQ(picture.seriesLetters, d.seriesLetters);
    const Word& found = model.words->words[picture.bands.foundWord];
    EXPECT_EQ(Entries(std::span(found.letters).subspan(1)), d.seriesLetters);
    EXPECT_EQ(model.N, s.bounds.N);
    EXPECT_EQ(model.q, s.bounds.q);
    EXPECT_EQ(model.observable.samples, d.record.observation);
    std::vector<int> starts;
    for (const SegmentFragment& fragment : s.fragments) starts.push_back(fragment.start);
    EXPECT_EQ(Entries(model.estimation.RecordedStarts()), starts);
    std::vector<int> ends;
    for (const SegmentSeries& series : s.series) ends.push_back(series.last);
    EXPECT_EQ(Entries(model.estimation.RecordedSeriesEnds()), ends);
    EXPECT_EQ(model.alphabet->maxAmplitude, d.greatestMagnitude);
  }
  // Letter 1 at the gain 0.75 (7.5, 22.5, 37.5, 22.5, 7.5) and letter 2's last sample at 1.25
  // (-12.5) rounded away from 0.
  const std::vector<int> own =
      SegmentationPictureOf(Segmentations()[1].record).bands.model.estimation.samples;
  EXPECT_EQ(std::vector<int>(own.begin() + 11, own.begin() + 16),
            (std::vector<int>{8, 23, 38, 23, 8}));
  EXPECT_EQ(own[27], -13);
}

// The figure as the command draws it. The bands take the logical units of a recognition's,
// N + 40 across and 700 up, over all but the line of letters at the bottom; the two
// baselines, the only rows of ink across every sample, tell where the units lie: the
// observation's at 550, the estimate's at 150.
struct Figure {
  QImage image;
  int N = 0;
  double estimateBaseline = 0;  // its row
  double pixelsPerUnit = 0;

  int Column(int sample) const { return (20 + sample) * image.width() / (N + 40); }
  int Row(double height) const {
    return static_cast<int>(std::lround(estimateBaseline - (height - 150) * pixelsPerUnit));
  }
  bool Ink(int x, int y) const { return image.pixelColor(x, y) == colours::kInk; }

  static Figure Of(const QImage& image, int N) {
    Figure figure{image, N};
    std::vector<int> baselines;
    for (int y = 0; y < image.height(); ++y) {
      bool across = true;
      for (int i = 0; i < N && across; ++i) across = figure.Ink(figure.Column(i), y);
      if (across) baselines.push_back(y);
    }
    EXPECT_EQ(baselines.size(), 2u);
    if (baselines.size() == 2) {
      figure.estimateBaseline = baselines[1];
      figure.pixelsPerUnit = (baselines[1] - baselines[0]) / 400.0;
    }
    return figure;
  }
};

// Drawn at about one pixel a unit upwards: where the estimate is flat, away from the series'
// outlines, the stripes show, yellow for the odd series, cyan for the even ones, white after
// the last; the estimate's highest point lies 150 units above its baseline times its value
// over the greatest magnitude (a gain above 1 makes that the estimate's); under the bands, the line
// of letters has ink.
TEST(SegmentationFigure, HasTheEstimatesStripesAndTheLettersLine) {
  for (const Drawn& d : Segmentations()) {
    SCOPED_TRACE(d.name);
    const Segmentation& s = d.record.segmentation;
    const int N = s.bounds.N;
    const int pixelsAcross = N < 100 ? 10 : 3;
    const std::string size = std::to_string((N + 40) * pixelsAcross) + "x760";
    const test_support::Result drawn =
        InvokeFigure({"--size", size}, SegmentationDocumentText(d.record));
    ASSERT_EQ(drawn.status, 0) << drawn.error;
    const Figure figure = Figure::Of(PngOf(drawn.out), N);
    ASSERT_GT(figure.pixelsPerUnit, 0.9);
    ASSERT_LT(figure.pixelsPerUnit, 1.1);

    // Each series' span: from the end of the one before (0 for the first) to the end of its
    // last fragment.
    std::vector<std::pair<int, int>> spans;
    for (const SegmentSeries& series : s.series)
      spans.emplace_back(spans.empty() ? 0 : spans.back().second,
                         s.fragments[series.last - 1].start + s.bounds.q);
    const auto flat = [&](int i) {
      return i > 0 && i + 1 < N && s.estimate[i - 1] == 0 && s.estimate[i] == 0 &&
             s.estimate[i + 1] == 0;
    };
    int checked = 0;
    for (int i = 0; i < N; ++i) {
      const std::optional<QColor> stripe = test_support::StripeAt(spans, i);
      if (!flat(i) || !stripe) continue;
      for (const int height : {60, 250})
        EXPECT_EQ(figure.image.pixelColor(figure.Column(i), figure.Row(height)), *stripe) << i;
      ++checked;
    }
    EXPECT_GT(checked, 5);

    const auto highest = std::max_element(s.estimate.begin(), s.estimate.end());
    const int column = figure.Column(static_cast<int>(highest - s.estimate.begin()));
    const int row = figure.Row(150 + 150 * *highest / d.greatestMagnitude);
    int inkAround = 0;
    for (int x = column - 1; x <= column + 1; ++x)
      for (int y = row - 1; y <= row + 1; ++y) inkAround += figure.Ink(x, y);
    EXPECT_GT(inkAround, 0) << "the estimate's highest point";

    int letterInk = 0;
    for (int y = figure.Row(0) + 1; y < figure.image.height(); ++y)
      for (int x = 0; x < figure.image.width(); ++x)
        letterInk += figure.image.pixelColor(x, y) != colours::kBackground;
    EXPECT_GT(letterInk, 100) << "the line's antialiased text";
  }
}

// A hundred series of the program's letters 3 and 11 in turn: their letters do not fit the
// line, which ends short of the right edge.
TEST(SegmentationFigure, CutsTheLettersLineShortAtTheEdge) {
  std::vector<test_support::PlacedFragment> placed;
  for (int k = 0; k < 100; ++k) placed.push_back({10 + 45 * k, k % 2 == 0 ? 3 : 11, 1});
  const SegmentationBounds bounds{4500, 20, 40, 60, 20, 4460, 4480, std::nullopt};
  const SegmentationRecord record =
      test_support::SegmentationRecordOf({"trace.csv", std::nullopt, "any", 1, std::nullopt},
                                         std::nullopt, Grammar::Complete(21), bounds, placed);
  ASSERT_EQ(record.segmentation.series.size(), 100u);
  const test_support::Result drawn =
      InvokeFigure({"--size", "1200x900"}, SegmentationDocumentText(record));
  ASSERT_EQ(drawn.status, 0) << drawn.error;
  const Figure figure = Figure::Of(PngOf(drawn.out), bounds.N);
  int rightmostInk = -1;
  for (int y = figure.Row(0) + 1; y < figure.image.height(); ++y)
    for (int x = 0; x < figure.image.width(); ++x)
      if (figure.image.pixelColor(x, y) != colours::kBackground)
        rightmostInk = std::max(rightmostInk, x);
  EXPECT_GT(rightmostInk, 1000);
  EXPECT_LT(rightmostInk, 1200 - 8);
}

// A segmentation the reader refuses is not drawn: its message, and nothing written.
TEST(SegmentationFigure, RefusesWhatTheReaderRefuses) {
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(
      SegmentationDocumentText(test_support::OwnLettersSegmentation()));
  document["observation"].push_back(0);
  const test_support::Result drawn = InvokeFigure({}, document.dump());
  EXPECT_EQ(drawn.status, 2);
  EXPECT_EQ(drawn.out, "");
  EXPECT_NE(drawn.error.find(
                "standard input: \"bounds\": \"N\" is 32 where \"observation\" holds 33 samples"),
            std::string::npos)
      << drawn.error;
}

}  // namespace
}  // namespace tesselo::cli
