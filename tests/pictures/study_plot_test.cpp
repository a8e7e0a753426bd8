/*
 * Tests the study figure: a rate panel of curves over noise levels with tinted interval bands, an
 * optional start-error panel below it, axis ticks, a title, a legend and counts of runs.
 * StudyPlotLayout works out all the geometry from an area, a font, the data and a paint device
 * whose resolution sets the font metrics. PaintStudyPlot draws the same figure with a QPainter.
 * Most tests build a layout and a painted image from the same data, font and resolution, then
 * check the pixels at the layout's coordinates. StudyPlotOf, tested near the end, turns a study
 * document into plot data.
 */
#include "pictures/study_plot.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "pictures/study_plot_of.h"
#include "support/area_painting.h"

namespace tesselo {
namespace {

using test_support::ImageAt;

// A figure of a usual size.
constexpr QSize kStudyPlotDefaultSize{800, 600};

// A 10000 by 10000 area, the largest of the sizes the texts test tries.
const QSize kLarge(10000, 10000);

// Layout and painting use this same font, so the texts they measure agree.
QFont PlotFont() { return QFont("DejaVu Sans", 9); }

// The 1 by 1 image serves only as the device whose resolution the layout measures text on; nothing
// is painted on it.
StudyPlotLayout LayoutOf(const StudyPlotData& data, QSize size, double dpi = 96) {
  const QImage device = ImageAt(QSize(1, 1), dpi);
  return StudyPlotLayout(QRect(QPoint(0, 0), size), PlotFont(), data, &device);
}

// The magenta fill is neither white nor grey, so any pixel of the area the plot leaves unpainted
// fails the colour and Neutral checks.
QImage Paint(const StudyPlotData& data, QSize size, double dpi = 96) {
  QImage image = ImageAt(size, dpi);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  painter.setFont(PlotFont());
  PaintStudyPlot(painter, QRect(QPoint(0, 0), size), data);
  return image;
}

// The pixel that holds a point of the picture.
QColor PixelAt(const QImage& image, QPointF point) {
  // Pixel (i, j) covers [i, i + 1) by [j, j + 1), so flooring maps a point to the pixel that holds
  // it. A plain cast truncates toward zero, which differs from flooring below 0.
  return image.pixelColor(static_cast<int>(std::floor(point.x())),
                          static_cast<int>(std::floor(point.y())));
}

// Whether the pixel of the point or one of its eight neighbours is nearer the colour than
// white: a thin antialiased line may cover no pixel whole.
bool ColourAround(const QImage& image, QPointF point, const QColor& colour) {
  // Sum of the absolute differences of the red, green and blue channels.
  const auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
  };
  // Checks the 3 by 3 block of pixels centred on the point.
  for (const double dx : {-1, 0, 1})
    for (const double dy : {-1, 0, 1}) {
      const QColor pixel = PixelAt(image, point + QPointF(dx, dy));
      // A pixel counts when it is nearer the colour than white, so partly covered antialiased
      // pixels qualify.
      if (distance(pixel, colour) < distance(pixel, Qt::white)) return true;
    }
  return false;
}

// What the band's translucent colour makes of white.
QColor OverWhite(const QColor& tint) {
  // Source-over blending onto white. Each channel is c * a + 255 * (1 - a): with a = 0.25, a
  // channel of 0 gives 191.
  const double a = tint.alphaF();
  auto mix = [a](int channel) { return qRound(channel * a + 255 * (1 - a)); };
  return QColor(mix(tint.red()), mix(tint.green()), mix(tint.blue()));
}

// A tolerance of one per channel absorbs rounding in the blending.
bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
         std::abs(a.blue() - b.blue()) <= 1;
}

// True for white, black and any grey. Curve colours, tints and the magenta background all fail it.
bool Neutral(const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); }

// Leaves the point's remaining three optional fields empty.
StudyPoint Point(double level, double rate, double low, double high,
                 std::optional<double> error = std::nullopt) {
  return {level, rate, low, high, error, std::nullopt, std::nullopt, std::nullopt};
}

// A curve over the levels whose rate falls from 0.9 to 0.1, within +-0.05, and whose mean
// start error grows by 0.5 a level.
StudyCurve FallingCurve(const QString& label, const std::vector<double>& levels) {
  // The curve carries no style index of its own, so it takes the style of its position.
  StudyCurve curve{label, {}, std::nullopt};
  const double n = static_cast<double>(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Spreads the rate evenly from 0.9 at the first level to 0.1 at the last. The max with 1 keeps
    // a single level from dividing by zero, and that level gets 0.9. With five levels, i = 2 gives
    // 0.9 - 0.8 * 2 / 4 = 0.5.
    const double rate = 0.9 - 0.8 * static_cast<double>(i) / std::max(1.0, n - 1);
    curve.points.push_back(Point(levels[i], rate, rate - 0.05, rate + 0.05, 0.5 * i));
  }
  return curve;
}

// count values from first in equal steps: Levels(0, 20, 11) gives 0, 20, ..., 200.
std::vector<double> Levels(double first, double step, int count) {
  std::vector<double> levels;
  for (int i = 0; i < count; ++i) levels.push_back(first + step * i);
  return levels;
}

// Long enough to force the title to shrink or lose its end at the smaller sizes tried below.
const QString kTitle =
    "N = 200, words 5,18,21; 3,11,16; 3,16, pattern 2, 200 trials per level, seed 2026";

// Any value of curves other than 2 leaves the single known-count curve.
StudyPlotData Study(const std::vector<double>& levels, int curves, bool errorPanel) {
  StudyPlotData data{kTitle, {FallingCurve("known count", levels)}, errorPanel};
  if (curves == 2) data.curves.push_back(FallingCurve("unknown count", levels));
  return data;
}

