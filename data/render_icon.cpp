// Renders the program's SVG icon into a square PNG of a given size, and checks such a PNG.
//
//   render_icon SVG SIZE PNG          draws SVG into a SIZE x SIZE PNG with a transparent ground
//   render_icon --check SIZE PNG      fails unless PNG is SIZE x SIZE, with an alpha channel, and
//                                     has both painted and transparent pixels
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

namespace {

QImage render(const QString& svgPath, int size) {
  QSvgRenderer renderer(svgPath);
  if (!renderer.isValid()) return {};
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return image;
}

bool hasPaintedAndTransparentPixels(const QImage& image) {
  bool painted = false;
  bool transparent = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(image.pixel(x, y));
      painted = painted || alpha == 255;
      transparent = transparent || alpha == 0;
    }
  }
  return painted && transparent;
}

int renderCommand(const QString& svgPath, int size, const QString& pngPath) {
  const QImage image = render(svgPath, size);
  if (image.isNull()) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(svgPath));
    return 1;
  }
  if (!image.save(pngPath, "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(pngPath));
    return 1;
  }
  return 0;
}

int checkCommand(int size, const QString& pngPath) {
  const QImage image(pngPath, "PNG");
  if (image.isNull()) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(pngPath));
    return 1;
  }
  if (image.size() != QSize(size, size) || !image.hasAlphaChannel() ||
      !hasPaintedAndTransparentPixels(image)) {
    std::fprintf(stderr, "render_icon: %s is %dx%d%s, not a %dx%d icon on a transparent ground\n",
                 qPrintable(pngPath), image.width(), image.height(),
                 image.hasAlphaChannel() ? "" : " without alpha", size, size);
    return 1;
  }
  return 0;
}

int usage() {
  std::fprintf(stderr, "usage: render_icon SVG SIZE PNG\n       render_icon --check SIZE PNG\n");
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) return usage();
  const QString first = QString::fromLocal8Bit(argv[1]);
  bool sizeIsNumber = false;
  const int size = QString::fromLocal8Bit(argv[2]).toInt(&sizeIsNumber);
  if (!sizeIsNumber || size <= 0) return usage();
  const QString png = QString::fromLocal8Bit(argv[3]);
  return first == "--check" ? checkCommand(size, png) : renderCommand(first, size, png);
}
