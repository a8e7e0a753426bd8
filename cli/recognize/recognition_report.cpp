#include "cli/recognize/recognition_report.h"

#include <span>
#include <vector>

#include "cli/common/parameters_record.h"
#include "cli/common/report_text.h"
#include "cli/common/run_json.h"
#include "cli/common/study_definition.h"
#include "estimation/cost.h"

namespace tesselo::cli {
namespace {

std::span<const int> LettersOf(const SeriesModel& model, int w) {
  const Word& word = model.words->words[w];
  return std::span<const int>(word.letters).subspan(1, word.length);
}

Json Source(const RecognitionReport& report) {
  return {{"observation", report.observation},
          {"alphabet", report.alphabet ? Json(*report.alphabet) : Json(nullptr)},
          {"scale", report.scale}};
}

Json Ranking(const Recognition& recognition) {
  Json ranking = Json::array();
  for (const RankedWord& ranked : recognition.ranking)
    ranking.push_back({{"word", ranked.word}, {"cost", ranked.cost}});
  return ranking;
}

Json Letters(const Alphabet& alphabet) {
  Json letters = Json::array();
  for (int l = 1; l <= alphabet.AlSize; ++l) letters.push_back(alphabet.letters[l].samples);
  return letters;
}

std::string AlphabetText(const RecognitionReport& report) {
  const Alphabet& alphabet = *report.model.alphabet;
  const std::string size = std::to_string(alphabet.AlSize) + " letters of " +
                           std::to_string(alphabet.letterLength) + " samples";
  return report.alphabet ? *report.alphabet + ", " + size : "the program's own, " + size;
}

std::string CountText(const SeriesModel& model, CountMode count) {
  return count == CountMode::kKnown ? "known, " + std::to_string(model.M) + " fragments"
                                    : std::string("unknown");
}

void PrintCosts(std::ostream& out, const RecognitionReport& report) {
  const SeriesModel& m = report.model;
  const Recognition& r = report.recognition;
  out << "costs, best first:\n";
  for (std::size_t place = 0; place < r.ranking.size(); ++place)
    out << "  " << place + 1 << ". word " << r.ranking[place].word << " ("
        << Joined(LettersOf(m, r.ranking[place].word), ",") << "): " << r.ranking[place].cost
        << "\n";
  for (int w = 1; w <= m.words->count; ++w)
    if (!PlacedCost(r.costs, w))
      out << "  -  word " << w << " (" << Joined(LettersOf(m, w), ",") << "): not placed\n";
  out << "margin: ";
  if (r.margin)
    out << *r.margin << " (the second best cost less the best)\n";
  else
    out << "- (only one word placed)\n";
}

// Each series: its letter and its fragments' starts.
void PrintSeries(std::ostream& out, const RecognitionReport& report) {
  const FragmentSequence& estimation = report.model.estimation;
  const std::vector<int>& letters = report.recognition.seriesLetters;
  for (std::size_t e = 1; e <= letters.size(); ++e) {
    const int first = estimation.seriesEnds[e - 1] + 1;
    const int last = estimation.seriesEnds[e];
    out << "series " << e << ": letter " << letters[e - 1] << ", fragments " << first << ".."
        << last << " at "
        << Joined(std::span<const int>(estimation.starts).subspan(first, last - first + 1), " ")
        << "\n";
  }
}

}  // namespace

Json RecognitionJson(const RecognitionReport& report) {
  const SeriesModel& m = report.model;
  const Recognition& r = report.recognition;
  Json json = {{"recognition", Source(report)},
               {"parameters", ParametersJson(ParametersRecord::Of(m))},
               {"count", CountName(r.count)},
               {"observable", m.observable.samples},
               {"estimation", LayoutJson(m.estimation)},
               {"seriesLetters", r.seriesLetters},
               {"foundWord", r.foundWord},
               {"costs", CostsJson(r.costs)},
               {"ranking", Ranking(r)},
               {"margin", r.margin ? Json(*r.margin) : Json(nullptr)},
               {"residualSumOfSquares", r.residualSumOfSquares},
               {"nsr", OrNull(r.ratios.fragments)},
               {"allNsr", OrNull(r.ratios.all)},
               {"dictionary", DictionaryJson(m)}};
  if (report.alphabet) json["alphabet"] = Letters(*m.alphabet);
  return json;
}

void PrintRecognition(std::ostream& out, const RecognitionReport& report) {
  const SeriesModel& m = report.model;
  const Recognition& r = report.recognition;
  out << "observation: " << report.observation << ", " << m.N << " samples, scale "
      << Shortest(report.scale) << "\n";
  out << "alphabet: " << AlphabetText(report) << "\n";
  out << "parameters: " << ParametersText(ParametersRecord::Of(m)) << "\n";
  out << "count " << CountText(m, r.count) << "\n";
  out << "found word " << r.foundWord << ": " << Joined(LettersOf(m, r.foundWord), ",") << "\n";
  PrintCosts(out, report);
  PrintSeries(out, report);
  out << "estimation: " << m.estimation.count << " fragments; starts "
      << Joined(m.estimation.RecordedStarts(), " ") << "; series ends "
      << Joined(m.estimation.RecordedSeriesEnds(), " ") << "\n";
  out << "residual sum of squares: " << r.residualSumOfSquares << "\n";
  out << "NSR = " << FixedOrDash(r.ratios.fragments) << "\n";
  out << "All NSR = " << FixedOrDash(r.ratios.all) << "\n";
  out << "estimate samples: " << Joined(m.estimation.samples, " ") << "\n";
}

}  // namespace tesselo::cli
