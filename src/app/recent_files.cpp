/*
 * Keeps the recent-file list as one string list under a single settings key, read and rewritten
 * whole on every change.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace tesselo {

namespace {
constexpr char kKey[] = "recentFiles";
}  // namespace

QStringList RecentFiles::Files() const { return QSettings().value(kKey).toStringList(); }

void RecentFiles::Add(const QString& path) {
  // Absolute paths make one file, reached by different relative paths, a single entry; removing it
  // before prepending keeps it once.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = Files();
  files.removeAll(absolute);
  files.prepend(absolute);
  Store(files.mid(0, kKept));
}

void RecentFiles::Drop(const QString& path) {
  QStringList files = Files();
  files.removeAll(QFileInfo(path).absoluteFilePath());
  Store(files);
}

void RecentFiles::Store(const QStringList& files) { QSettings().setValue(kKey, files); }

}  // namespace tesselo