// Every text and legend sample inside the area, clear of one another and of the frames.
void ExpectApartAndInside(const StudyPlotLayout& layout, QSize size, const std::string& what) {
  // The whole figure area, which every text rectangle and legend sample must lie inside.
  const QRectF area(QPointF(0, 0), QSizeF(size));
  std::vector<QRectF> boxes;
  for (const PlacedText& text : layout.Texts()) {
    EXPECT_TRUE(area.contains(text.rect))
        << what << ": \"" << text.text.toStdString() << "\" leaves the area";
    EXPECT_FALSE(text.text.isEmpty()) << what;
    boxes.push_back(text.rect);
  }
  for (const QRectF& sample : layout.LegendSamples()) {
    EXPECT_TRUE(area.contains(sample)) << what << ": a legend sample leaves the area";
    boxes.push_back(sample);
  }
  // Only the first texts entries are texts and legend samples; the frames are appended after them.
  // Each text or sample is checked against every later box, frames included, while the frames are
  // never checked against each other.
  const std::size_t texts = boxes.size();
  boxes.push_back(layout.RateFrame());
  if (layout.ErrorFrame()) boxes.push_back(*layout.ErrorFrame());
  // Pairs are taken with j > i, so each pair is checked once.
  for (std::size_t i = 0; i < texts; ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].intersects(boxes[j]))
          << what << ": box " << i << " meets box " << j
          << (i < layout.Texts().size() ? " \"" + layout.Texts()[i].text.toStdString() + "\""
                                        : std::string());
}

// --- Where the curves go ---------------------------------------------------------------

TEST(StudyPlot, MarkersSitWhereTheirRatesAndNoiseLevelsPutThem) {
  // Two curves with four levels each, so the noise axis spans 0 to 200, as the assertions below
  // require.
  StudyPlotData data{kTitle, {}, false};
  data.curves.push_back({"known count",
                         {Point(0, 0.95, 0.9, 1), Point(50, 0.7, 0.64, 0.77),
                          Point(100, 0.4, 0.33, 0.46), Point(200, 0.15, 0.11, 0.2)},
                         std::nullopt});
  data.curves.push_back({"unknown count",
                         {Point(0, 0.85, 0.8, 0.9), Point(50, 0.55, 0.48, 0.61),
                          Point(100, 0.25, 0.2, 0.31), Point(200, 0.05, 0.03, 0.09)},
                         std::nullopt});
  const StudyPlotLayout layout = LayoutOf(data, kStudyPlotDefaultSize);
  // The expected positions divide by 200, so they hold only for this span.
  ASSERT_EQ(layout.NoiseMin(), 0);
  ASSERT_EQ(layout.NoiseMax(), 200);
  const QImage image = Paint(data, kStudyPlotDefaultSize);
  const QRectF frame = layout.RateFrame();
  // The lowest and highest levels lie inside the frame, their markers and error bars whole.
  const double inset = layout.DataInset();
  // The inset has to leave room for a marker's radius, with some margin, plus a line's width at
  // the frame's side, so the end markers and bars stay whole.
  EXPECT_GE(inset, 1.3 * layout.MarkerRadius() + layout.LineWidth());
  for (std::size_t c = 0; c < data.curves.size(); ++c) {
    for (const StudyPoint& point : data.curves[c].points) {
      // Noise runs across the frame's width less both insets, and rate runs up its full height
      // with no inset, from 0 at the bottom to 1 at the top. For level 50: left + inset + 0.25 *
      // (width - 2 * inset).
      const QPointF expected(
          frame.left() + inset + point.noiseLevel / 200 * (frame.width() - 2 * inset),
          frame.bottom() - point.rate * frame.height());
      // Exact equality, so RatePoint must do this same arithmetic.
      EXPECT_EQ(layout.RatePoint(point.noiseLevel, point.rate), expected);
      // A filled marker's centre, a hollow one's outline.
      const StudyCurveStyle style = data.StyleOf(c);
      // A point this far above the centre lies on the hollow marker's outline, half a line width
      // in from the radius. The outline is thin, so ColourAround checks the neighbouring pixels as
      // well.
      const double edge = 0.886 * (layout.MarkerRadius() - layout.LineWidth() / 2);
      if (style.filled)
        EXPECT_EQ(PixelAt(image, expected), style.colour)
            << data.curves[c].label.toStdString() << " at " << point.noiseLevel;
      else
        EXPECT_TRUE(ColourAround(image, expected - QPointF(0, edge), style.colour))
            << data.curves[c].label.toStdString() << " at " << point.noiseLevel;
    }
  }
}

// The painter measures its font on the image: at 192 dpi the texts take twice the pixels and
// the frames are smaller than at 96 dpi.
TEST(StudyPlot, TheLayoutFollowsTheResolutionOfTheImage) {
  const StudyPlotData data = Study({0, 50, 100, 150, 200}, 1, true);
  const StudyPlotLayout at96 = LayoutOf(data, kStudyPlotDefaultSize, 96);
  const StudyPlotLayout at192 = LayoutOf(data, kStudyPlotDefaultSize, 192);
  // Texts().back() is the noise axis title, as the order in the labels test shows. Its height
  // doubles with the resolution, within a pixel.
  EXPECT_NEAR(at192.Texts().back().rect.height(), 2 * at96.Texts().back().rect.height(), 1);
  // The larger text leaves more than 20 pixels less height for the rate frame.
  EXPECT_LT(at192.RateFrame().height(), at96.RateFrame().height() - 20);
  const QImage image = Paint(data, kStudyPlotDefaultSize, 192);
  for (const StudyPoint& point : data.curves[0].points) {
    // At 192 dpi each marker's centre pixel still holds the curve's exact colour, in the rate
    // panel and in the error panel.
    EXPECT_EQ(PixelAt(image, at192.RatePoint(point.noiseLevel, point.rate)), data.StyleOf(0).colour)
        << point.noiseLevel;
    EXPECT_EQ(PixelAt(image, at192.ErrorPoint(point.noiseLevel, *point.meanStartError)),
              data.StyleOf(0).colour)
        << point.noiseLevel;
  }
  ExpectApartAndInside(at192, kStudyPlotDefaultSize, "192 dpi");
}

