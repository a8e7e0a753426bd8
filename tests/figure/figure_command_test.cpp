/*
 * Drives the figure command end to end through InvokeFigure. It feeds JSON documents from the test
 * support on standard input and reads back the status, standard output, standard error and written
 * files. Documents are built once and cached, and Edited makes one-off broken copies of them. The
 * tests pin each refusal's message, which streams may be terminals, the image size and resolution
 * each option gives, when the study's second panel appears, where the SVG draws each series'
 * stripe, and what the PDF holds.
 */
#include "cli/figure/figure_command.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QXmlStreamReader>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "figure/figure_documents.h"
#include "figure/refused_figure.h"
#include "support/temp_files.h"

namespace tesselo::cli {
namespace {

using nlohmann::json;
using test_support::InvokeFigure;
using test_support::PngOf;
using test_support::Result;
using test_support::Slurp;
using test_support::TempFolder;

// Built on first use and kept for the whole process, so every test reuses the same text.
const std::string& RunText() {
  static const std::string text = test_support::SeededRunJson();
  return text;
}

const std::string& StudyText() {
  static const std::string text = test_support::PairedStudyJson();
  return text;
}

const std::string& RecognitionText() {
  static const std::string text = test_support::RecognitionOfSeededRunJson();
  return text;
}

// Three letters of 7 samples, N = 60.
const std::string& OwnAlphabetText() {
  static const std::string text =
      test_support::OwnAlphabetRecognitionJson(test_support::ThreeLetters(7, 1000), 1000);
  return text;
}

// The same document with one change made to it.
std::string Edited(const std::string& text, const std::function<void(json&)>& change) {
  json document = json::parse(text);
  change(document);
  return document.dump();
}

// Each input or command line that cannot be used: exit 2, a message naming the problem,
// nothing on standard output and no file written (an existing one kept as it was).
TEST(FigureCommand, RefusesWhatItCannotUseAndWritesNothing) {
  // Each case gives a name, the standard input, the arguments and a part of the expected message.
  // Cases that break one field of a valid document keep the rest intact, so each message names
  // only that field. The nesting case puts 100000 levels under one key, and the refusal must name
  // the limit of 16.
  const test_support::RefusedFigure cases[] = {
      {"nothing", "", {}, "standard input: empty: nothing to draw"},
      {"not JSON", "hello", {}, "standard input: not a JSON document (a syntax error at byte 1)"},
      {"truncated", RunText().substr(0, 300), {}, "standard input: not a JSON document (it ends"},
      {"neither shape",
       R"({"seed": 7})",
       {},
       "standard input: neither a run (tesselo-experiment --json), a recognition "
       "(tesselo-recognize --json), a segmentation (tesselo-recognize --grammar ... --json) nor "
       "a study"},
      {"a list", "[1, 2]", {}, "standard input: neither a run"},
      {"nested 100000 deep beside a key",
       R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"b":1})",
       {},
       "standard input: not a JSON document this program reads (nested deeper than 16 levels)"},
      {"a shard", R"({"format": "x", "shard": {}})", {}, "merge the shards first"},
      {"no rows",
       Edited(StudyText(), [](json& d) { d["rows"] = json::array(); }),
       {},
       "standard input: the study has no rows"},
      {"a row without its rate",
       Edited(StudyText(), [](json& d) { d["rows"][2].erase("rate"); }),
       {},
       "standard input: row 3: \"rate\" is missing"},
      {"a rate outside its interval",
       Edited(StudyText(), [](json& d) { d["rows"][0]["rateHigh"] = 0.0; }),
       {},
       "row 1: \"rate\" lies outside its interval"},
      {"a row of a level not studied",
       Edited(StudyText(), [](json& d) { d["rows"][1]["noiseLevel"] = 91; }),
       {},
       "row 2: noise level 91 with the count unknown is not in the study's definition"},
      {"a row twice",
       Edited(StudyText(), [](json& d) { d["rows"][1] = d["rows"][0]; }),
       {},
       "row 2: noise level 0 with the count known comes twice"},
      {"no trials",
       Edited(StudyText(), [](json& d) { d["study"]["trials"] = 0; }),
       {},
       "\"trials\" does not hold a whole number in 1..2147483647"},
      {"a short noise",
       Edited(RunText(), [](json& d) { d["noise"].erase(0); }),
       {},
       "standard input: \"noise\" holds 199 samples, not N = 200"},
      {"a long hidden sequence",
       Edited(RunText(), [](json& d) { d["unobservable"]["samples"].push_back(0); }),
       {},
       "\"samples\" holds 201 samples, not N = 200"},
      {"a start past B",
       Edited(RunText(), [](json& d) { d["estimation"]["starts"][2] = 181; }),
       {},
       "\"estimation\": start 181 is outside 0..B = 180"},
      {"starts for other fragments",
       Edited(RunText(), [](json& d) { d["unobservable"]["starts"].erase(0); }),
       {},
       "\"unobservable\": 2 starts for 3 fragments"},
      {"no dictionary",
       Edited(RunText(), [](json& d) { d.erase("dictionary"); }),
       {},
       "\"dictionary\" is missing"},
      {"a letter beyond the alphabet",
       Edited(RunText(), [](json& d) { d["dictionary"][0][1] = 22; }),
       {},
       "\"dictionary\": word 1 is not 1..99 letters from 1..21"},
      {"a pattern with no word",
       Edited(RunText(), [](json& d) { d["pattern"] = 4; }),
       {},
       "\"pattern\" does not hold a whole number in 1..3"},
      {"bounds no run has",
       Edited(RunText(), [](json& d) { d["parameters"]["T_min"] = 10; }),
       {},
       "\"parameters\" are not bounds a run can have"},
      {"a recognition's letters of unequal lengths",
       Edited(OwnAlphabetText(), [](json& d) { d["alphabet"][1].erase(0); }),
       {},
       "standard input: \"alphabet\": letter 2 has 6 samples, letter 1 has 7"},
      {"letters of one sample",
       Edited(OwnAlphabetText(),
              [](json& d) {
                // Three letters of one sample each; the first one is named.
                d["alphabet"] = {{1}, {2}, {3}};
              }),
       {},
       "\"alphabet\": letter 1 has fewer than 2 samples"},
      {"no letter",
       Edited(OwnAlphabetText(), [](json& d) { d["alphabet"] = json::array(); }),
       {},
       "\"alphabet\" has no letter"},
      {"a thousand letters",
       Edited(OwnAlphabetText(),
              [](json& d) {
                // A thousand letters of two samples, one more than the 999 allowed.
                d["alphabet"] = std::vector<std::vector<int>>(1000, {1, 2});
              }),
       {},
       "\"alphabet\" has 1000 letters, more than 999"},
      {"letters of another length than q",
       Edited(OwnAlphabetText(), [](json& d) { d["parameters"]["q"] = 8; }),
       {},
       "\"parameters\": q is 8, the letters have 7 samples"},
      {"the program's letters and another q",
       Edited(RecognitionText(), [](json& d) { d["parameters"]["q"] = 7; }),
       {},
       "\"parameters\": q is 7, the letters have 20 samples"},
      {"a letter beyond the researcher's alphabet",
       Edited(OwnAlphabetText(), [](json& d) { d["dictionary"][1][0] = 4; }),
       {},
       "\"dictionary\": word 2 is not 1..99 letters from 1..3"},
      {"no found word",
       Edited(OwnAlphabetText(), [](json& d) { d["foundWord"] = 0; }),
       {},
       "\"foundWord\" does not hold a whole number in 1..2"},
      {"a short estimate",
       Edited(OwnAlphabetText(), [](json& d) { d["estimation"]["samples"].erase(0); }),
       {},
       "\"samples\" holds 59 samples, not N = 60"},
      {"a long observation",
       Edited(RecognitionText(), [](json& d) { d["observable"].push_back(0); }),
       {},
       "\"observable\" holds 201 samples, not N = 200"},
      {"the series of another word",
       Edited(OwnAlphabetText(), [](json& d) { d["foundWord"] = 1; }),
       {},
       "\"estimation\": 3 series for a word of 2 letters"},
      {"an estimate of no fragment",
       Edited(OwnAlphabetText(),
              [](json& d) {
                // The count, starts and series ends are emptied together so they still agree, and
                // only the absence of fragments is refused.
                d["estimation"]["count"] = 0;
                d["estimation"]["starts"] = json::array();
                d["estimation"]["seriesEnds"] = json::array();
              }),
       {},
       "\"estimation\" places no fragment"},
      {"overlapping fragments",
       Edited(OwnAlphabetText(), [](json& d) { d["estimation"]["starts"][1] = 8; }),
       {},
       "\"estimation\": starts 5 and 8 overlap or are out of order"},
      {"N other than B + q",
       Edited(OwnAlphabetText(), [](json& d) { d["parameters"]["N"] = 61; }),
       {},
       "\"parameters\": N = 61 is not B + q = 60"},
      {"an unknown extension",
       RunText(),
       {"-o", "run.jpg"},
       "-o \"run.jpg\": the format follows the extension, which must be .png, .svg or .pdf"},
      {"a folder that is not there",
       RunText(),
       {"-o", "/nonexistent/run.png"},
       "-o /nonexistent/run.png"},
      {"no size",
       RunText(),
       {"--size", "0x0"},
       "--size \"0x0\": give WxH from 240x180 to 10000x10000 pixels"},
      {"an absurd size", RunText(), {"--size", "20000x100"}, "from 240x180 to 10000x10000 pixels"},
      {"not a size", RunText(), {"--size", "big"}, "--size \"big\": give WxH"},
      {"no resolution", RunText(), {"--dpi", "0"}, "--dpi: Value 0 not in range 36 to 600"},
      {"an absurd resolution", RunText(), {"--dpi", "5000"}, "not in range 36 to 600"},
      {"a width in inches alone", StudyText(), {"--width-in", "3.5"}, "--width-in requires"},
      {"inches and pixels",
       StudyText(),
       {"--width-in", "3.5", "--height-in", "2.6", "--size", "640x480"},
       "excludes"},
      {"no inches", StudyText(), {"--width-in", "0", "--height-in", "2.6"}, "--width-in"},
      {"not a number of inches",
       StudyText(),
       {"--width-in", "nan", "--height-in", "2.6"},
       "--width-in"},
      {"too many inches",
       StudyText(),
       {"--width-in", "40", "--height-in", "2.6", "--dpi", "300"},
       "--width-in 40 --height-in 2.6 at --dpi 300: give a size that comes to 240x180 to "
       "10000x10000 pixels"},
      {"an input that is not there", "", {"missing.json"}, "missing.json: cannot be read"},
  };
  for (const auto& c : cases) test_support::ExpectRefused(c);
}

