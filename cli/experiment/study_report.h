#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/experiment/options.h"
#include "experiment/study.h"
#include "formats/study_definition.h"

namespace tesselo::cli {

// The study's result in the chosen format: text for people, one JSON document, or CSV.
std::string StudyReport(const formats::StudyDefinition& definition,
                        const std::vector<StudyRow>& rows, OutputFormat format);

// What a study's progress line says of the noise level the last run went to, its rows one per
// count mode: "noise level 90, count unknown: rate 0.7500" with one mode, "noise level 90: rate
// 0.8750 known, 0.7500 unknown" with both.
std::string ProgressDetail(std::span<const StudyRow> level);

// Thrown when a study's trials cannot be written to their file: why.
struct UndeliveredTrials {
  std::string message;
};

// Writes the trials as CSV, whole, to `file` when one is given. UndeliveredTrials when it cannot.
void DeliverTrials(const formats::StudyDefinition& definition, const std::vector<TrialRow>& trials,
                   const std::optional<std::string>& file);

// Why a file the output goes to cannot be written ("--output ...", "--trials-csv ..."), checked
// before any work; nothing when both can.
std::optional<std::string> UnwritableOutput(const OutputOptions& output);

}  // namespace tesselo::cli
