/*
 * Builds the FileQuestions used outside tests: each member is a lambda that opens a modal Qt
 * dialog over `parent` and turns its result into what the struct promises. The lambdas capture
 * only the parent pointer, so that widget must outlive them.
 */
#include "app/file_questions.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/message_box.h"

namespace tesselo {

FileQuestions DialogQuestions(QWidget* parent) {
  FileQuestions questions;
  questions.fileToOpen = [parent](const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), filter);
  };
  questions.fileToSave = [parent](const QString& filter, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), suggested, filter);
  };
  // Only Yes counts as agreement; any other answer, closing the box included, is a refusal.
  questions.agrees = [parent](const QString& question) {
    return QMessageBox::question(parent, QString::fromUtf8(kApplicationTitle), question) ==
           QMessageBox::Yes;
  };
  questions.saveChanges = [parent](const QString& question) {
    // Save is the default button, so Enter saves; any answer other than Save or Discard, closing
    // the box included, gives kCancel.
    switch (QMessageBox::question(parent, QString::fromUtf8(kApplicationTitle), question,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
      case QMessageBox::Save:
        return SaveAnswer::kSave;
      case QMessageBox::Discard:
        return SaveAnswer::kDiscard;
      default:
        return SaveAnswer::kCancel;
    }
  };
  questions.printerChosen = [parent](QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  questions.pageSetUp = [parent](QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  questions.preview = [parent](QPrinter& printer, const std::function<void(QPrinter&)>& print) {
    QPrintPreviewDialog dialog(&printer, parent);
    // Capturing `print` by reference holds because exec() below blocks until the preview closes,
    // so every paintRequested arrives while `print` still lives.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&print](QPrinter* pages) { print(*pages); });
    dialog.exec();
  };
  return questions;
}

}  // namespace tesselo
