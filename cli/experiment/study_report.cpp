#include "cli/experiment/study_report.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <sstream>

namespace tesselo::cli {
namespace {

Json RowJson(const StudyRow& row) {
  const StudySums& s = row.sums;
  const Interval interval = s.RateInterval();
  return {{"noiseLevel", row.noiseLevel},
          {"count", CountName(row.count)},
          {"trials", s.trials},
          {"recognized", s.recognized},
          {"rate", s.Rate()},
          {"rateLow", interval.low},
          {"rateHigh", interval.high},
          {"countFound", row.count == CountMode::kKnown ? Json(nullptr) : Json(s.countFound)},
          {"layoutExact", s.layoutExact},
          {"meanStartError", OrNull(s.MeanStartError())},
          {"startErrorRuns", s.startErrorRuns},
          {"meanNsr", OrNull(s.MeanNsr())},
          {"meanAllNsr", OrNull(s.MeanAllNsr())}};
}

std::string StudyJson(const StudyDefinition& definition, const std::vector<StudyRow>& rows) {
  Json table = Json::array();
  for (const StudyRow& row : rows) table.push_back(RowJson(row));
  const Json document = {
      {"seed", definition.seed}, {"study", DefinitionJson(definition)}, {"rows", table}};
  return document.dump() + "\n";
}

// The shortest text that reads back as the same number, for CSV; empty for none.
std::string Exact(const std::optional<double>& value) {
  if (!value) return "";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, *value).ptr;
  return std::string(text, end);
}

std::string CountModes(const StudyDefinition& d, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < d.countModes.size(); ++i)
    text += (i ? separator : "") + std::string(CountName(d.countModes[i]));
  return text;
}

std::string Words(const StudyDefinition& d) {
  std::string text;
  for (std::size_t w = 0; w < d.words.size(); ++w)
    text += (w ? "; " : "") + std::to_string(w + 1) + ": " + Joined(d.words[w], ",");
  return text;
}

std::string StudyCsv(const StudyDefinition& d, const std::vector<StudyRow>& rows) {
  std::ostringstream out;
  const ParametersRecord& p = d.parameters;
  out << "# program: " << d.program << " " << d.version << "\n"
      << "# seed: " << d.seed << "\n";
  for (const auto& [key, field] : ParameterFields()) out << "# " << key << ": " << p.*field << "\n";
  out << "# count: " << CountModes(d, " ") << "\n"
      << "# noiseLevels: " << Joined(d.noiseLevels, " ") << "\n"
      << "# trials: " << d.trials << "\n"
      << "# words: " << Words(d) << "\n"
      << "# pattern: " << d.pattern << "\n";
  out << "noiseLevel,count,trials,recognized,rate,rateLow,rateHigh,countFound,layoutExact,"
         "meanStartError,startErrorRuns,meanNsr,meanAllNsr\n";
  for (const StudyRow& row : rows) {
    const StudySums& s = row.sums;
    const Interval interval = s.RateInterval();
    out << row.noiseLevel << "," << CountName(row.count) << "," << s.trials << "," << s.recognized
        << "," << Exact(s.Rate()) << "," << Exact(interval.low) << "," << Exact(interval.high)
        << "," << (row.count == CountMode::kKnown ? "" : std::to_string(s.countFound)) << ","
        << s.layoutExact << "," << Exact(s.MeanStartError()) << "," << s.startErrorRuns << ","
        << Exact(s.MeanNsr()) << "," << Exact(s.MeanAllNsr()) << "\n";
  }
  return out.str();
}

std::string StudyText(const StudyDefinition& d, const std::vector<StudyRow>& rows) {
  std::ostringstream out;
  out << "seed " << d.seed << "\n"
      << "study by " << d.program << " " << d.version << ": " << d.trials
      << " trials per noise level, count " << CountModes(d, " and ") << "\n"
      << "parameters: " << ParametersText(d.parameters) << "\n"
      << "words: " << Words(d) << "; pattern word " << d.pattern << "\n"
      << "noise levels: " << Joined(d.noiseLevels, ", ") << "\n";
  char line[320];
  std::snprintf(line, sizeof line, "%11s %7s %7s %10s %8s %17s %11s %12s %16s %10s %10s %12s\n",
                "noise level", "count", "trials", "recognized", "rate", "95% interval",
                "count found", "layout exact", "mean start error", "of runs", "mean NSR",
                "mean all NSR");
  out << line;
  for (const StudyRow& row : rows) {
    const StudySums& s = row.sums;
    const Interval interval = s.RateInterval();
    char rate[16];
    char range[40];
    std::snprintf(rate, sizeof rate, "%.4f", s.Rate());
    std::snprintf(range, sizeof range, "%.4f..%.4f", interval.low, interval.high);
    std::snprintf(line, sizeof line,
                  "%11d %7s %7lld %10lld %8s %17s %11s %12lld %16s %10lld %10s %12s\n",
                  row.noiseLevel, CountName(row.count), static_cast<long long>(s.trials),
                  static_cast<long long>(s.recognized), rate, range,
                  row.count == CountMode::kKnown ? "-" : std::to_string(s.countFound).c_str(),
                  static_cast<long long>(s.layoutExact), FixedOrDash(s.MeanStartError()).c_str(),
                  static_cast<long long>(s.startErrorRuns), FixedOrDash(s.MeanNsr()).c_str(),
                  FixedOrDash(s.MeanAllNsr()).c_str());
    out << line;
  }
  return out.str();
}

}  // namespace

std::string StudyReport(const StudyDefinition& definition, const std::vector<StudyRow>& rows,
                        OutputFormat format) {
  switch (format) {
    case OutputFormat::kJson:
      return StudyJson(definition, rows);
    case OutputFormat::kCsv:
      return StudyCsv(definition, rows);
    case OutputFormat::kText:
      break;
  }
  return StudyText(definition, rows);
}

}  // namespace tesselo::cli
