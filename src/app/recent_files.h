#pragma once
#include <QString>
#include <QStringList>

namespace tesselo {

// The last files opened or saved, the latest first, kept between sessions in the
// application's settings.
class RecentFiles {
 public:
  static constexpr int kKept = 4;

  QStringList Files() const;
  // Puts the file first, once, dropping the oldest beyond kKept.
  void Add(const QString& path);
  // Drops the file, which could not be opened.
  void Drop(const QString& path);

 private:
  void Store(const QStringList& files);
};

}  // namespace tesselo
