/*
 * Turns a Painting into the bytes of a PNG, SVG or PDF held in memory. RenderFigure picks a writer
 * by format. Each writer opens a QBuffer on a QByteArray, prepares its device at the pixel size
 * and resolution, and runs Paint, which sets the pictures' font and calls the painting over (0,
 * 0)..size.
 */
#include "pictures/figure_file.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "pictures/picture_font.h"

namespace tesselo {
namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kPointsPerInch = 72.0;

// Each byte goes through unsigned char, so bytes above 127 never reach std::tolower as negative
// values.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The strict comparison means a bare ".png", with nothing before the extension, does not match.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void Paint(QPaintDevice& device, PixelSize size, const Painting& paint) {
  // The painter ends when it leaves scope here, before the caller reads the device's bytes.
  QPainter painter(&device);
  painter.setFont(PictureFont());
  paint(painter, QRect(0, 0, size.width, size.height));
}

QByteArray Png(PixelSize size, int dpi, const Painting& paint) {
  QImage image(size.width, size.height, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Example: 96 dpi gives lround(96 / 0.0254) = 3780 dots per metre, stored with the PNG.
  const int dotsPerMetre = static_cast<int>(std::lround(dpi / kMetresPerInch));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  Paint(image, size, paint);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray Svg(PixelSize size, int dpi, const Painting& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(size.width, size.height));
  // The view box equals the size, so the painting's pixel coordinates are the SVG's user units.
  svg.setViewBox(QRect(0, 0, size.width, size.height));
  svg.setResolution(dpi);
  svg.setTitle("Tesselo");
  Paint(svg, size, paint);
  return bytes;
}

QByteArray Pdf(PixelSize size, int dpi, const Painting& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setCreator("Tesselo");
    pdf.setResolution(dpi);
    // The page is the pixel size expressed in points at dpi. Example: 1000 x 560 pixels at 96 dpi
    // is 750 x 420 points.
    const QSizeF points(size.width * kPointsPerInch / dpi, size.height * kPointsPerInch / dpi);
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    // Zero margins and ExactMatch make the painted area the whole page.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    Paint(pdf, size, paint);
  }
  return bytes;
}

}  // namespace

std::optional<FigureFormat> FormatOf(const std::string& path) {
  const std::string lowered = Lowered(path);
  if (EndsWith(lowered, ".png")) return FigureFormat::kPng;
  if (EndsWith(lowered, ".svg")) return FigureFormat::kSvg;
  if (EndsWith(lowered, ".pdf")) return FigureFormat::kPdf;
  return std::nullopt;
}

std::string RenderFigure(FigureFormat format, PixelSize size, int dpi, const Painting& paint) {
  QByteArray bytes;
  switch (format) {
    case FigureFormat::kPng:
      bytes = Png(size, dpi, paint);
      break;
    case FigureFormat::kSvg:
      bytes = Svg(size, dpi, paint);
      break;
    case FigureFormat::kPdf:
      bytes = Pdf(size, dpi, paint);
      break;
  }
  return bytes.toStdString();
}

}  // namespace tesselo