TEST(StudyPlot, CurvesTakeTheStylesOfTheirPositionsUnlessTheyCarryTheirOwn) {
  // The third curve's style index is 1, so it takes the unknown count's style though it sits at
  // position 2.
  const StudyPlotData data{kTitle,
                           {{"known count", {Point(60, 0.5, 0.4, 0.6)}, std::nullopt},
                            {"unknown count", {Point(60, 0.5, 0.4, 0.6)}, std::nullopt},
                            {"unknown count alone", {Point(60, 0.5, 0.4, 0.6)}, 1}},
                           false};
  // Position 0 is blue with circles; position 1, next, is vermilion with squares.
  EXPECT_EQ(data.StyleOf(0).colour, QColor(0x00, 0x72, 0xB2));
  EXPECT_EQ(data.StyleOf(0).marker, StudyMarker::kCircle);
  EXPECT_EQ(data.StyleOf(1).colour, QColor(0xD5, 0x5E, 0x00));
  EXPECT_EQ(data.StyleOf(1).marker, StudyMarker::kSquare);
  EXPECT_EQ(data.StyleOf(2).colour, data.StyleOf(1).colour);
  // CurveStyle(2) comes back to position 0's colour.
  EXPECT_EQ(CurveStyle(2).colour, CurveStyle(0).colour);
}

// The band over a flat stretch: a horizontal line through the markers, the interval 0.3..0.7
// tinted around it, white and grid outside.
TEST(StudyPlot, TheIntervalIsATintedBandAroundTheMarkers) {
  // The band test uses three equal points, so the band is flat from 0.3 to 0.7 across all three
  // levels.
  const StudyPlotData data{
      kTitle,
      {{"known count",
        {Point(0, 0.5, 0.3, 0.7), Point(100, 0.5, 0.3, 0.7), Point(200, 0.5, 0.3, 0.7)},
        std::nullopt}},
      false};
  const StudyPlotLayout layout = LayoutOf(data, kStudyPlotDefaultSize);
  const QImage image = Paint(data, kStudyPlotDefaultSize);
  // The opaque colour the translucent band colour gives over white, since the band lies over white
  // here.
  const QColor tint = OverWhite(data.StyleOf(0).band);
  // Just clear of the marker: its radius plus three pixels.
  const double clear = layout.MarkerRadius() + 3;
  for (const double level : {0.0, 100.0, 200.0}) {
    const QPointF marker = layout.RatePoint(level, 0.5);
    EXPECT_EQ(PixelAt(image, marker), data.StyleOf(0).colour) << level;
    // Level 100 is the middle marker, away from both ends of the band.
    if (level == 100) {
      EXPECT_TRUE(Near(PixelAt(image, marker - QPointF(0, clear)), tint)) << "above the marker";
      EXPECT_TRUE(Near(PixelAt(image, marker + QPointF(0, clear)), tint)) << "below the marker";
      EXPECT_TRUE(Near(PixelAt(image, layout.RatePoint(level, 0.68)), tint)) << "inside";
      EXPECT_TRUE(Near(PixelAt(image, layout.RatePoint(level, 0.32)), tint)) << "inside";
    }
    // Rates 0.25 and 0.75 lie just outside the interval, 0.1 and 0.9 farther out; all of them must
    // stay white or grey.
    for (const double outside : {0.75, 0.9, 0.25, 0.1})
      EXPECT_TRUE(Neutral(PixelAt(image, layout.RatePoint(level + 1, outside))))
          << level << " at rate " << outside;
  }
}

TEST(StudyPlot, ASingleLevelsIntervalIsABarAroundItsMarker) {
  // With one level there is nothing to join, so the interval is drawn as a bar at that level.
  const StudyPlotData data{
      kTitle, {{"known count", {Point(60, 0.5, 0.3, 0.7)}, std::nullopt}}, false};
  const StudyPlotLayout layout = LayoutOf(data, kStudyPlotDefaultSize);
  const QImage image = Paint(data, kStudyPlotDefaultSize);
  const QColor tint = OverWhite(data.StyleOf(0).band);
  const QPointF marker = layout.RatePoint(60, 0.5);
  EXPECT_EQ(PixelAt(image, marker), data.StyleOf(0).colour);
  // Rates 0.35 and 0.65 lie inside 0.3..0.7, and 0.25 and 0.75 lie outside it.
  EXPECT_TRUE(Near(PixelAt(image, layout.RatePoint(60, 0.65)), tint));
  EXPECT_TRUE(Near(PixelAt(image, layout.RatePoint(60, 0.35)), tint));
  EXPECT_TRUE(Neutral(PixelAt(image, layout.RatePoint(60, 0.75))));
  EXPECT_TRUE(Neutral(PixelAt(image, layout.RatePoint(60, 0.25))));
  // Beside the bar.
  EXPECT_TRUE(Neutral(PixelAt(image, layout.RatePoint(65, 0.65))));
  // Five levels to each side of 60 must be clear, so the bar is narrower than that.
  EXPECT_TRUE(Neutral(PixelAt(image, layout.RatePoint(55, 0.35))));
}

// --- Axes ------------------------------------------------------------------------------

