#include "document_binding.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "formats/format_error.h"
#include "formats/json_document.h"
#include "formats/recognition_document.h"
#include "formats/run_document.h"
#include "formats/segmentation_document.h"
#include "formats/shard_document.h"
#include "formats/study_document.h"
#include "recognition_result.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

// A run's or a whole study's documents, as the commands write them from what was read.
struct RunTexts {
  std::string json;
  bool simulated = false;  // no word sought
};
struct StudyTexts {
  std::string json;
  std::string csv;
};
struct ShardTexts {
  std::string json;
  int index = 0;
  int count = 1;
};
using Loaded =
    std::variant<RunTexts, StudyTexts, ShardTexts, RecognitionResult, formats::SegmentationRecord>;

// A segmentation has its format, a study its rows, a shard its shard, a run its hidden
// sequence, a recognition its observation and estimate.
Loaded Read(const formats::Json& document) {
  if (formats::IsSegmentationDocument(document)) return formats::ReadSegmentationDocument(document);
  if (formats::IsStudyDocument(document)) {
    const formats::StudyDocument study = formats::ReadStudyDocument(document);
    return StudyTexts{formats::StudyDocumentText(study), formats::StudyCsv(study)};
  }
  if (formats::IsShardDocument(document)) {
    const formats::ShardResult shard = formats::ReadShardDocument(document);
    return ShardTexts{formats::ShardDocumentText(shard), shard.shard.index, shard.shard.count};
  }
  if (formats::IsRunDocument(document))
    return RunTexts{formats::RunDocumentText(formats::ReadRunDocument(document).Record()),
                    formats::IsSimulation(document)};
  if (formats::IsRecognitionDocument(document)) {
    formats::RecognitionDocument read = formats::ReadRecognitionDocument(document);
    return RecognitionResult{std::move(read.source),
                             std::make_unique<SeriesModel>(std::move(read.model)),
                             std::move(read.recognition)};
  }
  throw formats::FormatError{
      "neither a run (tesselo-experiment --json), a study (tesselo-experiment --json with "
      "several --trials, --noise levels or --count modes, or a shard's), a recognition "
      "(tesselo-recognize --json) nor a segmentation (tesselo-recognize --grammar ... --json)"};
}

// ("run", json), ("simulation", json), ("study", json, csv), ("shard", json, index, count),
// ("recognition", _Recognition) or ("segmentation", _Segmentation).
py::tuple Described(Loaded loaded) {
  struct Describe {
    py::tuple operator()(RunTexts& run) const {
      return py::make_tuple(run.simulated ? "simulation" : "run", run.json);
    }
    py::tuple operator()(StudyTexts& study) const {
      return py::make_tuple("study", study.json, study.csv);
    }
    py::tuple operator()(ShardTexts& shard) const {
      return py::make_tuple("shard", shard.json, shard.index, shard.count);
    }
    py::tuple operator()(RecognitionResult& recognition) const {
      return py::make_tuple("recognition", py::cast(std::move(recognition)));
    }
    py::tuple operator()(formats::SegmentationRecord& segmentation) const {
      return py::make_tuple("segmentation", py::cast(std::move(segmentation)));
    }
  };
  return std::visit(Describe{}, loaded);
}

// The document in `text` read back; ValueError with what is wrong in it.
py::tuple Load(const std::string& text) {
  std::optional<Loaded> loaded;
  {
    const py::gil_scoped_release released;
    try {
      loaded = Read(formats::ParseDocument(text));
    } catch (const formats::FormatError& bad) {
      const py::gil_scoped_acquire acquired;
      throw py::value_error(bad.Message());
    }
  }
  return Described(std::move(*loaded));
}

}  // namespace

void DefineLoad(py::module_& module) { module.def("_load", &Load, py::arg("text")); }

}  // namespace tesselo::python
