// A recognition of a recorded signal, read back and drawn: the observation and the estimate
// without the hidden sequence, with the program's alphabet or the researcher's own. And the
// bands of a run, the hidden sequence's among them, each curve scaled by the letters' own range
// and kept to its band.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "figure/figure_documents.h"
#include "formats/json_document.h"
#include "formats/parameters_record.h"
#include "formats/recognition_document.h"
#include "pictures/drawing.h"
#include "pictures/experiment_figure.h"
#include "pictures/run_picture.h"
#include "pictures/statistics_picture.h"
#include "support/temp_files.h"

namespace tesselo::cli {
namespace {

using formats::Json;
using formats::ParametersFromJson;
using formats::ParametersJson;
using formats::ParametersRecord;
using formats::ParseDocument;

using test_support::InvokeFigure;
using test_support::OwnAlphabetRecognitionJson;
using test_support::PngOf;
using test_support::ThreeLetters;

// A recognition document, what its alphabet is, and the statistics' first two lines.
struct Recognition {
  const char* name;
  std::string text;
  int letterCount;
  int maxAmplitude;
  QStringList figures;  // N and the alphabet's size, the distance bounds
};

const Recognition& ProgramAlphabet() {
  static const Recognition r{"the program's alphabet",
                             test_support::RecognitionOfSeededRunJson(),
                             21,
                             150,
                             {"N = 200, AlSize = 21 ", "T_min = 40,  T_max = 135"}};
  return r;
}

// Letters of 7 samples in thousands, up to 150000: one logical unit per thousand.
const Recognition& SevenSampleLetters() {
  static const Recognition r{"letters of 7 samples up to 150000",
                             OwnAlphabetRecognitionJson(ThreeLetters(7, 1000), 1000),
                             3,
                             150000,
                             {"N = 60, AlSize = 3 ", "T_min = 10,  T_max = 24"}};
  return r;
}

// Letters of 300 samples up to 1.95e9, in steps of 13e6: one logical unit per step.
const Recognition& LongLoudLetters() {
  static const Recognition r{"letters of 300 samples up to 1.95e9",
                             OwnAlphabetRecognitionJson(ThreeLetters(300, 13000000), 13000000),
                             3,
                             1950000000,
                             {"N = 1232, AlSize = 3 ", "T_min = 303,  T_max = 610"}};
  return r;
}

const Recognition& SilentLetters() {
  static const Recognition r{"silent letters of 8 samples",
                             OwnAlphabetRecognitionJson(ThreeLetters(8, 0), 0),
                             3,
                             0,
                             {"N = 64, AlSize = 3 ", "T_min = 11,  T_max = 26"}};
  return r;
}

std::vector<const Recognition*> EveryRecognition() {
  return {&ProgramAlphabet(), &SevenSampleLetters(), &LongLoudLetters(), &SilentLetters()};
}

std::vector<int> Ints(const Json& list) { return list.get<std::vector<int>>(); }

QString RatioLine(const char* label, const Json& ratio) {
  return QString(label) + " = " +
         (ratio.is_null() ? QString("-") : QString::asprintf("%f", ratio.get<double>()));
}

// The model holds the estimate where the hidden sequence was and the residual where the noise
// was, so that the statistics print the document's own ratios; there is no pattern, and the
// alphabet is the document's when it has one.
TEST(RecognitionReader, TakesTheEstimateForTheSignalAndTheResidualForTheNoise) {
  for (const Recognition* r : EveryRecognition()) {
    SCOPED_TRACE(r->name);
    const Json document = ParseDocument(r->text);
    ASSERT_TRUE(formats::IsRecognitionDocument(document));
    const RunPicture run = RunPictureOf(document);
    const SeriesModel& model = run.model;
    EXPECT_EQ(run.bands, ResultBands::kWithoutHiddenSequence);
    EXPECT_EQ(run.foundWord, document["foundWord"].get<int>());
    EXPECT_EQ(model.PatNum, 0);
    EXPECT_FALSE(run.dictionary.HasPattern());
    EXPECT_EQ(run.dictionary.NWords, static_cast<int>(document["dictionary"].size()));

    EXPECT_EQ(model.alphabet->AlSize, r->letterCount);
    EXPECT_EQ(model.alphabet->maxAmplitude, r->maxAmplitude);
    for (int l = 1; document.contains("alphabet") && l <= r->letterCount; ++l)
      EXPECT_EQ(model.alphabet->letters[l].samples, Ints(document["alphabet"][l - 1])) << l;

    const std::vector<int> observable = Ints(document["observable"]);
    const std::vector<int> estimate = Ints(document["estimation"]["samples"]);
    std::vector<int> residual(observable.size());
    std::transform(observable.begin(), observable.end(), estimate.begin(), residual.begin(),
                   [](int o, int e) { return o - e; });
    EXPECT_EQ(model.observable.samples, observable);
    EXPECT_EQ(model.estimation.samples, estimate);
    EXPECT_EQ(model.unobservable.samples, estimate);
    const std::span<const int> starts = model.unobservable.RecordedStarts();
    EXPECT_EQ(std::vector<int>(starts.begin(), starts.end()),
              Ints(document["estimation"]["starts"]));
    EXPECT_EQ(model.noise.samples, residual);

    const QStringList ratios{RatioLine("NSR", document["nsr"]),
                             RatioLine("All NSR", document["allNsr"])};
    EXPECT_EQ(StatisticsFigures(model), r->figures + ratios);
  }
}

// A recognition given neither A+ nor B- takes the bounds SetParameters derives from N, T_min
// and T_max; they are read as well as those SetRanges derives.
TEST(RecognitionReader, TakesBoundsDerivedFromTheDistancesAlone) {
  for (const Recognition* r : EveryRecognition()) {
    SCOPED_TRACE(r->name);
    Json document = ParseDocument(r->text);
    const ParametersRecord given = ParametersFromJson(document["parameters"]);
    SeriesModel derived;
    derived.SetParameters(given.N, given.T_min, given.T_max, given.q);
    const ParametersRecord record = ParametersRecord::Of(derived);
    document["parameters"] = ParametersJson(record);
    EXPECT_EQ(ParametersRecord::Of(RunPictureOf(document).model), record);
  }
}

// The logical units of a result picture on a figure of a size that holds whole pixels per
// unit: N + 40 units across, as many units up from the bottom edge as the picture is high
// (700 without the hidden sequence, 1100 with it).
struct BandPicture {
  QImage image;
  int N;
  int maxAmplitude;