// A PNG goes to standard output only when that is not a terminal; a bare invocation from a
// terminal gets the usage instead of waiting for input.
TEST(FigureCommand, StandardStreams) {
  // With both streams piped, the default run figure comes out as a 1600 x 900 PNG.
  const Result piped = InvokeFigure({}, RunText());
  ASSERT_EQ(piped.status, 0) << piped.error;
  EXPECT_EQ(PngOf(piped.out).size(), QSize(1600, 900));

  // Standard input is piped but standard output is a terminal: refused, with nothing written
  // there.
  const Result toTerminal = InvokeFigure({}, RunText(), {.input = false, .output = true});
  EXPECT_EQ(toTerminal.status, 2);
  EXPECT_EQ(toTerminal.out, "");
  EXPECT_NE(toTerminal.error.find("standard output is a terminal: give -o FILE.png"),
            std::string::npos);

  // Both streams are terminals and there are no arguments: the usage is shown with exit 2, without
  // reading input.
  const Result bare = InvokeFigure({}, "", {.input = true, .output = true});
  EXPECT_EQ(bare.status, 2);
  EXPECT_NE(bare.error.find("tesselo-figure draws a run or a study"), std::string::npos);
}

// The size: the default reads well at 96 dpi and grows with --dpi, --size is exact, and the
// figure kind sets the default's shape.
TEST(FigureCommand, SizesAndResolution) {
  // The PNG stores resolution in dots per metre: 96 dpi is 96 / 0.0254 = 3779.5, stored as 3780.
  // Inches times dpi give pixels: 3.5 x 300 = 1050 and 2.6 x 300 = 780. --size sets the pixels
  // exactly, and --dpi then changes only the stored resolution.
  const struct {
    const std::string* input;
    std::vector<std::string> args;
    QSize size;
    int dotsPerMetre;
  } cases[] = {
      {&RunText(), {}, {1600, 900}, 3780},
      {&RunText(), {"--without-dictionary"}, {1200, 900}, 3780},
      {&RunText(), {"--dpi", "192"}, {3200, 1800}, 7559},
      {&RunText(), {"--size", "640x480", "--dpi", "300"}, {640, 480}, 11811},
      {&StudyText(), {}, {1000, 750}, 3780},
      {&StudyText(), {"--no-start-error"}, {1000, 560}, 3780},
      {&StudyText(),
       {"--width-in", "3.5", "--height-in", "2.6", "--dpi", "300"},
       {1050, 780},
       11811},
      {&StudyText(),
       {"--width-in", "7", "--height-in", "4.5", "--dpi", "600"},
       {4200, 2700},
       23622},
  };
  // Doubling the dpi to 192 doubles the default 1600 x 900 to 3200 x 1800. Leaving out the
  // dictionary narrows a run to 1200, and dropping the start-error panel shortens a study to 560.
  for (const auto& c : cases) {
    const Result r = InvokeFigure(c.args, *c.input);
    ASSERT_EQ(r.status, 0) << r.error;
    const QImage picture = PngOf(r.out);
    EXPECT_EQ(picture.size(), c.size) << c.args.size();
    EXPECT_EQ(picture.dotsPerMeterX(), c.dotsPerMetre);
  }
}

