/*
 * Supplies the figures' 9-point DejaVu Sans font, first registering the font file with Qt when the
 * file exists.
 */
#include "pictures/picture_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

namespace tesselo {
namespace {

const char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void RegisterFontFile() {
  // Runs once per process; when registration fails, Qt matches the family by name.
  static const bool registered = [] {
    return QFile::exists(kFontFile) && QFontDatabase::addApplicationFont(kFontFile) >= 0;
  }();
  static_cast<void>(registered);
}

}  // namespace

QFont PictureFont() {
  RegisterFontFile();
  return QFont(QStringLiteral("DejaVu Sans"), 9);
}

}  // namespace tesselo