  int Column(int sample) const { return (20 + sample) * image.width() / (N + 40); }
  int Row(int height) const { return image.height() - height; }
  QColor At(int sample, int height) const { return image.pixelColor(Column(sample), Row(height)); }
  // Whether a line of the colour passes through the point of a sample at a height: the point
  // is a pixel corner, and which of the pixels around it a line lights depends on its
  // direction. A height between two units may light the pixel above or below them as well.
  bool ColourAround(int sample, double height, const QColor& colour) const {
    const int nearest = static_cast<int>(std::lround(height));
    const int fractional = nearest == height ? 0 : 1;
    for (const int dx : {-1, 0})
      for (int dy = -1 - fractional; dy <= fractional; ++dy) {
        const QPoint pixel(Column(sample) + dx, Row(nearest) + dy);
        if (image.rect().contains(pixel) && image.pixelColor(pixel) == colour) return true;
      }
    return false;
  }
  bool InkAround(int sample, int height) const {
    return ColourAround(sample, height, colours::kInk);
  }
  // A sample's height above its baseline: its value scaled so that the alphabet's greatest
  // magnitude is 150 units.
  double Height(int value) const {
    return static_cast<double>(value) * 150 / std::max(1, maxAmplitude);
  }
  // The same, in whole units.
  int Units(int value) const {
    const std::int64_t scaled = std::int64_t{value} * 150;
    EXPECT_EQ(scaled % std::max(1, maxAmplitude), 0) << "whole units only";
    return static_cast<int>(scaled / std::max(1, maxAmplitude));
  }
};

// A series' span: from the end of the series before (0 for the first) to the end of its
// own last fragment.
std::vector<std::pair<int, int>> SeriesSpans(const Json& estimation, int q) {
  std::vector<std::pair<int, int>> spans;
  int from = 0;
  for (const int end : estimation["seriesEnds"]) {
    const int to = estimation["starts"][end - 1].get<int>() + q;
    spans.emplace_back(from, to);
    from = to;
  }
  return spans;
}

class TwoBandFigure : public ::testing::TestWithParam<const Recognition*> {};

// Drawn without the dictionary at (N + 40) * k x 700 pixels: one pixel per unit upwards. The
// observation's baseline is at 550 units, the estimate's at 150 with its stripes 30..280, the
// estimate's title at 305, and nothing lies between the bands; the two curves pass through
// their samples at the scaled heights; nothing is blue, for no hidden sequence is laid over
// the observation.
TEST_P(TwoBandFigure, HasTheObservationAndTheEstimateAtTheirScaledHeights) {
  const Recognition& r = *GetParam();
  const Json document = ParseDocument(r.text);
  const int N = document["parameters"]["N"];
  const int q = document["parameters"]["q"];
  const int pixelsPerUnit = N < 300 ? 4 : 2;
  const std::string size = std::to_string((N + 40) * pixelsPerUnit) + "x700";
  const test_support::Result drawn = InvokeFigure({"--without-dictionary", "--size", size}, r.text);
  ASSERT_EQ(drawn.status, 0) << drawn.error;
  const BandPicture picture{PngOf(drawn.out), N, r.maxAmplitude};
  ASSERT_EQ(picture.image.height(), 700);

  const std::vector<int> observable = Ints(document["observable"]);
  const std::vector<int> estimate = Ints(document["estimation"]["samples"]);
  int lowest = 550;
  for (int i = 0; i + 1 < N; ++i) {  // the last point ends the line, left to Qt's conventions
    const int observed = 550 + picture.Units(observable[i]);
    lowest = std::min(lowest, observed);
    EXPECT_TRUE(observed > 700 || picture.InkAround(i, observed)) << "observation, sample " << i;
    EXPECT_TRUE(picture.InkAround(i, 150 + picture.Units(estimate[i]))) << "estimate, sample " << i;
    EXPECT_EQ(picture.At(i, 550), colours::kInk) << "observation's baseline at " << i;
    EXPECT_EQ(picture.At(i, 150), colours::kInk) << "estimate's baseline at " << i;
  }

  // Where the estimate is flat, away from the curve and the series' outlines, the stripes
  // show: yellow for the odd series, cyan for the even ones, white after the last.
  const std::vector<std::pair<int, int>> spans = SeriesSpans(document["estimation"], q);
  const auto flat = [&](int i) {
    return i > 0 && i + 1 < N && estimate[i - 1] == 0 && estimate[i] == 0 && estimate[i + 1] == 0;
  };
  int checked = 0;
  for (int i = 0; i < N; ++i) {
    const std::optional<QColor> stripe = test_support::StripeAt(spans, i);
    if (!flat(i) || !stripe) continue;
    for (const int height : {40, 270}) EXPECT_EQ(picture.At(i, height), *stripe) << i;
    ++checked;
  }
  EXPECT_GT(checked, 10);

  // The estimate's title hangs from 305 units; above it, up to the observation's lowest
  // point, the picture is white (three bands would have the observation's baseline at 350).
  ASSERT_GE(lowest, 378);
  const QRect title(picture.Column(-15), picture.Row(305), 60, 12);
  const QRect between(0, picture.Row(376), picture.image.width(), 376 - 311);
  int titleInk = 0;
  int betweenWhite = 0;
  int blue = 0;
  for (int y = 0; y < picture.image.height(); ++y)
    for (int x = 0; x < picture.image.width(); ++x) {
      const QColor colour = picture.image.pixelColor(x, y);
      titleInk += title.contains(x, y) && colour != colours::kBackground;
      betweenWhite += between.contains(x, y) && colour == colours::kBackground;
      blue += colour == colours::kPattern;
    }
  EXPECT_GT(titleInk, 100) << "the title's antialiased text";
  EXPECT_EQ(betweenWhite, between.width() * between.height());
  EXPECT_EQ(blue, 0);
}

std::string AlphabetName(const ::testing::TestParamInfo<const Recognition*>& info) {
  const char* names[] = {"ProgramAlphabet", "SevenSampleLetters", "LongLoudLetters"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Recognitions, TwoBandFigure,
                         ::testing::Values(&ProgramAlphabet(), &SevenSampleLetters(),
                                           &LongLoudLetters()),
                         AlphabetName);

// A run's document and its alphabet's greatest magnitude.
struct RunCase {
  const char* name;
  std::string text;
  int maxAmplitude;
};

// The letters ThreeLetters(10, 1), up to 150, read from a file of one's own with --scale 1000:
// samples up to 150000, one logical unit per thousand. The run hides word 1 (letters 3 1 2)
// in 200 samples.
RunCase OwnLetterRun(const char* name, const std::string& noise) {
  const test_support::TempFolder folder;
  std::string letters;
  for (const std::vector<int>& letter : ThreeLetters(10, 1)) {
    QStringList samples;
    for (const int sample : letter) samples << QString::number(sample);
    letters += samples.join(',').toStdString() + "\n";
  }
  test_support::Write(folder / "letters.csv", letters);
  const test_support::Result run = test_support::Invoke({"--alphabet", folder / "letters.csv",
                                                         "--scale",    "1000",
                                                         "--word",     "3,1,2",
                                                         "--word",     "1,2",
                                                         "--pattern",  "1",
                                                         "--length",   "200",
                                                         "--tmin",     "20",
                                                         "--tmax",     "60",
                                                         "--noise",    noise,
                                                         "--seed",     "3",
                                                         "--json"});
  EXPECT_EQ(run.status, 0) << run.error;
  return {name, run.out, 150000};
}

const RunCase& ProgramLetterRun() {
  static const RunCase r{"the program's letters", test_support::SeededRunJson(), 150};
  return r;
}

// Its observation runs far out of its band, above and below.
const RunCase& NoisyProgramLetterRun() {
  static const RunCase r{
      "the program's letters at noise 200",
      test_support::Invoke({"--word", "5,18,21", "--word", "3,11,16", "--word", "3,16", "--pattern",
                            "2", "--noise", "200", "--seed", "7", "--json"})
          .out,
      150};
  return r;
}

const RunCase& OwnLetterRunAt40() {
  static const RunCase r = OwnLetterRun("letters of one's own up to 150000", "40");
  return r;
}

// The run drawn without the dictionary at (N + 40) * 4 x 1100 pixels: one pixel per unit
// upwards, its bands' baselines at 950, 550 and 150 units.
BandPicture DrawnRun(const RunCase& run) {
  const int N = ParseDocument(run.text)["parameters"]["N"];
  const std::string size = std::to_string((N + 40) * 4) + "x1100";
  const test_support::Result drawn =
      InvokeFigure({"--without-dictionary", "--size", size}, run.text);
  EXPECT_EQ(drawn.status, 0) << drawn.error;
  return {PngOf(drawn.out), N, run.maxAmplitude};
}

class RunFigure : public ::testing::TestWithParam<const RunCase*> {};

// Every curve is scaled by the letters' own range, their greatest magnitude 150 units from its
// baseline: the program's letters at one unit per value, as ever, letters up to 150000 at one
// unit per thousand. The hidden sequence passes through its samples in black in its own band
// and in blue over the observation, the estimate through its own in its band, all within 150
// units of their baselines; the observation, in black or under the blue, wherever it keeps
// to its band.
TEST_P(RunFigure, DrawsEveryCurveInItsBandByTheLettersOwnRange) {
  const RunCase& run = *GetParam();
  const Json document = ParseDocument(run.text);
  const BandPicture picture = DrawnRun(run);
  ASSERT_EQ(picture.image.height(), 1100);
  const std::vector<int> hidden = Ints(document["unobservable"]["samples"]);
  const std::vector<int> observable = Ints(document["observable"]);
  const std::vector<int> estimate = Ints(document["estimation"]["samples"]);
  const auto inkOrBlue = [&picture](int i, double height) {
    return picture.ColourAround(i, height, colours::kInk) ||
           picture.ColourAround(i, height, colours::kPattern);
  };
  int observed = 0;
  for (int i = 0; i + 1 < picture.N; ++i) {  // the last point ends the line
    const int lift = picture.Units(hidden[i]);
    const int estimated = picture.Units(estimate[i]);
    ASSERT_LE(std::abs(lift), 150) << "sample " << i;
    ASSERT_LE(std::abs(estimated), 150) << "sample " << i;
    EXPECT_TRUE(picture.InkAround(i, 950 + lift)) << "hidden sequence, sample " << i;
    EXPECT_TRUE(picture.ColourAround(i, 550 + lift, colours::kPattern)) << "overlay, " << i;
    EXPECT_TRUE(picture.InkAround(i, 150 + estimated)) << "estimate, sample " << i;
    const double height = 550 + picture.Height(observable[i]);
    if (height < 350 || height > 750) continue;
    EXPECT_TRUE(inkOrBlue(i, height)) << "observation, sample " << i;
    ++observed;
  }
  EXPECT_GT(observed, picture.N * 9 / 10);
}

std::string RunName(const ::testing::TestParamInfo<const RunCase*>& info) {
  const char* names[] = {"ProgramLetters", "OwnLetters"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Runs, RunFigure,
                         ::testing::Values(&ProgramLetterRun(), &OwnLetterRunAt40()), RunName);

// The rows of the picture, from `top` on for `count` rows, that hold anything but white left of
// the curves' margin (sample 0), where only the titles draw; counted from `top`.
std::vector<int> RowsLeftOfTheMargin(const BandPicture& picture, int top, int count) {
  std::vector<int> rows;
  for (int y = top; y < top + count; ++y)
    for (int x = 0; x + 1 < picture.Column(0); ++x)
      if (picture.image.pixelColor(x, y) != colours::kBackground) {
        rows.push_back(y - top);
        break;
      }
  return rows;
}

// The hidden sequence's title hangs 5 units under the picture's top edge, as the
// observation's under the top of a picture without the hidden sequence, 400 units lower here:
// drawn whole, its text takes the same rows as the observation's, none at the edge.
TEST(RunFigureTitles, TheHiddenSequencesTitleLiesWholeInsideThePicture) {
  const BandPicture picture = DrawnRun(ProgramLetterRun());
  const std::vector<int> hiddenTitle = RowsLeftOfTheMargin(picture, picture.Row(1100), 20);
  ASSERT_GE(hiddenTitle.size(), 9u) << "the text's height at 9 points";
  EXPECT_GT(hiddenTitle.front(), 0) << "nothing at the top edge";
  EXPECT_EQ(hiddenTitle, RowsLeftOfTheMargin(picture, picture.Row(700), 20));
}

// An observation far beyond its band, above and below, is cut at the band's edges, halfway to
// the neighbouring baselines (750 and 350 units): the run drawn again with a flat observation
// differs in the band's rows alone.
TEST(RunFigureBands, ANoisyObservationChangesNoPixelOutsideItsBand) {
  const RunCase cases[] = {
      NoisyProgramLetterRun(),
      OwnLetterRun("letters of one's own at noise 150", "150"),
  };
  for (const RunCase& run : cases) {
    SCOPED_TRACE(run.name);
    Json document = ParseDocument(run.text);
    const BandPicture noisy = DrawnRun(run);
    const std::vector<int> observable = Ints(document["observable"]);
    const auto [lowest, highest] = std::minmax_element(observable.begin(), observable.end());
    ASSERT_LT(550 + noisy.Height(*lowest), 300) << "far below the band";
    ASSERT_GT(550 + noisy.Height(*highest), 800) << "far above the band";

    document["observable"] = std::vector<int>(observable.size(), 0);
    const BandPicture flat = DrawnRun({run.name, document.dump(), run.maxAmplitude});
    ASSERT_EQ(flat.image.size(), noisy.image.size());
    int differing = 0;
    for (int y = 0; y < noisy.image.height(); ++y)
      for (int x = 0; x < noisy.image.width(); ++x) {
        if (noisy.image.pixel(x, y) == flat.image.pixel(x, y)) continue;
        ++differing;
        EXPECT_TRUE(y >= noisy.Row(750) && y < noisy.Row(350)) << x << ", " << y;
      }
    EXPECT_GT(differing, 1000) << "the observation is drawn";
  }
}

// The lines of an SVG: the points of each polyline, in the logical units it is drawn in.
std::vector<std::vector<QPointF>> SvgLines(const std::string& svg) {
  std::vector<std::vector<QPointF>> lines;
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QStringLiteral("polyline")) continue;
    std::vector<QPointF>& line = lines.emplace_back();
    for (const QString& point :
         xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts)) {
      const QStringList xy = point.split(',');
      line.emplace_back(xy[0].toDouble(), xy[1].toDouble());
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return lines;
}

// An SVG keeps no clip: the curves themselves are cut at their bands' edges. Every line of the
// noisy run's bands, drawn without the dictionary (whose letters have units of their own), lies
// in one band, the hidden sequence's above 750 units, the observation's from 350 to 750, the
// estimate's below 350; the observation in many parts.
TEST(RunFigureBands, TheSvgOfANoisyRunKeepsEveryLineToOneBand) {
  const test_support::TempFolder folder;
  const test_support::Result drawn = InvokeFigure(
      {"--without-dictionary", "-o", folder / "run.svg"}, NoisyProgramLetterRun().text);
  ASSERT_EQ(drawn.status, 0) << drawn.error;
  int observationParts = 0;
  for (const std::vector<QPointF>& line : SvgLines(test_support::Slurp(folder / "run.svg"))) {
    ASSERT_FALSE(line.empty());
    const auto [low, high] = std::minmax_element(
        line.begin(), line.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    const bool hidden = low->y() >= 750;
    const bool observation = low->y() >= 350 && high->y() <= 750;
    const bool estimate = high->y() <= 350;
    EXPECT_TRUE(hidden || observation || estimate) << low->y() << " to " << high->y();
    observationParts += observation && low->y() < 550 && high->y() > 550;
  }
  EXPECT_GT(observationParts, 10);
}

// The statistics panel draws the document's letters: in the found word's row (word 2: letters
// 3 1 2, a step down, a hump and a ramp) each waveform reaches the heights its samples give,
// one pixel per unit at the default size, a silent alphabet's flat on the axis. The row's
// bottom edge, which word 1's ramp reaches, is left out: the ramp of word 2 shows from 1. The
// hump leaves the axis and comes back to it upwards, lighting the pixels just above it.
TEST(RecognitionFigure, TheStatisticsPanelDrawsTheResearchersLetters) {
  const struct {
    const Recognition* recognition;
    std::pair<int, int> heights[3];  // lowest and highest ink above each box's bottom
  } cases[] = {
      {&SevenSampleLetters(), {{100, 250}, {151, 290}, {1, 300}}},
      {&LongLoudLetters(), {{100, 250}, {151, 290}, {1, 300}}},
      {&SilentLetters(), {{150, 150}, {150, 150}, {150, 150}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recognition->name);
    const test_support::Result drawn = InvokeFigure({}, c.recognition->text);
    ASSERT_EQ(drawn.status, 0) << drawn.error;
    const QImage figure = PngOf(drawn.out);
    const QRect panel = *ExperimentFigureLayout(figure.size(), true).statistics;
    // Three rows of 300 units over 900 pixels, three letter boxes of 200 units across.
    ASSERT_EQ(panel.height(), 900);
    for (int j = 0; j < 3; ++j) {
      const int left = panel.left() + j * panel.width() / 3;
      const int right = panel.left() + (j + 1) * panel.width() / 3;
      int lowest = 301;
      int highest = -1;
      for (int y = 300; y < 600; ++y)
        for (int x = left; x < right; ++x)
          if (figure.pixelColor(x, y) == colours::kInk) {
            lowest = std::min(lowest, 600 - y);
            highest = std::max(highest, 600 - y);
          }
      EXPECT_EQ(std::make_pair(lowest, highest), c.heights[j]) << "letter box " << j + 1;
    }
  }
}

}  // namespace
}  // namespace tesselo::cli
