/*
 * Binds `_figure`, which draws a command's JSON document as the bytes of a PNG, SVG or PDF file.
 * Figure first checks every argument in Python's terms: the flags, the look, the time axis, the
 * format, the dpi and an optional size, each refused with a ValueError naming the argument. Only
 * then does it make sure a QGuiApplication exists and release the GIL. Under one process-wide
 * mutex it then parses the document, checks the window against the signal, settles the size and
 * renders.
 */
#include "figure_binding.h"

#include <pybind11/stl.h>

#include <QGuiApplication>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "arguments.h"
#include "formats/format_error.h"
#include "formats/number_text.h"
#include "pictures/document_figure.h"

namespace tesselo::python {
namespace {

namespace py = pybind11;

// The application Qt draws text with, made once when the process has none: on the offscreen
// platform unless another is chosen, so that no display is needed.
void EnsureApplication() {
  // An application the host process already has is reused as it is.
  if (QGuiApplication::instance()) return;
  // A platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ReportOnlyQtErrors();
  // argc and argv are static because QGuiApplication keeps referring to them for its whole life.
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
  // Both bounds are inclusive, and the cast to int below relies on this check having passed.
  if (width < kSmallestSize.width || width > kLargestSize.width || height < kSmallestSize.height ||
      height > kLargestSize.height)
    throw py::value_error(
        "size=(" + std::to_string(width) + ", " + std::to_string(height) +
        "): give a width and a height from " + std::to_string(kSmallestSize.width) + "x" +
        std::to_string(kSmallestSize.height) + " to " + std::to_string(kLargestSize.width) + "x" +
        std::to_string(kLargestSize.height) + " pixels");
  return {static_cast<int>(width), static_cast<int>(height)};
}

// The look a style names.
FigureLook LookOf(const py::object& style) {
  // A style that is not a string is refused the same way as an unknown name.
  const std::optional<FigureLook> look =
      py::isinstance<py::str>(style) ? LookNamed(style.cast<std::string>()) : std::nullopt;
  if (!look)
    throw py::value_error("style=" + Repr(style) + ": \"program\" or \"paper\" is expected");
  return *look;
}

// The time axis of the style's look: the rate, and the window as (from, to).
PaperTime TimeOf(FigureLook look, const py::object& rate, const py::object& window) {
  // A whole FigureStyle is built so that StyleTimeFault can judge the time against the look; only
  // its time is returned.
  FigureStyle style;
  style.look = look;
  PaperTime& time = style.time;
  time.rate = NumberOf(rate, "rate");
  if (!window.is_none()) {
    // A Python string is itself a sequence, so it is refused before the length test; any length
    // other than 2 is refused too.
    if (py::isinstance<py::str>(window) || !py::isinstance<py::sequence>(window) ||
        py::len(window) != 2)
      Expected(window, "window", "a pair (from, to), either None");
    const auto ends = py::reinterpret_borrow<py::sequence>(window);
    time.from = NumberOf(ends[0], "window");
    time.to = NumberOf(ends[1], "window");
  }
  // No fault reads as kOutside, which reaches default and returns the time. Whether the window
  // lies within the signal is checked later, in CheckWindow, once the document is read.
  switch (StyleTimeFault(style).value_or(TimeFault::kOutside)) {
    case TimeFault::kRate:
      throw py::value_error("rate=" + Repr(rate) + ": give the sampling rate in Hz, above 0");
    case TimeFault::kFrom:
    case TimeFault::kTo:
    case TimeFault::kOrder:
      throw py::value_error("window=" + Repr(window) +
                            ": give (from, to), finite times with from before to, in samples "
                            "or, with rate, in seconds");
    case TimeFault::kNotPaper:
      throw py::value_error(
          "rate and window set the paper figure's time axis: give style=\"paper\"");
    default:
      return time;
  }
}

// Refuses a time axis the figure cannot have: on a study, or a window outside the signal.
void CheckWindow(const PaperTime& time, const DocumentFigure& figure) {
  // With a rate, both the signal's span and the window are in seconds; without one they are in
  // samples, as the message's unit shows.
  const std::optional<TimeFault> fault = WindowFault(time, figure.samples);
  if (!fault) return;
  if (fault == TimeFault::kNoSignal)
    throw py::value_error(
        "rate and window set the time axis of a run, a recognition or a "
        "segmentation; a study's figure has none");
  // Any other fault means the window falls outside this span, which the message gives.
  const TimeSpan signal = SignalSpan(*figure.samples, time.rate);
  throw py::value_error("window: it must lie within the signal, which runs from " +
                        formats::Shortest(signal.low) + " to " + formats::Shortest(signal.high) +
                        (time.rate ? " s" : " samples"));
}

py::bytes Figure(const std::string& document, const std::string& format, const py::object& size,
                 const py::object& dpiGiven, const py::object& dictionaryGiven,
                 const py::object& startErrorGiven, const py::object& styleGiven,
                 const py::object& rate, const py::object& window) {
  FigureStyle style;
  // start_error keeps FlagOf's optional as it is, while dictionary's value is taken out of it.
  style.withDictionary = *FlagOf(dictionaryGiven, "dictionary");
  style.startError = FlagOf(startErrorGiven, "start_error");
  style.look = LookOf(styleGiven);
  style.time = TimeOf(style.look, rate, window);
  const FigureFormat figureFormat = FormatNamed(format);
  // A missing dpi becomes one below kLowestDpi, so None is refused by the range check with the
  // same message.
  const Int64 dpi = WholeOf(dpiGiven, "dpi").value_or(kLowestDpi - 1);
  if (dpi < kLowestDpi || dpi > kHighestDpi)
    throw py::value_error("dpi=" + std::to_string(dpi) + ": give " + std::to_string(kLowestDpi) +
                          ".." + std::to_string(kHighestDpi));
  const std::optional<PixelSize> asked =
      size.is_none() ? std::nullopt : std::optional(SizeOf(size));
  // The application is made with the GIL held and only after every argument check, so a refused
  // argument never starts Qt.
  EnsureApplication();
  const std::string bytes = [&] {
    // Qt draws the text of one figure at a time: its fonts are shared by the whole process.
    const py::gil_scoped_release released;
    // The static mutex makes every `_figure` call in the process draw one at a time, while other
    // Python threads run because the GIL is released.
    static std::mutex drawing;
    const std::lock_guard<std::mutex> lock(drawing);
    DocumentFigure figure;
    try {
      figure = FigureOfDocument(formats::ParseDocument(document), style);
    } catch (const formats::FormatError& bad) {
      // py::value_error is a plain C++ exception, so it can be thrown without the GIL; it becomes
      // Python's ValueError after the guard has taken the GIL back during unwinding.
      throw py::value_error(bad.Message());
    }
    CheckWindow(style.time, figure);
    const std::optional<PixelSize> drawn =
        asked ? asked : ScaledSize(figure.defaultSize, static_cast<int>(dpi));
    if (!drawn)
      throw py::value_error("dpi=" + std::to_string(dpi) +
                            ": the default size would be more than " +
                            std::to_string(kLargestSize.width) + "x" +
                            std::to_string(kLargestSize.height) + " pixels; give size");
    return RenderFigure(figureFormat, *drawn, static_cast<int>(dpi), figure.paint);
  }();
  // The rendered file's bytes are copied into a Python bytes object.
  return py::bytes(bytes);
}

}  // namespace

void DefineFigure(py::module_& module) {
  module.def("_figure", &Figure, py::arg("document"), py::arg("format"), py::arg("size"),
             py::arg("dpi"), py::arg("dictionary"), py::arg("start_error"), py::arg("style"),
             py::arg("rate"), py::arg("window"));
}

}  // namespace tesselo::python