// Without a mean start error in any row the study plot has no second panel.
TEST(FigureCommand, TheStartErrorPanelFollowsTheRows) {
  // Blanks all four start-error keys in every row.
  const std::string noErrors = Edited(StudyText(), [](json& d) {
    for (json& row : d["rows"])
      for (const char* key : {"meanStartError", "startErrorSd", "startErrorLow", "startErrorHigh"})
        row[key] = nullptr;
  });
  // By default the panel goes and the study is 560 high; --start-error forces it back to the full
  // 750.
  EXPECT_EQ(PngOf(InvokeFigure({}, noErrors).out).size(), QSize(1000, 560));
  EXPECT_EQ(PngOf(InvokeFigure({"--start-error"}, noErrors).out).size(), QSize(1000, 750));
}

// The stripes of a band, as the SVG holds them: the x and width of each yellow or cyan
// rectangle whose logical y is the band's lower edge.
std::vector<std::pair<double, double>> SvgStripes(const std::string& svg, int bandLow) {
  std::vector<std::pair<double, double>> stripes;
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  // A stack of fills, one per open g element; a group without its own fill inherits the enclosing
  // one's, and the top is the fill a rectangle gets.
  std::vector<QString> fills;
  while (!xml.atEnd()) {
    xml.readNext();
    // End elements are handled before the start-element filter, which would skip them, so the
    // stack shrinks as each group closes.
    if (xml.isEndElement() && xml.name() == QStringLiteral("g")) fills.pop_back();
    if (!xml.isStartElement()) continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() == QStringLiteral("g")) {
      fills.push_back(attributes.hasAttribute("fill") ? attributes.value("fill").toString()
                                                      : (fills.empty() ? "" : fills.back()));
    } else if (xml.name() == QStringLiteral("rect") && !fills.empty() &&
               (fills.back() == "#ffff37" || fills.back() == "#37ffff") &&
               attributes.value("y").toDouble() == bandLow) {
      // Only rectangles in the two stripe fills whose y equals the band's lower edge count, which
      // keeps one band's stripes apart from the other's.
      stripes.emplace_back(attributes.value("x").toDouble(), attributes.value("width").toDouble());
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // Sorted by x, so the result does not depend on drawing order and reads left to right like
  // SeriesStripes.
  std::sort(stripes.begin(), stripes.end());
  return stripes;
}

// Where the series' stripes lie, in the result's logical units (sample i at x = 20 + i): each
// series from the end of the one before to the end of its own last fragment of q samples.
std::vector<std::pair<double, double>> SeriesStripes(const json& layout, int q = 20) {
  std::vector<std::pair<double, double>> stripes;
  int from = 0;
  for (const int end : layout["seriesEnds"]) {
    // Starts here are indexed from 0. With starts 10, 60, 120 and series ends 1, 3, series 1 ends
    // at 10 + 20 = 30 and series 2 at 120 + 20 = 140. That gives stripes (20, 30) and (50, 110).
    const int to = layout["starts"][end - 1].get<int>() + q;
    // Each stripe is its x, shifted by the 20 units before sample 0, and its width.
    stripes.emplace_back(20 + from, to - from);
    from = to;
  }
  return stripes;
}

// The SVG of a run is well-formed XML with one stripe per series in the hidden sequence's
// band and in the estimate's, over the series' spans.
TEST(FigureCommand, TheSvgOfARunHoldsOneStripePerSeries) {
  TempFolder folder;
  const Result r = InvokeFigure({"-o", folder / "run.svg"}, RunText());
  ASSERT_EQ(r.status, 0) << r.error;
  const std::string svg = Slurp(folder / "run.svg");
  const json run = json::parse(RunText());
  // Three hidden series, so three stripes are expected in the band whose lower edge is 830.
  ASSERT_EQ(run["unobservable"]["seriesEnds"].size(), 3u);
  ASSERT_EQ(run["foundWord"], 3);  // a word of two letters
  EXPECT_EQ(SvgStripes(svg, 830), SeriesStripes(run["unobservable"]));
  EXPECT_EQ(SvgStripes(svg, 30), SeriesStripes(run["estimation"]));
  // The found word has two letters, so the estimate's band at 30 must hold exactly two stripes.
  EXPECT_EQ(SvgStripes(svg, 30).size(), 2u);
}

// A recognition has no hidden sequence's band: its SVG holds stripes only in the estimate's,
// one per series, with the program's letters or the researcher's.
TEST(FigureCommand, TheSvgOfARecognitionHoldsTheEstimatesStripesAlone) {
  // Both the program's letters of 20 samples and the researcher's of 7 are drawn, each with its
  // own q.
  for (const std::string* text : {&RecognitionText(), &OwnAlphabetText()}) {
    TempFolder folder;
    const Result r = InvokeFigure({"-o", folder / "recognition.svg"}, *text);
    ASSERT_EQ(r.status, 0) << r.error;
    const std::string svg = Slurp(folder / "recognition.svg");
    const json recognition = json::parse(*text);
    // Found words are numbered from 1, so the word's letters are the dictionary entry at foundWord
    // - 1, with one series per letter.
    ASSERT_EQ(recognition["estimation"]["seriesEnds"].size(),
              recognition["dictionary"][recognition["foundWord"].get<int>() - 1].size());
    EXPECT_EQ(SvgStripes(svg, 30),
              SeriesStripes(recognition["estimation"], recognition["parameters"]["q"]));
    // Nothing is drawn in the hidden sequence's band.
    EXPECT_EQ(SvgStripes(svg, 830), (std::vector<std::pair<double, double>>{}));
  }
}

// The PDF is one vector page of the figure's size in points at the resolution, with the
// text in the pictures' font.
TEST(FigureCommand, ThePdfIsOneVectorPage) {
  TempFolder folder;
  // 1200 x 900 pixels at 96 dpi are 1200 * 72 / 96 = 900 by 675 points; at 300 dpi they are 288 by
  // 216.
  for (const auto& [dpi, mediaBox] : {std::pair{"96", "/MediaBox [0 0 900.000000 675.000000]"},
                                      std::pair{"300", "/MediaBox [0 0 288.000000 216.000000]"}}) {
    const Result r =
        InvokeFigure({"-o", folder / "run.pdf", "--size", "1200x900", "--dpi", dpi}, RunText());
    ASSERT_EQ(r.status, 0) << r.error;
    const std::string pdf = Slurp(folder / "run.pdf");
    // The file begins with the PDF header.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find(mediaBox), std::string::npos) << dpi;
    EXPECT_NE(pdf.find("/BaseFont /DejaVuSans"), std::string::npos);
    // No image object appears: everything is drawn as vectors.
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << "no picture is rasterised";
  }
}

}  // namespace
}  // namespace tesselo::cli
