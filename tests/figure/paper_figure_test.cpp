// The paper figure of runs, recognitions and segmentations: what it reads of each document,
// where its layout puts everything, what it paints, and tesselo-figure --style paper.
#include "pictures/paper_figure.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/recognize/recognize_command.h"
#include "figure/figure_documents.h"
#include "figure/refused_figure.h"
#include "formats/json_document.h"
#include "pictures/paper_figure_layout.h"
#include "pictures/paper_figure_of.h"
#include "pictures/picture_font.h"
#include "support/area_painting.h"
#include "support/temp_files.h"

namespace tesselo {
namespace {

using nlohmann::json;
using test_support::ImageAt;
using test_support::InvokeFigure;
using test_support::PngOf;
using test_support::Result;
using Role = PlacedText::Role;

std::string Example(const std::string& path) { return std::string(TESSELO_EXAMPLES) + "/" + path; }

Result InvokeRecognize(std::vector<std::string> args) {
  std::istringstream in;
  return test_support::InvokeInProcess(
      "tesselo-recognize", std::move(args),
      [&](int argc, const char* const* argv, std::ostream& out, std::ostream& error) {
        return cli::RunRecognizeCommand(argc, argv, in, out, error, false);
      });
}

std::string Succeeded(const Result& r) {
  EXPECT_EQ(r.status, 0) << r.error;
  return r.out;
}

// --- The documents -----------------------------------------------------------------------

// Seed 12345: pattern 3,11,16 hidden at 10, 56, 130; found word 3 (3,16) at 11 | 51, 130.
const std::string& SeededRun() {
  static const std::string text = test_support::SeededRunJson();
  return text;
}

// The README's own letters in volts, read with scale 1000: pattern 2 (1,3,2) found at
// 31, 147 | 265, 385 | 480.
const std::string& OwnLettersRun() {
  static const std::string text =
      Succeeded(test_support::Invoke({"--alphabet", Example("own-letters/letters.csv"),
                                      "--scale",    "1000",
                                      "--word",     "1,2,3",
                                      "--word",     "1,3,2",
                                      "--word",     "4,5",
                                      "--word",     "2,4,5,1",
                                      "--pattern",  "2",
                                      "--length",   "600",
                                      "--tmin",     "45",
                                      "--tmax",     "120",
                                      "--noise",    "0.2",
                                      "--seed",     "5",
                                      "--json"}));
  return text;
}

// The pulses in volts: word 2 (3,4,1) at 3 28 59 | 90 125 143 165 | 199 233, q = 12.
const std::string& PulsesRecognition() {
  static const std::string text = Succeeded(
      InvokeRecognize({"--observation", Example("pulses/signal.csv"), "--alphabet",
                       Example("pulses/shapes.csv"), "--dictionary", Example("pulses/words.txt"),
                       "--tmin", "15", "--tmax", "40", "--scale", "1000", "--json"}));
  return text;
}

// The trace recognised among 30 words of the program's letters, 3,11,16 the last: found at
// 55 95 150 190 | 254 294 | 402 458 524 564.
const std::string& ThirtyWordsRecognition() {
  static const std::string text = [] {
    std::vector<std::string> args{"--observation", Example("trace.csv"), "--json"};
    for (int w = 1; w < 30; ++w)
      for (const std::string& arg :
           {std::string("--word"), std::to_string(w * 7 % 21 + 1) + "," +
                                       std::to_string(w * 13 % 21 + 1) + "," +
                                       std::to_string(w * 5 % 21 + 1)})
        args.push_back(arg);
    args.insert(args.end(), {"--word", "3,11,16"});
    return Succeeded(InvokeRecognize(args));
  }();
  return text;
}

// 20000 samples, 81 fragments of the pattern 3,11,16.
const std::string& LongRun() {
  static const std::string text = Succeeded(test_support::Invoke(
      {"--word", "5,18,21", "--word", "3,11,16", "--word", "3,16", "--pattern", "2", "--length",
       "20000", "--tmin", "40", "--tmax", "1000", "--noise", "60", "--seed", "7", "--json"}));
  return text;
}

// The README's rhythm: 24 beats in 7 series, letter 1 at 40 149 266 380, letter 2 at 439, ...
const std::string& RhythmSegmentation() {
  static const std::string text = Succeeded(InvokeRecognize(
      {"--observation", Example("rhythm/signal.csv"), "--alphabet", Example("rhythm/beats.csv"),
       "--grammar", Example("rhythm/rhythm.txt"), "--tmin", "50", "--tmax", "165", "--gain",
       "0.5:1.5:0.1", "--pause", "600", "--scale", "1000", "--json"}));
  return text;
}

// The seeded run's sequences made without an estimation, as a simulation's document holds them.
const std::string& SimulatedRun() {
  static const std::string text = [] {
    json run = json::parse(SeededRun());
    run["estimation"] = {{"count", 0},
                         {"starts", json::array()},
                         {"seriesEnds", json::array()},
                         {"samples", json::array()}};
    run["foundWord"] = 0;
    run["costs"] = json::array();
    return run.dump();
  }();
  return text;
}

PaperFigureData DataOf(const std::string& text) {
  return PaperFigureOf(formats::ParseDocument(text));
}

// A document drawn along a stretch of time.
struct Drawn {
  const char* name;
  const std::string& (*text)();
  PaperTime time;
};

const std::vector<Drawn>& Documents() {
  static const std::vector<Drawn> drawn{
      {"the program's letters, a run", SeededRun, {}},
      {"a run without an estimate", SimulatedRun, {}},
      {"one's own letters, a run", OwnLettersRun, {}},
      {"the pulses, a recognition", PulsesRecognition, {}},
      {"30 words, a recognition", ThirtyWordsRecognition, {}},
      {"a long run, a window", LongRun, {std::nullopt, 11200, 12200}},
      {"a long run, whole", LongRun, {}},
      {"the rhythm, a segmentation, seconds", RhythmSegmentation, {1000, std::nullopt, 1.5}},
  };
  return drawn;
}

// --- What the figure reads of a document ---------------------------------------------------

TEST(PaperFigureOf, ReadsTheSeriesTheStartsTheLettersAndTheScale) {
  const struct {
    const char* name;
    const std::string& text;
    bool hidden;
    double scale;
    std::vector<PaperSeries> series;
    std::vector<int> starts;
    std::vector<int> letters;
  } cases[] = {
      // The estimate's series of the found word 3,16; the letters of the pattern too.
      {"seeded run",
       SeededRun(),
       true,
       1,
       {{3, 11, 31}, {16, 51, 150}},
       {11, 51, 130},
       {3, 11, 16}},
      // Without an estimate, the hidden sequence's series.
      {"simulated run",
       SimulatedRun(),
       true,
       1,
       {{3, 10, 30}, {11, 56, 76}, {16, 130, 150}},
       {10, 56, 130},
       {3, 11, 16}},
      {"own letters",
       OwnLettersRun(),
       true,
       1000,
       {{1, 31, 187}, {3, 265, 425}, {2, 480, 520}},
       {31, 147, 265, 385, 480},
       {1, 2, 3}},
      {"pulses",
       PulsesRecognition(),
       false,
       1000,
       {{3, 3, 71}, {4, 90, 177}, {1, 199, 245}},
       {3, 28, 59, 90, 125, 143, 165, 199, 233},
       {1, 3, 4}},
      {"30 words",
       ThirtyWordsRecognition(),
       false,
       1,
       {{3, 55, 210}, {11, 254, 314}, {16, 402, 584}},
       {55, 95, 150, 190, 254, 294, 402, 458, 524, 564},
       {3, 11, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PaperFigureData data = DataOf(c.text);
    const json document = json::parse(c.text);
    EXPECT_EQ(data.hidden.has_value(), c.hidden);
    EXPECT_EQ(data.scale, c.scale);
    EXPECT_EQ(data.series, c.series);
    EXPECT_EQ(data.starts, c.starts);
    std::vector<int> numbers;
    for (const PaperLetter& letter : data.letters) numbers.push_back(letter.number);
    EXPECT_EQ(numbers, c.letters);
    EXPECT_EQ(data.observation, document["observable"].get<std::vector<double>>());
    EXPECT_EQ(data.estimate, document["estimation"]["samples"].get<std::vector<double>>());
    if (c.hidden) {
      EXPECT_EQ(*data.hidden, document["unobservable"]["samples"].get<std::vector<double>>());
    }
  }
}

// The letters' samples as the documents record them: a run's under "alphabet" -> "letters", a
// recognition's under "alphabet".
TEST(PaperFigureOf, TakesTheResearchersLettersFromTheDocument) {
  const json own = json::parse(OwnLettersRun());
  for (const PaperLetter& letter : DataOf(OwnLettersRun()).letters)
    EXPECT_EQ(letter.samples, own["alphabet"]["letters"][letter.number - 1]) << letter.number;
  const json pulses = json::parse(PulsesRecognition());
  for (const PaperLetter& letter : DataOf(PulsesRecognition()).letters)
    EXPECT_EQ(letter.samples, pulses["alphabet"][letter.number - 1]) << letter.number;
}

// A segmentation's series are its own, each fragment's start from its fragments, its estimate
// in gained, unrounded samples.
TEST(PaperFigureOf, ReadsASegmentationsSeriesAndFragments) {
  const PaperFigureData data = DataOf(RhythmSegmentation());
  const json document = json::parse(RhythmSegmentation());
  EXPECT_FALSE(data.hidden);
  EXPECT_EQ(data.scale, 1000);
  ASSERT_EQ(data.series.size(), 7u);
  EXPECT_EQ(data.series[0], (PaperSeries{1, 40, 410}));
  EXPECT_EQ(data.series[1], (PaperSeries{2, 439, 469}));
  EXPECT_EQ(data.starts, document["fragments"]["starts"].get<std::vector<int>>());
  EXPECT_EQ(data.estimate, document["estimate"].get<std::vector<double>>());
  ASSERT_EQ(data.letters.size(), 2u);
  EXPECT_EQ(data.letters[1].samples, document["alphabet"][1].get<std::vector<int>>());
}

// --- The layout ----------------------------------------------------------------------------

PaperFigureLayout LayoutOf(const PaperFigureData& data, const PaperTime& time, QSize size,
                           double dpi = 96) {
  const QImage device = ImageAt(QSize(1, 1), dpi);
  return PaperFigureLayout(QRect(QPoint(0, 0), size), PictureFont(), data, time, &device);
}

std::vector<QRectF> Frames(const PaperFigureLayout& layout) {
  std::vector<QRectF> frames{layout.SignalFrame(), layout.StripFrame()};
  if (layout.HiddenFrame()) frames.push_back(*layout.HiddenFrame());
  return frames;
}

// Every text, legend sample and letter box inside the area and clear of one another; all but
// the series' letters clear of the frames, which lie inside the strip.
void ExpectApartAndInside(const PaperFigureLayout& layout, QSize size, const std::string& what) {
  const QRectF area(QPointF(0, 0), QSizeF(size));
  std::vector<std::pair<QRectF, std::string>> boxes;
  for (const PlacedText& text : layout.Texts()) {
    EXPECT_TRUE(area.contains(text.rect)) << what << ": \"" << text.text.toStdString() << "\"";
    EXPECT_FALSE(text.text.isEmpty()) << what;
    if (text.role == Role::kSeriesLetter) {
      EXPECT_TRUE(layout.StripFrame().contains(text.rect))
          << what << ": " << text.text.toStdString();
    }
    boxes.emplace_back(text.rect, text.text.toStdString());
  }
  for (const PaperLegendSample& sample : layout.LegendSamples())
    boxes.emplace_back(sample.rect, "a legend sample");
  for (const PaperLetterBox& box : layout.LetterBoxes())
    boxes.emplace_back(box.rect, "a letter box");
  for (const auto& [box, name] : boxes) EXPECT_TRUE(area.contains(box)) << what << ": " << name;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].first.intersects(boxes[j].first))
          << what << ": \"" << boxes[i].second << "\" meets \"" << boxes[j].second << "\"";
    const bool inStrip = i < layout.Texts().size() && layout.Texts()[i].role == Role::kSeriesLetter;
    if (inStrip) continue;
    for (const QRectF& frame : Frames(layout))
      EXPECT_FALSE(boxes[i].first.intersects(frame)) << what << ": \"" << boxes[i].second << "\"";
  }
  // The frames apart, from the top down.
  const std::vector<QRectF> frames = Frames(layout);
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (std::size_t j = i + 1; j < frames.size(); ++j)
      EXPECT_FALSE(frames[i].intersects(frames[j])) << what << ": frames " << i << " and " << j;
}

std::vector<QString> TextsOf(const PaperFigureLayout& layout, Role role) {
  std::vector<QString> texts;
  for (const PlacedText& text : layout.Texts())
    if (text.role == role) texts.push_back(text.text);
  return texts;
}

// At the default size, for a journal's column and page at 300 dpi and at the smallest size, each
// document's texts keep inside the figure and apart; for print every text is at least 7 pt and
// whole.
TEST(PaperFigureLayout, TextsKeepApartInsideTheAreaAndAtLeast7PointsInPrint) {
  const struct {
    const char* name;
    QSize size;
    double dpi;
    bool print;
  } sizes[] = {
      {"default", {1000, 700}, 96, false},
      {"3.5 x 2.6 inches", {1050, 780}, 300, true},
      {"7 x 4.5 inches", {2100, 1350}, 300, true},
      {"smallest", {240, 180}, 96, false},
  };
  for (const Drawn& d : Documents()) {
    const PaperFigureData data = DataOf(d.text());
    for (const auto& s : sizes) {
      const std::string what = std::string(d.name) + ", " + s.name;
      const PaperFigureLayout layout = LayoutOf(data, d.time, s.size, s.dpi);
      ExpectApartAndInside(layout, s.size, what);
      if (!s.print) continue;
      for (const PlacedText& text : layout.Texts()) {
        EXPECT_GE(text.font.pointSizeF(), 7.0) << what << ": " << text.text.toStdString();
        EXPECT_FALSE(text.text.endsWith(QChar(0x2026))) << what << ": " << text.text.toStdString();
      }
      // Both axes labelled: two amplitude ticks or more in the observation's panel.
      EXPECT_GE(layout.AmplitudeTicks().values.size(), 2u) << what;
      EXPECT_GE(layout.TimeTicks().values.size(), 2u) << what;
      EXPECT_GE(layout.LineWidth() * 72 / s.dpi, 0.75) << what;
    }
  }
}

// The legend names the lines drawn and the letters, the axes their units: samples, or the
// letters' own units when the document has a scale; seconds with a rate.
TEST(PaperFigureLayout, TheLegendAndTheAxesNameWhatIsDrawnInItsUnits) {
  const struct {
    const std::string& text;
    PaperTime time;
    std::vector<QString> legend, letters, headings, axisTitles;
  } cases[] = {
      {SeededRun(),
       {},
       {"observation", "estimate", "hidden sequence"},
       {"letters: 3", "11", "16"},
       {"amplitude (samples)", "series"},
       {"time (samples)"}},
      {OwnLettersRun(),
       {},
       {"observation", "estimate", "hidden sequence"},
       {"letters: 1", "2", "3"},
       {"amplitude (the letters' units)", "series"},
       {"time (samples)"}},
      {SimulatedRun(),
       {},
       {"observation", "hidden sequence"},
       {"letters: 3", "11", "16"},
       {"amplitude (samples)", "series"},
       {"time (samples)"}},
      {PulsesRecognition(),
       {250, std::nullopt, std::nullopt},
       {"observation", "estimate"},
       {"letters: 1", "3", "4"},
       {"amplitude (the letters' units)", "series"},
       {"time (s)"}},
  };
  for (const auto& c : cases) {
    const PaperFigureLayout layout = LayoutOf(DataOf(c.text), c.time, {1000, 700});
    EXPECT_EQ(TextsOf(layout, Role::kLegend), c.legend);
    EXPECT_EQ(TextsOf(layout, Role::kLetterNumber), c.letters);
    EXPECT_EQ(TextsOf(layout, Role::kHeading), c.headings);
    EXPECT_EQ(TextsOf(layout, Role::kAxisTitle), c.axisTitles);
    EXPECT_EQ(layout.LegendSamples().size(), c.legend.size());
    EXPECT_EQ(layout.LetterBoxes().size(), c.letters.size());
    EXPECT_EQ(layout.HiddenFrame().has_value(), c.legend.back() == "hidden sequence");
  }
}

// The amplitude axis runs 5 % of the drawn samples' range beyond their least and greatest, in
// the letters' units; every sample drawn lies inside the panels, and the ticks are multiples of
// their step within the axis, each with its label.
TEST(PaperFigureLayout, TheAmplitudeAxisHoldsEveryDrawnSampleWithAMargin) {
  for (const Drawn& d : Documents()) {
    SCOPED_TRACE(d.name);
    const PaperFigureData data = DataOf(d.text());
    const PaperFigureLayout layout = LayoutOf(data, d.time, {1000, 700});
    std::vector<const std::vector<double>*> lines{&data.observation};
    if (!data.estimate.empty()) lines.push_back(&data.estimate);
    if (data.hidden) lines.push_back(&*data.hidden);
    double least = data.observation[layout.FirstSample()];
    double greatest = least;
    for (const std::vector<double>* samples : lines)
      for (int i = layout.FirstSample(); i <= layout.LastSample(); ++i) {
        least = std::min(least, (*samples)[i]);
        greatest = std::max(greatest, (*samples)[i]);
      }
    const double range = (greatest - least) / data.scale;
    const AxisTicks& ticks = layout.AmplitudeTicks();
    EXPECT_DOUBLE_EQ(ticks.low, least / data.scale - 0.05 * range);
    EXPECT_DOUBLE_EQ(ticks.high, greatest / data.scale + 0.05 * range);
    for (const QRectF& frame : Frames(layout)) {
      if (frame == layout.StripFrame()) continue;
      for (const std::vector<double>* samples : lines)
        for (int i = layout.FirstSample(); i <= layout.LastSample(); ++i) {
          const double y = layout.YOfSample(frame, (*samples)[i]);
          ASSERT_GT(y, frame.top()) << i;
          ASSERT_LT(y, frame.bottom()) << i;
        }
    }
    for (const double value : ticks.values) {
      EXPECT_GE(value, ticks.low);
      EXPECT_LE(value, ticks.high);
      const double steps = value / ticks.step.Value();
      EXPECT_NEAR(steps, std::round(steps), 1e-9) << value;
    }
    EXPECT_GE(TextsOf(layout, Role::kTickLabel).size(),
              ticks.values.size() + layout.TimeTicks().values.size());
  }
  // The seeded run's observation from -170 to 219: 19.45 either side.
  const PaperFigureLayout seeded = LayoutOf(DataOf(SeededRun()), {}, {1000, 700});
  EXPECT_DOUBLE_EQ(seeded.AmplitudeTicks().low, -189.45);
  EXPECT_DOUBLE_EQ(seeded.AmplitudeTicks().high, 238.45);
  // At most six intervals: steps of 100.
  EXPECT_EQ(seeded.AmplitudeTicks().values, (std::vector<double>{-100, 0, 100, 200}));
  // In a column, the steps of 100 too close: those of 200.
  EXPECT_EQ(LayoutOf(DataOf(SeededRun()), {}, {1050, 780}, 300).AmplitudeTicks().values,
            (std::vector<double>{0, 200}));
}

// The time axis runs over the window, or the whole signal: the drawn samples are those in it
// and the one either side that the lines run to, and the window's ends lie on the frames'
// sides. The amplitude axis is the window's own.
TEST(PaperFigureLayout, TheTimeAxisRunsOverTheWindow) {
  const struct {
    const char* name;
    const std::string& text;
    PaperTime time;
    double low, high;
    int first, last;
  } cases[] = {
      {"the whole run", SeededRun(), {}, 0, 199, 0, 199},
      {"a window of whole samples",
       LongRun(),
       {std::nullopt, 11200, 12200},
       11200,
       12200,
       11200,
       12200},
      {"a window between samples", SeededRun(), {std::nullopt, 10.5, 20.25}, 10.5, 20.25, 10, 21},
      {"from the start", SeededRun(), {std::nullopt, std::nullopt, 50}, 0, 50, 0, 50},
      {"to the end", SeededRun(), {std::nullopt, 150, std::nullopt}, 150, 199, 150, 199},
      {"seconds", RhythmSegmentation(), {1000, 1, 1.5}, 1, 1.5, 1000, 1500},
      {"the whole signal in seconds",
       RhythmSegmentation(),
       {1000, std::nullopt, std::nullopt},
       0,
       2.939,
       0,
       2939},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PaperFigureLayout layout = LayoutOf(DataOf(c.text), c.time, {1000, 700});
    EXPECT_EQ(layout.TimeTicks().low, c.low);
    EXPECT_EQ(layout.TimeTicks().high, c.high);
    EXPECT_EQ(layout.FirstSample(), c.first);
    EXPECT_EQ(layout.LastSample(), c.last);
    const QRectF frame = layout.SignalFrame();
    EXPECT_DOUBLE_EQ(layout.XOfTime(c.low), frame.left());
    EXPECT_DOUBLE_EQ(layout.XOfTime(c.high), frame.right());
    const double rate = c.time.rate.value_or(1);
    EXPECT_NEAR(layout.XOfSample(c.low * rate), frame.left(), 1e-9);
    EXPECT_NEAR(layout.XOfSample(c.high * rate), frame.right(), 1e-9);
    for (const double value : layout.TimeTicks().values) {
      EXPECT_GE(value, c.low);
      EXPECT_LE(value, c.high);
    }
  }
  // The window's samples from -199 to 202 against the whole run's from -218 to 240.
  const PaperFigureData data = DataOf(LongRun());
  const PaperFigureLayout window = LayoutOf(data, {std::nullopt, 11200, 12200}, {1000, 700});
  EXPECT_DOUBLE_EQ(window.AmplitudeTicks().low, -199 - 0.05 * 401);
  EXPECT_DOUBLE_EQ(window.AmplitudeTicks().high, 202 + 0.05 * 401);
  EXPECT_DOUBLE_EQ(LayoutOf(data, {}, {1000, 700}).AmplitudeTicks().low, -218 - 0.05 * 458);
}

// A series' letter sits in the middle of the part of its span inside the strip, at the font's
// size or 7 pt where that is too wide; a span too narrow for either has none.
TEST(PaperFigureLayout, EachSeriesLetterSitsInItsSpanWhereItFits) {
  const struct {
    const char* name;
    const std::string& text;
    PaperTime time;
    QSize size;
    std::vector<QString> letters;
    std::vector<double> points;
  } cases[] = {
      {"the seeded run", SeededRun(), {}, {1000, 700}, {"3", "16"}, {9, 9}},
      // The premature beats' spans of 30 samples in 2940, 9.5 pixels wide, take 7 pt.
      {"the rhythm",
       RhythmSegmentation(),
       {},
       {1000, 560},
       {"1", "2", "1", "2", "1", "2", "1"},
       {9, 7, 9, 7, 9, 7, 9}},
      // 5.5 pixels wide: too narrow for either.
      {"the rhythm, narrower",
       RhythmSegmentation(),
       {},
       {600, 560},
       {"1", "1", "1", "1"},
       {9, 9, 9, 9}},
      // The end of the first series and the start of the second, each cut at a side.
      {"a window", LongRun(), {std::nullopt, 11200, 12200}, {1000, 700}, {"3", "11"}, {9, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PaperFigureData data = DataOf(c.text);
    const PaperFigureLayout layout = LayoutOf(data, c.time, c.size);
    EXPECT_EQ(TextsOf(layout, Role::kSeriesLetter), c.letters);
    std::vector<double> points;
    for (const PlacedText& text : layout.Texts())
      if (text.role == Role::kSeriesLetter) points.push_back(text.font.pointSizeF());
    EXPECT_EQ(points, c.points);
    const QRectF strip = layout.StripFrame();
    for (const PlacedText& text : layout.Texts()) {
      if (text.role != Role::kSeriesLetter) continue;
      const auto series = std::find_if(data.series.begin(), data.series.end(), [&](const auto& s) {
        return layout.XOfSample(s.from) <= text.rect.left() &&
               text.rect.right() <= layout.XOfSample(s.to);
      });
      ASSERT_NE(series, data.series.end()) << text.text.toStdString();
      EXPECT_EQ(text.text, QString::number(series->letter));
      const double left = std::max(layout.XOfSample(series->from), strip.left());
      const double right = std::min(layout.XOfSample(series->to), strip.right());
      EXPECT_NEAR(text.rect.center().x(), (left + right) / 2, 1e-9);
      EXPECT_NEAR(text.rect.center().y(), strip.center().y(), 1e-9);
    }
  }
}

// --- The painting ----------------------------------------------------------------------------

QImage Paint(const PaperFigureData& data, const PaperTime& time, QSize size) {
  QImage image = ImageAt(size, 96);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  painter.setFont(PictureFont());
  PaintPaperFigure(painter, QRect(QPoint(0, 0), size), data, time);
  return image;
}

// Whether the pixel at the point or one of its eight neighbours is nearer the colour than
// white: an antialiased line may cover no pixel whole.
bool ColourAround(const QImage& image, QPointF point, const QColor& colour) {
  const auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
  };
  for (const int dx : {-1, 0, 1})
    for (const int dy : {-1, 0, 1}) {
      const QColor pixel =
          image.pixelColor(static_cast<int>(point.x()) + dx, static_cast<int>(point.y()) + dy);
      if (distance(pixel, colour) < distance(pixel, Qt::white)) return true;
    }
  return false;
}

// The hidden sequence in vermilion in its panel, the estimate in blue over the grey observation,
// the series' spans in their two tints one after the other, and each letter's waveform in its
// box.
TEST(PaperFigure, PaintsTheLinesTheStripAndTheLettersInTheirColours) {
  const PaperFigureData data = DataOf(SeededRun());
  const QSize size(1000, 700);
  const PaperFigureLayout layout = LayoutOf(data, {}, size);
  const QImage image = Paint(data, {}, size);
  const QRectF hidden = *layout.HiddenFrame();
  const QRectF signal = layout.SignalFrame();
  // The hidden sequence's peak of letter 16 near sample 145, the estimate's at 20 (letter 3).
  for (const int i : {20, 66, 145})
    EXPECT_TRUE(ColourAround(image,
                             {layout.XOfSample(i), layout.YOfSample(hidden, (*data.hidden)[i])},
                             paper_colours::kHidden))
        << i;
  for (const int i : {15, 20, 25, 140})
    EXPECT_TRUE(ColourAround(image,
                             {layout.XOfSample(i), layout.YOfSample(signal, data.estimate[i])},
                             paper_colours::kEstimate))
        << i;
  // Where the estimate is 0 and the observation far from it, the observation's grey.
  for (const int i : {160, 180}) {
    ASSERT_GT(std::abs(data.observation[i]), 40) << i;
    EXPECT_TRUE(ColourAround(image,
                             {layout.XOfSample(i), layout.YOfSample(signal, data.observation[i])},
                             paper_colours::kObservation))
        << i;
  }
  // A quarter of each span in, in the strip's lower part, clear of its letter and the starts.
  const QRectF strip = layout.StripFrame();
  const QColor tints[] = {paper_colours::kSeriesA, paper_colours::kSeriesB};
  for (std::size_t s = 0; s < data.series.size(); ++s) {
    const PaperSeries& series = data.series[s];
    const double x = layout.XOfSample(series.from + (series.to - series.from) / 4.0);
    EXPECT_EQ(image.pixelColor(static_cast<int>(x), static_cast<int>(strip.bottom() - 3)), tints[s])
        << s;
  }
  EXPECT_EQ(image.pixelColor(static_cast<int>(layout.XOfSample(40)),
                             static_cast<int>(strip.bottom() - 3)),
            QColor(Qt::white))
      << "between the series";
  for (const PaperLetterBox& box : layout.LetterBoxes()) {
    int blue = 0;
    for (int y = static_cast<int>(box.rect.top()) + 2; y < box.rect.bottom() - 1; ++y)
      for (int x = static_cast<int>(box.rect.left()) + 2; x < box.rect.right() - 1; ++x)
        blue += image.pixelColor(x, y).blue() > image.pixelColor(x, y).red() + 60;
    EXPECT_GT(blue, 5) << "letter " << data.letters[box.letter].number;
  }
}

TEST(PaperFigure, PaintsOnlyItsAreaWhiteAndGivesThePainterBack) {
  const PaperFigureData data = DataOf(LongRun());
  test_support::ExpectPaintsOnlyItsAreaWhite(
      PictureFont(), [&](QPainter& painter, const QRect& area) {
        PaintPaperFigure(painter, area, data, {std::nullopt, 11200, 12200});
      });
}

// --- tesselo-figure --style paper --------------------------------------------------------------

// The command draws the paper figure of each kind of document at its default size, for a
// journal's column in inches, and the same picture as painting it directly.
TEST(FigureCommandPaperStyle, DrawsThePaperFigureAtItsSizes) {
  const struct {
    const std::string& text;
    std::vector<std::string> args;
    QSize size;
  } cases[] = {
      {SeededRun(), {"--style", "paper"}, {1000, 700}},
      {PulsesRecognition(), {"--style", "paper"}, {1000, 560}},
      {RhythmSegmentation(), {"--style", "paper", "--rate", "1000"}, {1000, 560}},
      {SeededRun(), {"--style", "paper", "--dpi", "192"}, {2000, 1400}},
      {LongRun(),
       {"--style", "paper", "--from", "11200", "--to", "12200", "--width-in", "3.5", "--height-in",
        "2.6", "--dpi", "300"},
       {1050, 780}},
      {SeededRun(), {"--style", "program"}, {1600, 900}},
  };
  for (const auto& c : cases) {
    const Result r = InvokeFigure(c.args, c.text);
    ASSERT_EQ(r.status, 0) << r.error;
    EXPECT_EQ(PngOf(r.out).size(), c.size) << c.args.back();
  }
  const Result drawn =
      InvokeFigure({"--style", "paper", "--from", "20", "--to", "120"}, SeededRun());
  EXPECT_EQ(PngOf(drawn.out).convertToFormat(QImage::Format_RGB32),
            Paint(DataOf(SeededRun()), {std::nullopt, 20, 120}, {1000, 700}));
}

// The SVG and the PDF are vector pictures of the figure, the text as text.
TEST(FigureCommandPaperStyle, WritesVectorFiles) {
  test_support::TempFolder folder;
  ASSERT_EQ(InvokeFigure({"--style", "paper", "-o", folder / "run.svg"}, SeededRun()).status, 0);
  const std::string svg = test_support::Slurp(folder / "run.svg");
  for (const char* text :
       {">hidden sequence<", ">time (samples)<", ">amplitude (samples)<", ">16<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  ASSERT_EQ(InvokeFigure({"--style", "paper", "-o", folder / "run.pdf"}, SeededRun()).status, 0);
  const std::string pdf = test_support::Slurp(folder / "run.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << "no picture is rasterised";
}

// Each option of the paper figure that cannot be used: exit 2, the problem named, nothing
// written.
TEST(FigureCommandPaperStyle, RefusesWhatItCannotUseAndWritesNothing) {
  static const std::string study = test_support::PairedStudyJson();
  const test_support::RefusedFigure cases[] = {
      {"another style",
       SeededRun(),
       {"--style", "fancy"},
       "--style \"fancy\": give program or paper"},
      {"no rate",
       SeededRun(),
       {"--style", "paper", "--rate", "0"},
       "--rate 0: give the sampling rate in Hz, a number above 0"},
      {"a negative rate",
       SeededRun(),
       {"--style", "paper", "--rate", "-8"},
       "--rate -8: give the sampling rate in Hz, a number above 0"},
      {"not a rate", SeededRun(), {"--style", "paper", "--rate", "nan"}, "--rate nan: give"},
      {"not a time",
       SeededRun(),
       {"--style", "paper", "--from", "inf"},
       "--from inf: give a time, in samples or, with --rate, in seconds"},
      {"an empty window",
       SeededRun(),
       {"--style", "paper", "--from", "50", "--to", "50"},
       "--from 50 --to 50: the window must end after it starts"},
      {"a window backwards",
       SeededRun(),
       {"--style", "paper", "--from", "60", "--to", "50"},
       "--from 60 --to 50: the window must end after it starts"},
      {"a rate for the program's picture",
       SeededRun(),
       {"--rate", "1000"},
       "--rate, --from and --to set the paper figure's time axis: give --style paper with them"},
      {"a window for the program's picture",
       SeededRun(),
       {"--style", "program", "--to", "50"},
       "give --style paper with them"},
      {"a rate for a study",
       study,
       {"--style", "paper", "--rate", "1000"},
       "tesselo-figure: --rate, --from and --to set the time axis of a run, a recognition or a "
       "segmentation; a study's figure has none"},
      {"a window for a study",
       study,
       {"--style", "paper", "--from", "0", "--to", "2"},
       "a study's figure has none"},
      {"past the end",
       SeededRun(),
       {"--style", "paper", "--from", "10", "--to", "200"},
       "tesselo-figure: --from 10 --to 200: the window must lie within the signal, which runs "
       "from 0 to 199 samples, and end after it starts"},
      {"before the start",
       SeededRun(),
       {"--style", "paper", "--from", "-1", "--to", "50"},
       "--from -1 --to 50: the window must lie within the signal"},
      {"from the last sample",
       SeededRun(),
       {"--style", "paper", "--from", "199"},
       "--from 199: the window must lie within the signal"},
      {"to the first",
       SeededRun(),
       {"--style", "paper", "--to", "0"},
       "--to 0: the window must lie within the signal"},
      {"past the end in seconds",
       RhythmSegmentation(),
       {"--style", "paper", "--rate", "1000", "--from", "2", "--to", "3"},
       "--from 2 --to 3: the window must lie within the signal, which runs from 0 to 2.939 s at "
       "--rate 1000, and end after it starts"},
      {"a document that is none", "{\"seed\": 7}", {"--style", "paper"}, "neither a run"},
  };
  for (const auto& c : cases) test_support::ExpectRefused(c);
}

}  // namespace
}  // namespace tesselo
