#pragma once
#include <QImage>
#include <QSize>

#include "pictures/figure_file.h"

class QPrinter;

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

// The figure's image on one page of the printer, scaled to fit the page's printable area as
// the page is oriented, and centred on it.
void PrintFigure(const ShownFigure& figure, QPrinter& printer);

}  // namespace tesselo
