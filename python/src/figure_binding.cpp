#include "figure_binding.h"

#include <pybind11/stl.h>

#include <QGuiApplication>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "arguments.h"
#include "formats/format_error.h"
#include "pictures/document_figure.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

// The application Qt draws text with, made once when the process has none: on the offscreen
// platform unless another is chosen, so that no display is needed.
void EnsureApplication() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ReportOnlyQtErrors();
  static int argc = 1;
  static char name[] = "tesselo";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // kept for the life of the process, as Python keeps modules
}

FigureFormat FormatNamed(const std::string& name) {
  if (name == "png") return FigureFormat::kPng;
  if (name == "svg") return FigureFormat::kSvg;
  if (name == "pdf") return FigureFormat::kPdf;
  throw py::value_error("the figure's format is png, svg or pdf, not \"" + name + "\"");
}

PixelSize SizeOf(const py::object& size) {
  const auto [width, height] = PairOf(size, "size");
  if (width < kSmallestSize.width || width > kLargestSize.width || height < kSmallestSize.height ||
      height > kLargestSize.height)
    throw py::value_error(
        "size=(" + std::to_string(width) + ", " + std::to_string(height) +
        "): give a width and a height from " + std::to_string(kSmallestSize.width) + "x" +
        std::to_string(kSmallestSize.height) + " to " + std::to_string(kLargestSize.width) + "x" +
        std::to_string(kLargestSize.height) + " pixels");
  return {static_cast<int>(width), static_cast<int>(height)};
}

py::bytes Figure(const std::string& document, const std::string& format, const py::object& size,
                 const py::object& dpiGiven, const py::object& dictionaryGiven,
                 const py::object& startErrorGiven) {
  const bool dictionary = *FlagOf(dictionaryGiven, "dictionary");
  const std::optional<bool> startError = FlagOf(startErrorGiven, "start_error");
  const FigureFormat figureFormat = FormatNamed(format);
  const Int64 dpi = WholeOf(dpiGiven, "dpi").value_or(kLowestDpi - 1);
  if (dpi < kLowestDpi || dpi > kHighestDpi)
    throw py::value_error("dpi=" + std::to_string(dpi) + ": give " + std::to_string(kLowestDpi) +
                          ".." + std::to_string(kHighestDpi));
  const std::optional<PixelSize> asked =
      size.is_none() ? std::nullopt : std::optional(SizeOf(size));
  EnsureApplication();
  const std::string bytes = [&] {
    // Qt draws the text of one figure at a time: its fonts are shared by the whole process.
    const py::gil_scoped_release released;
    static std::mutex drawing;
    const std::lock_guard<std::mutex> lock(drawing);
    DocumentFigure figure;
    try {
      figure = FigureOfDocument(formats::ParseDocument(document), {dictionary, startError});
    } catch (const formats::FormatError& bad) {
      throw py::value_error(bad.Message());
    }
    const std::optional<PixelSize> drawn =
        asked ? asked : ScaledSize(figure.defaultSize, static_cast<int>(dpi));
    if (!drawn)
      throw py::value_error("dpi=" + std::to_string(dpi) +
                            ": the default size would be more than " +
                            std::to_string(kLargestSize.width) + "x" +
                            std::to_string(kLargestSize.height) + " pixels; give size");
    return RenderFigure(figureFormat, *drawn, static_cast<int>(dpi), figure.paint);
  }();
  return py::bytes(bytes);
}

}  // namespace

void DefineFigure(py::module_& module) {
  module.def("_figure", &Figure, py::arg("document"), py::arg("format"), py::arg("size"),
             py::arg("dpi"), py::arg("dictionary"), py::arg("start_error"));
}

}  // namespace tesselo::python
