#pragma once
#include <functional>
#include <optional>
#include <string>

class QPainter;
class QRect;

// The files of figures: a picture painted into a PNG, an SVG or a PDF.
namespace tesselo {

// A picture's size in pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
};

// The resolution at which the figures' default sizes read well.
inline constexpr int kDefaultDpi = 96;

enum class FigureFormat { kPng, kSvg, kPdf };

// The format an output file's extension asks for (.png, .svg, .pdf, in any case); nothing
// for any other.
std::optional<FigureFormat> FormatOf(const std::string& path);

// Draws a figure on a painter set up with the pictures' font, in the rectangle of its size.
using Painting = std::function<void(QPainter&, const QRect&)>;

// Lets only Qt's errors through to standard error: its notes on the environment (a missing
// runtime folder, say) are left out of the messages of a program that draws figures headless.
void ReportOnlyQtErrors();

// The bytes of the figure's file: a PNG of `size` pixels, or an SVG or a one-page PDF of
// `size` pixels at `dpi` (vector, the text as text). The text is in points at `dpi`.
std::string RenderFigure(FigureFormat format, PixelSize size, int dpi, const Painting& paint);

}  // namespace tesselo
