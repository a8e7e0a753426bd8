#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cli/common/json_document.h"
#include "cli/common/study_definition.h"
#include "cli/experiment/options.h"
#include "cli/experiment/report.h"
#include "experiment/study.h"

namespace tesselo::cli {

// The study's result in the chosen format: text for people, one JSON document, or CSV.
std::string StudyReport(const StudyDefinition& definition, const std::vector<StudyRow>& rows,
                        OutputFormat format);

}  // namespace tesselo::cli