TEST(StudyPlotLayout, NoiseAxisCoversTheLevelsWithRoundTicksTheWidthAllows) {
  // Each case gives the levels, the area and the expected noise ticks. The first and last ticks
  // are also the axis ends.
  const struct {
    const char* name;
    std::vector<double> levels;
    QSize size;
    std::vector<double> ticks;
  } cases[] = {
      {"0..200 by 20",
       Levels(0, 20, 11),
       kStudyPlotDefaultSize,
       {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
      {"0..200 by 20, smallest", Levels(0, 20, 11), kStudyPlotMinimumSize, {0, 50, 100, 150, 200}},
      {"single level 0", {0}, kStudyPlotDefaultSize, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"single level 0, smallest", {0}, kStudyPlotMinimumSize, {0, 2, 4, 6, 8, 10}},
      {"single level 60", {60}, kStudyPlotDefaultSize, {40, 45, 50, 55, 60, 65, 70, 75, 80}},
      {"single level 60, smallest",
       {60},
       kStudyPlotMinimumSize,
       {40, 45, 50, 55, 60, 65, 70, 75, 80}},
      {"single level 200",
       {200},
       kStudyPlotDefaultSize,
       {150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250}},
      {"100 levels 0..99",
       Levels(0, 1, 100),
       kStudyPlotDefaultSize,
       {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      {"100 levels 0..99, smallest",
       Levels(0, 1, 100),
       kStudyPlotMinimumSize,
       {0, 20, 40, 60, 80, 100}},
      {"1..3", {1, 2, 3}, kStudyPlotDefaultSize, {1, 2, 3}},
      {"13..47", {13, 30, 47}, kStudyPlotDefaultSize, {10, 15, 20, 25, 30, 35, 40, 45, 50}},
      // Levels in the letters' own units, volts say: steps below 1, margins to scale.
      {"0.05..0.4 volts",
       {0.05, 0.2, 0.4},
       kStudyPlotDefaultSize,
       {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4}},
      {"0.05..0.4 volts, smallest",
       {0.05, 0.2, 0.4},
       kStudyPlotMinimumSize,
       {0, 0.1, 0.2, 0.3, 0.4}},
      {"single level 0.06",
       {0.06},
       kStudyPlotDefaultSize,
       {0.04, 0.045, 0.05, 0.055, 0.06, 0.065, 0.07, 0.075, 0.08}},
  };
  // The start-error panel must not change the noise axis, so each case runs with and without it.
  for (const auto& c : cases) {
    for (const bool errorPanel : {false, true}) {
      const StudyPlotLayout layout = LayoutOf(Study(c.levels, 2, errorPanel), c.size);
      EXPECT_EQ(layout.NoiseTicks(), c.ticks) << c.name << (errorPanel ? " with errors" : "");
      // The axis ends are the outer ticks. For 13..47 that is 10..50, and a single level 0 gets
      // 0..10.
      EXPECT_EQ(layout.NoiseMin(), c.ticks.front()) << c.name;
      EXPECT_EQ(layout.NoiseMax(), c.ticks.back()) << c.name;
    }
  }
}

// Rate ticks go in fifths, but only in halves at the minimum size.
TEST(StudyPlotLayout, RateAxisRunsFrom0To1InFifthsWhereThereIsRoom) {
  const std::vector<double> fifths{0, 0.2, 0.4, 0.6, 0.8, 1};
  const struct {
    QSize size;
    bool errorPanel;
    std::vector<double> ticks;
  } cases[] = {
      {kStudyPlotDefaultSize, false, fifths},     {kStudyPlotDefaultSize, true, fifths},
      {QSize(240, 300), false, fifths},           {kStudyPlotMinimumSize, false, {0, 0.5, 1}},
      {kStudyPlotMinimumSize, true, {0, 0.5, 1}},
  };
  // Eleven levels from 0 to 200 for every case; only the area and the error panel change.
  for (const auto& c : cases) {
    const StudyPlotLayout layout = LayoutOf(Study(Levels(0, 20, 11), 2, c.errorPanel), c.size);
    EXPECT_EQ(layout.RateTicks(), c.ticks) << c.size.width() << (c.errorPanel ? " errors" : "");
    const QRectF frame = layout.RateFrame();
    const QPointF inset(layout.DataInset(), 0);
    // Rate 0 sits on the frame's bottom edge and rate 1 on its top edge, while the noise ends are
    // inset horizontally on both sides.
    EXPECT_EQ(layout.RatePoint(0, 0), frame.bottomLeft() + inset);
    EXPECT_EQ(layout.RatePoint(layout.NoiseMax(), 1), frame.topRight() - inset);
  }
}

// --- Texts -----------------------------------------------------------------------------

TEST(StudyPlotLayout, TextsKeepApartAndInsideTheAreaAtEverySizeAndDensity) {
  // 3 level counts, 4 sizes, 2 panel settings and 2 curve counts give 48 layouts, from crowded and
  // small to sparse and huge.
  for (const int count : {1, 8, 100})
    for (const QSize size : {kStudyPlotMinimumSize, QSize(300, 500), kStudyPlotDefaultSize, kLarge})
      for (const bool errorPanel : {false, true})
        for (const int curves : {1, 2}) {
          // Names the case in every failure message.
          const std::string what = std::to_string(count) + " levels, " +
                                   std::to_string(size.width()) + " x " +
                                   std::to_string(size.height()) + (errorPanel ? ", errors" : "") +
                                   ", " + std::to_string(curves) + " curves";
          ExpectApartAndInside(LayoutOf(Study(Levels(0, 2, count), curves, errorPanel), size), size,
                               what);
        }
}

TEST(StudyPlotLayout, EveryTickHasItsLabelAndThePanelsTheirTitles) {
  // With eleven levels the falling curve's mean start errors reach 0.5 * 10 = 5, so the error axis
  // is labelled 0 to 5.
  const StudyPlotLayout layout = LayoutOf(Study(Levels(0, 20, 11), 2, true), kStudyPlotDefaultSize);
  std::vector<QString> texts;
  for (const PlacedText& text : layout.Texts()) texts.push_back(text.text);
  // Texts come in a fixed order: the title and legend labels; the rate title and its ticks; the
  // error title and its ticks; and last the noise ticks and title. Rate ticks show one decimal and
  // integer ticks none.
  const std::vector<QString> expected{kTitle,
                                      "known count",
                                      "unknown count",
                                      "recognition rate (bands: 95 % Wilson intervals)",
                                      "0.0",
                                      "0.2",
                                      "0.4",
                                      "0.6",
                                      "0.8",
                                      "1.0",
                                      "mean start error (samples)",
                                      "0",
                                      "1",
                                      "2",
                                      "3",
                                      "4",
                                      "5",
                                      "0",
                                      "20",
                                      "40",
                                      "60",
                                      "80",
                                      "100",
                                      "120",
                                      "140",
                                      "160",
                                      "180",
                                      "200",
                                      "noise level (standard deviation, sample units)"};
  EXPECT_EQ(texts, expected);
}

TEST(StudyPlotLayout, ATooWideTitleShrinksThenLosesItsEnd) {
  // The full 9 point font, the size shrunk titles are compared with.
  const QFont font = PlotFont();
  const struct {
    QSize size;
    bool shrunk, elided;
  } cases[] = {
      {kStudyPlotDefaultSize, false, false},
      {QSize(400, 300), true, false},
      {kStudyPlotMinimumSize, true, true},
  };
  for (const auto& c : cases) {
    // The title is kTitle whatever the level count; only the area width changes.
    const StudyPlotLayout layout = LayoutOf(Study({0, 50}, 2, false), c.size);
    const PlacedText& title = layout.Texts().front();
    // The title is the first text.
    ASSERT_EQ(title.role, PlacedText::Role::kTitle);
    EXPECT_EQ(title.font.pointSizeF() < font.pointSizeF(), c.shrunk) << c.size.width();
    // A title shrinks to 0.7 of the font at most; 1e-9 absorbs rounding in that product.
    EXPECT_GE(title.font.pointSizeF(), 0.7 * font.pointSizeF() - 1e-9) << c.size.width();
    // U+2026 is the horizontal ellipsis that ends a shortened title.
    EXPECT_EQ(title.text.endsWith(QChar(0x2026)), c.elided) << c.size.width();
    EXPECT_EQ(title.text == kTitle, !c.elided);
    // Even shrunk or elided, the title ends within the area's width.
    EXPECT_LE(title.rect.right(), c.size.width());
  }
}

TEST(StudyPlotLayout, TheLegendShrinksBeforeItsLabelsLoseTheirEnds) {
  const QFont font = PlotFont();
  // At the minimum size the short labels fit once shrunk; the longer labels below do not even at
  // the smallest size.
  const StudyPlotLayout fitting = LayoutOf(Study({0, 50}, 2, false), kStudyPlotMinimumSize);
  StudyPlotData wide = Study({0, 50}, 2, false);
  wide.curves[0].label = "known number of fragments";
  wide.curves[1].label = "unknown number of fragments";
  const StudyPlotLayout eliding = LayoutOf(wide, kStudyPlotMinimumSize);
  std::vector<QString> fittingLabels, elidedLabels;
  for (const PlacedText& text : fitting.Texts()) {
    if (text.role != PlacedText::Role::kLegend) continue;
    fittingLabels.push_back(text.text);
    EXPECT_LT(text.font.pointSizeF(), font.pointSizeF());
  }
  for (const PlacedText& text : eliding.Texts()) {
    if (text.role != PlacedText::Role::kLegend) continue;
    elidedLabels.push_back(text.text);
    // The long labels reach exactly the 0.7 floor before being elided.
    EXPECT_DOUBLE_EQ(text.font.pointSizeF(), 0.7 * font.pointSizeF());
  }
  EXPECT_EQ(fittingLabels, (std::vector<QString>{"known count", "unknown count"}));
  ASSERT_EQ(elidedLabels.size(), 2u);
  for (const QString& label : elidedLabels) EXPECT_TRUE(label.endsWith(QChar(0x2026)));
  ExpectApartAndInside(eliding, kStudyPlotMinimumSize, "long legend labels");
}

// --- The start-error panel -------------------------------------------------------------

TEST(StudyPlotLayout, StartErrorAxisRunsFrom0ToARoundValueAtOrAboveTheLargestError) {
  // Each case sets the mean start errors of one curve's four levels and gives the expected axis
  // top and ticks.
  const std::optional<double> none;
  const struct {
    std::vector<std::optional<double>> errors;
    QSize size;
    std::vector<double> ticks;
    double errorMax;
  } cases[] = {
      {{0.0, 0.67, 3.09, 5.15}, kStudyPlotDefaultSize, {0, 2, 4, 6}, 6},
      {{0.0, 0.67, 3.09, 5.15}, kStudyPlotMinimumSize, {0, 5}, 6},  // the top unlabelled
      {{0.0, 0.5, 3.0, 4.0}, kStudyPlotDefaultSize, {0, 1, 2, 3, 4}, 4},
      {{0.0, 0.0, 0.0, 0.0}, kStudyPlotDefaultSize, {0, 0.2, 0.4, 0.6, 0.8, 1}, 1},
      {{none, none, none, none}, kStudyPlotDefaultSize, {0, 0.2, 0.4, 0.6, 0.8, 1}, 1},
      {{none, none, none, none}, kStudyPlotMinimumSize, {0, 1}, 1},
      {{0.02, 0.3, none, 0.6}, kStudyPlotDefaultSize, {0, 0.2, 0.4, 0.6, 0.8, 1}, 1},
      {{12.0, 30.0, 44.5, none}, kStudyPlotDefaultSize, {0, 10, 20, 30, 40, 50}, 50},
  };
  for (const auto& c : cases) {
    StudyPlotData data = Study({0, 50, 100, 200}, 1, true);
    // Assigning nullopt leaves that point without an error.
    for (std::size_t i = 0; i < c.errors.size(); ++i)
      data.curves[0].points[i].meanStartError = c.errors[i];
    const StudyPlotLayout layout = LayoutOf(data, c.size);
    // The top of the axis can lie above its last labelled tick: 5.15 at the minimum size is
    // labelled 0 and 5 but runs to 6. With no errors, or all zero, it runs to 1.
    EXPECT_EQ(layout.ErrorMax(), c.errorMax) << c.errorMax << " at " << c.size.width();
    EXPECT_EQ(layout.ErrorTicks(), c.ticks) << c.errorMax << " at " << c.size.width();
  }
}

TEST(StudyPlot, StartErrorsSitInTheirPanelAndAMissingOneBreaksTheLine) {
  // The level-100 point has no mean start error, which splits the error line in two.
  StudyPlotData data{kTitle,
                     {{"known count",
                       {Point(0, 1, 0.98, 1, 0.0), Point(50, 0.7, 0.6, 0.8, 1.5),
                        Point(100, 0.4, 0.3, 0.5, std::nullopt), Point(150, 0.3, 0.2, 0.4, 4.5),
                        Point(200, 0.2, 0.1, 0.3, 5.5)},
                       std::nullopt}},
                     true};
  const StudyPlotLayout layout = LayoutOf(data, kStudyPlotDefaultSize);
  // The error panel is present because the data asks for it, so ErrorFrame holds a value.
  ASSERT_TRUE(layout.ErrorFrame());
  const QRectF frame = *layout.ErrorFrame();
  EXPECT_EQ(layout.ErrorMax(), 6);
  EXPECT_EQ(layout.ErrorTicks(), (std::vector<double>{0, 2, 4, 6}));
  // The panel shares the rate frame's left and right edges and lies wholly below it.
  EXPECT_EQ(frame.left(), layout.RateFrame().left());
  EXPECT_EQ(frame.right(), layout.RateFrame().right());
  EXPECT_GT(frame.top(), layout.RateFrame().bottom());
  const double inset = layout.DataInset();
  // Level 50 of 0..200 is a quarter of the way across the inset width, and 1.5 of 6 is a quarter
  // of the way up.
  EXPECT_EQ(layout.ErrorPoint(50, 1.5),
            QPointF(frame.left() + inset + 0.25 * (frame.width() - 2 * inset),
                    frame.bottom() - 1.5 / 6 * frame.height()));
  EXPECT_EQ(layout.ErrorPoint(200, 5.5),
            QPointF(frame.right() - inset, frame.bottom() - 5.5 / 6 * frame.height()));

  const QImage image = Paint(data, kStudyPlotDefaultSize);
  const QColor colour = data.StyleOf(0).colour;
  // Points without a mean start error have no marker to check.
  for (const StudyPoint& point : data.curves[0].points) {
    if (point.meanStartError) {
      EXPECT_EQ(PixelAt(image, layout.ErrorPoint(point.noiseLevel, *point.meanStartError)), colour)
          << point.noiseLevel;
    }
  }
  // The line joins 0 to 50 and 150 to 200; nothing of the curve's colour near level 100.
  EXPECT_FALSE(Neutral(PixelAt(image, layout.ErrorPoint(25, 0.75))));
  EXPECT_FALSE(Neutral(PixelAt(image, layout.ErrorPoint(175, 5.0))));
  // Any tinted pixel within 30 pixels of level 100, over the panel's full height, would mean a
  // marker or a line segment drawn there.
  const int x100 = static_cast<int>(layout.ErrorPoint(100, 0).x());
  int tinted = 0;
  for (int x = x100 - 30; x <= x100 + 30; ++x)
    for (int y = static_cast<int>(frame.top()); y <= static_cast<int>(frame.bottom()); ++y)
      tinted += !Neutral(image.pixelColor(x, y));
  EXPECT_EQ(tinted, 0);
}

// Where the two curves coincide, the unknown count's hollow square leaves the known count's
// filled circle under it in sight; alone, the square's inside is the band's tint.
TEST(StudyPlot, HollowSquaresLeaveCoincidingCirclesInSight) {
  const StudyPoint point = Point(60, 0.5, 0.3, 0.7);
  // Both curves share one point, so the unknown count's square is drawn over the known count's
  // circle.
  const StudyPlotData both{
      kTitle,
      {{"known count", {point}, std::nullopt}, {"unknown count", {point}, std::nullopt}},
      false};
  // The lone curve carries style index 1, so it is drawn as the square without any circle.
  const StudyPlotData alone{kTitle, {{"unknown count", {point}, 1}}, false};
  const StudyPlotLayout layout = LayoutOf(both, kStudyPlotDefaultSize);
  const QPointF centre = layout.RatePoint(60, 0.5);
  const QColor square = CurveStyle(1).colour;
  const QImage image = Paint(both, kStudyPlotDefaultSize);
  // The square is hollow, so the circle's colour shows at the shared centre.
  EXPECT_EQ(PixelAt(image, centre), CurveStyle(0).colour);
  const QImage lone = Paint(alone, kStudyPlotDefaultSize);
  // With no circle under it, the square's centre shows the band's tint, neither the outline colour
  // nor white or grey.
  EXPECT_NE(PixelAt(lone, centre), square);
  EXPECT_FALSE(Neutral(PixelAt(lone, centre)));
  // The outline, one line wide, inside the marker's half side.
  const double edge = 0.886 * (layout.MarkerRadius() - layout.LineWidth() / 2);
  EXPECT_TRUE(ColourAround(lone, centre + QPointF(edge, 0), square));
  EXPECT_TRUE(ColourAround(lone, centre - QPointF(0, edge), square));
}

// Each start error's interval is a bar in the curve's colour from its low to its high end; the
// two curves' points stand apart, either side of their level.
TEST(StudyPlot, StartErrorsCarryTheirIntervalsAsBars) {
  StudyPoint known = Point(100, 0.5, 0.4, 0.6, 2.0);
  // The known count's interval runs from 1 to 3.5 and the unknown count's from 0.5 to 7, both at
  // level 100.
  known.startErrorLow = 1.0;
  known.startErrorHigh = 3.5;
  StudyPoint unknown = known;
  unknown.startErrorLow = 0.5;
  unknown.startErrorHigh = 7.0;
  const StudyPlotData data{kTitle,
                           {{"known count", {Point(0, 1, 0.9, 1, 0.0), known}, std::nullopt},
                            {"unknown count", {Point(0, 1, 0.9, 1, 0.0), unknown}, std::nullopt}},
                           true};
  const StudyPlotLayout layout = LayoutOf(data, kStudyPlotDefaultSize);
  // The interval ends count toward the top of the axis: the highest end, 7, takes it to 8.
  EXPECT_EQ(layout.ErrorMax(), 8) << "the axis reaches the highest end";
  const QImage image = Paint(data, kStudyPlotDefaultSize);
  // The two curves' points at a shared level are drawn this far left and right of it.
  const double shift = 0.6 * layout.MarkerRadius();
  const QPointF left(-shift, 0), right(shift, 0);
  // A thin bar is antialiased: blue on the left (the known count), vermilion on the right.
  for (const double error : {1.2, 3.3}) {
    const QColor bar = PixelAt(image, layout.ErrorPoint(100, error) + left);
    EXPECT_GT(bar.blue(), bar.red() + 50) << error;
  }
  // Both values lie inside the unknown count's interval, 0.5..7.
  for (const double error : {0.6, 6.8}) {
    const QColor bar = PixelAt(image, layout.ErrorPoint(100, error) + right);
    EXPECT_GT(bar.red(), bar.blue() + 50) << error;
  }
  // Values just past each bar's high end, 3.8 and 7.3, are left untinted.
  EXPECT_TRUE(Neutral(PixelAt(image, layout.ErrorPoint(100, 3.8) + left)));
  EXPECT_TRUE(Neutral(PixelAt(image, layout.ErrorPoint(100, 7.3) + right)));
}

// --- A study's figure for print ---------------------------------------------------------

// The README's paired study, 48,000 trials per level, as its document holds it.
formats::StudyDocument PairedStudy() {
  // Four noise levels, two count modes and 48,000 trials per level.
  formats::StudyDocument study;
  formats::StudyDefinition& d = study.definition;
  d.seed = 2026;
  d.parameters.N = 200;
  d.countModes = {CountMode::kKnown, CountMode::kUnknown};
  d.noiseLevels = {0, 50, 100, 200};
  d.trials = 48000;
  d.words = {{5, 18, 21}, {3, 11, 16}, {3, 16}};
  d.pattern = 2;
  const double rates[] = {1, 1, 0.71, 0.7, 0.39, 0.41, 0.17, 0.2};
  // Row r holds level r / 2 and mode r % 2, so each level has a known row followed by an unknown
  // row.
  for (std::size_t r = 0; r < 8; ++r) {
    formats::StudyFigures f;
    f.noiseLevel = d.noiseLevels[r / 2];
    f.count = d.countModes[r % 2];
    f.trials = 48000;
    f.rate = rates[r];
    // The intervals are clamped to [0, 1], so a rate of 1 gets the interval 0.996..1.
    f.rateLow = std::max(0.0, rates[r] - 0.004);
    f.rateHigh = std::min(1.0, rates[r] + 0.004);
    // The mean start error is 1.4 times the level's index: 0, 1.4, 2.8 and 4.2.
    f.meanStartError = 1.4 * static_cast<double>(r / 2);
    f.startErrorLow = *f.meanStartError * 0.9;
    f.startErrorHigh = *f.meanStartError * 1.1 + 0.05;
    // The runs are the rate's share of 48,000, truncated: 0.71 gives 34080.
    f.startErrorRuns = static_cast<Int64>(48000 * rates[r]);
    study.rows.push_back(f);
  }
  return study;
}

// With many levels the counts of runs keep apart: every second level's, or every third's, ...
TEST(StudyPlotLayout, RunCountsThinOutWhereTheyWouldCrowd) {
  // Four to one hundred levels, five apart, every one carrying a six-digit run count.
  for (const int count : {4, 11, 41, 100}) {
    StudyPlotData data = Study(Levels(0, 5, count), 2, true);
    for (StudyCurve& curve : data.curves)
      for (StudyPoint& point : curve.points) point.startErrorRuns = 123456;
    for (const QSize size : {kStudyPlotMinimumSize, kStudyPlotDefaultSize}) {
      const std::string what = std::to_string(count) + " levels at " + std::to_string(size.width());
      const StudyPlotLayout layout = LayoutOf(data, size);
      ExpectApartAndInside(layout, size, what);
      int counts = 0;
      for (const PlacedText& text : layout.Texts())
        counts += text.role == PlacedText::Role::kRunCount;
      // At least one count stays for each curve.
      EXPECT_GE(counts, 2) << what;
      // The count is even, so both curves keep the same number of counts.
      EXPECT_EQ(counts % 2, 0) << what;
      if (count == 4 && size == kStudyPlotDefaultSize) {
        // Four levels on a default-size figure leave room for all eight counts.
        EXPECT_EQ(counts, 8) << what;
      }
      if (count == 100) {
        // With one hundred levels, some counts must be dropped.
        EXPECT_LT(counts, 2 * count) << what;
      }
    }
  }
}

TEST(StudyPlotOf, TheTitleNamesThePatternsLettersThePairingAndTheEstimations) {
  // The first title line names the pattern with its letters, the number of words, N and the seed.
  // The second names the pairing, the trials per level and the estimations, 48,000 * 4 levels * 2
  // modes = 384,000.
  const StudyPlotData data = StudyPlotOf(PairedStudy(), std::nullopt);
  EXPECT_EQ(data.title.toStdString(),
            "pattern 2 (3,11,16) of 3 words, N = 200, seed 2026\n"
            "paired, 48,000 trials per level, 384,000 estimations");
  formats::StudyDocument unknownOnly = PairedStudy();
  unknownOnly.definition.countModes = {CountMode::kUnknown};
  // Drops the known rows to match the single count mode, which halves the estimations to 192,000.
  std::erase_if(unknownOnly.rows,
                [](const formats::StudyFigures& f) { return f.count == CountMode::kKnown; });
  EXPECT_TRUE(StudyPlotOf(unknownOnly, std::nullopt)
                  .title.endsWith("\ncount unknown, 48,000 trials per level, 192,000 estimations"));
  ASSERT_EQ(data.curves.size(), 2u);
  // curves[1] is the unknown count and points[3] is level 200, where the mean error is 4.2. A
  // tolerant comparison suits the arithmetic.
  EXPECT_DOUBLE_EQ(*data.curves[1].points[3].startErrorHigh, 4.2 * 1.1 + 0.05);
  EXPECT_EQ(data.noiseTitle.toStdString(), "noise level (standard deviation, sample units)");
}

TEST(StudyPlotOf, OwnLettersAreNamedAndTheirUnitsTitleTheNoiseAxis) {
  formats::StudyDocument own = PairedStudy();
  // A document that carries its own alphabet record.
  own.definition.alphabet = formats::AlphabetRecord{"beats.csv", 1000, {{1, 2}, {3, 4}, {5, 6}}};
  const StudyPlotData data = StudyPlotOf(own, std::nullopt);
  EXPECT_TRUE(data.title.startsWith("pattern 2 (3,11,16) of 3 words, own letters, N = 200,"))
      << data.title.toStdString();
  // The noise title then names the letters' units instead of sample units.
  EXPECT_EQ(data.noiseTitle.toStdString(), "noise level (standard deviation, the letters' units)");
  ExpectApartAndInside(LayoutOf(data, kStudyPlotDefaultSize), kStudyPlotDefaultSize, "own letters");
}

// Made for a journal's column (3.5 x 2.6 inches) and page (7 x 4.5) at 300 dpi, the figure
// keeps its text at 9 pt and at least 7 pt where it shrinks, whole and apart, and its markers
// and lines big enough to read.
TEST(StudyPlotLayout, AColumnWideFigureKeepsItsTextAtLeast7Points) {
  // At 300 dpi the column is 1050 by 780 pixels and the page 2100 by 1350.
  constexpr double kDpi = 300;
  const StudyPlotData data = StudyPlotOf(PairedStudy(), std::nullopt);
  for (const QSizeF inches : {QSizeF(3.5, 2.6), QSizeF(7, 4.5)}) {
    const QSize size = (inches * kDpi).toSize();
    const std::string what = std::to_string(inches.width()) + " inches";
    const StudyPlotLayout layout = LayoutOf(data, size, kDpi);
    ExpectApartAndInside(layout, size, what);
    for (const PlacedText& text : layout.Texts()) {
      // No text may shrink below 7 points or lose its end at either size.
      EXPECT_GE(text.font.pointSizeF(), 7.0) << what << ": " << text.text.toStdString();
      EXPECT_FALSE(text.text.endsWith(QChar(0x2026))) << what << ": " << text.text.toStdString();
    }
    // Each level's runs, in a row per curve: 48000 and 48000, 34080 and 33600, ...
    std::vector<QString> counts;
    for (const PlacedText& text : layout.Texts())
      if (text.role == PlacedText::Role::kRunCount)
        counts.push_back(QString::number(*text.curve) + ":" + text.text);
    // The counts come curve by curve, each in level order, and none is thinned away at these
    // sizes.
    EXPECT_EQ(counts, (std::vector<QString>{"0:48000", "0:34080", "0:18720", "0:8160", "1:48000",
                                            "1:33600", "1:19680", "1:9600"}))
        << what;
    // There are 72 points to an inch, so at 300 dpi a 1.5 point radius is 6.25 pixels.
    const double pointsPerPixel = 72 / kDpi;
    EXPECT_GE(layout.MarkerRadius() * pointsPerPixel, 1.5) << what;
    EXPECT_GE(layout.LineWidth() * pointsPerPixel, 0.75) << what;
  }
}

// --- The picture as a whole ------------------------------------------------------------

TEST(StudyPlot, PaintsOnlyItsAreaWhiteAndGivesThePainterBack) {
  // Passes a painting callback to the shared helper, which checks the area painting around it.
  const StudyPlotData data = Study(Levels(0, 20, 11), 2, true);
  test_support::ExpectPaintsOnlyItsAreaWhite(PlotFont(), [&](QPainter& painter, const QRect& area) {
    PaintStudyPlot(painter, area, data);
  });
}

}  // namespace
}  // namespace tesselo
