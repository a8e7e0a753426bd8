#pragma once
#include <QImage>
#include <QSize>

#include "pictures/figure_file.h"

class QPainter;
class QPrinter;
class QRectF;

namespace tesselo {

class CMainFrame;

// The picture of the left column, for its files, the clipboard and the printer: in the
// result view the figure of the run (or of the recognition) shown, as `tesselo-figure` draws
// it at its default size; in the dictionary view the alphabet and the dictionary windows as
// they are on the screen.
struct ShownFigure {
  PixelSize size;
  Painting paint;
};

ShownFigure LeftColumnFigure(const CMainFrame& frame);

// The figure in a file of the format (a PNG, an SVG or a PDF), at the default resolution.
std::string FigureFileBytes(const ShownFigure& figure, FigureFormat format);

// The figure as an image of its size.
QImage FigureImage(const ShownFigure& figure);

// The figure drawn as lines, fills and text rather than as an image, scaled to fit `page`
// (in the painter's pixels) with its aspect ratio kept, and centred on it.
void PaintFigureFitted(const ShownFigure& figure, QPainter& painter, const QRectF& page);

// The figure on one page of the printer, fitted to the page's printable area as the page is
// oriented (PaintFigureFitted).
void PrintFigure(const ShownFigure& figure, QPrinter& printer);

}  // namespace tesselo
