#pragma once
#include <string>
#include <vector>

#include "cli/experiment/options.h"
#include "experiment/study.h"
#include "formats/study_definition.h"

namespace tesselo::cli {

// The study's result in the chosen format: text for people, one JSON document, or CSV.
std::string StudyReport(const formats::StudyDefinition& definition,
                        const std::vector<StudyRow>& rows, OutputFormat format);

// What a study's progress line says of the row the last run went to: "noise level 90, count
// unknown: rate 0.7500".
std::string ProgressDetail(const StudyRow& row);

}  // namespace tesselo::cli
