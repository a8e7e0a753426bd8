/*
 * Turns a study's rows into its report and delivers its per-trial CSV. StudyReport computes the
 * rows' figures once and writes them as JSON, CSV or a fixed-width text table. ProgressDetail
 * gives the rate part of a progress line from the rows of one noise level. DeliverTrials writes
 * the trials file and turns a failure into UndeliveredTrials, and UnwritableOutput checks both
 * output files before any work starts.
 */
#include "cli/experiment/study_report.h"

#include <cstdio>
#include <sstream>

#include "cli/common/output_file.h"
#include "cli/common/report_text.h"
#include "formats/count_name.h"
#include "formats/number_text.h"
#include "formats/study_document.h"
#include "formats/trial_rows.h"
#include "formats/whole_file.h"

namespace tesselo::cli {
namespace {

using formats::CountName;
using formats::Joined;
using formats::StudyDefinition;
using formats::StudyDocument;
using formats::StudyFigures;

std::string StudyText(const StudyDocument& study) {
  const StudyDefinition& d = study.definition;
  std::ostringstream out;
  out << "seed " << d.seed << "\n"
      << "study by " << d.program << " " << d.version << ": " << d.trials
      << " trials per noise level, count " << formats::CountModesText(d, " and ") << "\n"
      << "parameters: " << ParametersText(d.parameters) << "\n"
      << "words: " << formats::WordsText(d) << "; pattern word " << d.pattern << "\n"
      << "noise levels: " << Joined(d.noiseLevels, ", ") << "\n";
  if (d.alphabet) out << "alphabet: " << formats::AlphabetText(*d.alphabet) << "\n";
  // Each width in the header format matches the width of the same column in the row format below,
  // so the columns line up.
  char line[320];
  std::snprintf(line, sizeof line,
                "%11s %7s %7s %10s %8s %17s %11s %12s %16s %19s %10s %10s %12s\n", "noise level",
                "count", "trials", "recognized", "rate", "95% interval", "count found",
                "layout exact", "mean start error", "its 95% interval", "of runs", "mean NSR",
                "mean all NSR");
  out << line;
  for (const StudyFigures& f : study.rows) {
    char rate[16];
    char range[40];
    // Stays "-" unless both bounds of the start error's interval are present.
    char startErrorRange[64] = "-";
    std::snprintf(rate, sizeof rate, "%.4f", f.rate);
    std::snprintf(range, sizeof range, "%.4f..%.4f", f.rateLow, f.rateHigh);
    if (f.startErrorLow && f.startErrorHigh)
      std::snprintf(startErrorRange, sizeof startErrorRange, "%.4f..%.4f", *f.startErrorLow,
                    *f.startErrorHigh);
    // countFound and the three means are optional and print as a dash when missing; the temporary
    // strings behind c_str() live until the end of this call.
    std::snprintf(line, sizeof line,
                  "%11s %7s %7lld %10lld %8s %17s %11s %12lld %16s %19s %10lld %10s %12s\n",
                  formats::Plain(f.noiseLevel).c_str(), CountName(f.count),
                  static_cast<long long>(f.trials), static_cast<long long>(f.recognized), rate,
                  range, f.countFound ? std::to_string(*f.countFound).c_str() : "-",
                  static_cast<long long>(f.layoutExact), FixedOrDash(f.meanStartError).c_str(),
                  startErrorRange, static_cast<long long>(f.startErrorRuns),
                  FixedOrDash(f.meanNsr).c_str(), FixedOrDash(f.meanAllNsr).c_str());
    out << line;
  }
  return out.str();
}

}  // namespace

std::string ProgressDetail(std::span<const StudyRow> level) {
  const auto rate = [](const StudyRow& row) {
    char text[16];
    std::snprintf(text, sizeof text, "%.4f", row.sums.Rate());
    return std::string(text);
  };
  // front() is read unchecked, so the span must hold at least one row.
  const std::string noise = "noise level " + formats::Plain(level.front().noiseLevel);
  if (level.size() == 1)
    return noise + ", count " + CountName(level.front().count) + ": rate " + rate(level.front());
  std::string text = noise + ": rate ";
  // The separator goes before every mode but the first.
  for (std::size_t mode = 0; mode < level.size(); ++mode)
    text += (mode ? ", " : "") + rate(level[mode]) + " " + CountName(level[mode].count);
  return text;
}

std::string StudyReport(const StudyDefinition& definition, const std::vector<StudyRow>& rows,
                        OutputFormat format) {
  const StudyDocument study{definition, formats::FiguresOf(rows)};
  // kText breaks out of the switch, so the text table is what falls to the end; any value outside
  // the three cases ends there too.
  switch (format) {
    case OutputFormat::kJson:
      return formats::StudyDocumentText(study);
    case OutputFormat::kCsv:
      return formats::StudyCsv(study);
    case OutputFormat::kText:
      break;
  }
  return StudyText(study);
}

void DeliverTrials(const formats::StudyDefinition& definition, const std::vector<TrialRow>& trials,
                   const std::optional<std::string>& file) {
  if (!file) return;
  // Deliver is handed a throwaway stream, since the trials here go only to the named file.
  std::ostringstream unused;
  if (const auto failed = Deliver(formats::TrialsCsv(definition, trials), file, unused))
    throw UndeliveredTrials{"--trials-csv " + *failed};
}

std::optional<std::string> UnwritableOutput(const OutputOptions& output) {
  // --output is checked before --trials-csv, and only the first file that cannot be written is
  // named.
  if (output.file)
    if (const auto why = formats::WhyNotWritable(*output.file)) return "--output " + *why;
  if (output.trialsFile)
    if (const auto why = formats::WhyNotWritable(*output.trialsFile)) return "--trials-csv " + *why;
  return std::nullopt;
}

}  // namespace tesselo::cli
