#pragma once
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace tesselo {

// What the File and Edit commands ask the person, each through a modal dialog: the file to
// open, the name to save under, whether words may be lost, and the printer and page to print
// on. Tests put answers of their own in place of the dialogs.
// The answers to whether work that no file keeps is to be saved first.
enum class SaveAnswer { kSave, kDiscard, kCancel };

struct FileQuestions {
  // The file chosen to open; empty when none was.
  std::function<QString(const QString& filter)> fileToOpen;
  // The name chosen to save under, starting from `suggested`; empty when none was.
  std::function<QString(const QString& filter, const QString& suggested)> fileToSave;
  // Whether the person agrees to what the question proposes.
  std::function<bool(const QString& question)> agrees;
  // Whether to save what the question names before it is lost, to lose it, or to go back.
  std::function<SaveAnswer(const QString& question)> saveChanges;
  // Whether the person chose to print on the printer, set up as they chose.
  std::function<bool(QPrinter& printer)> printerChosen;
  // The printer's page set up by the person; false when they cancelled.
  std::function<bool(QPrinter& printer)> pageSetUp;
  // Shows the pages `print` paints on the printer until the person closes the preview.
  std::function<void(QPrinter& printer, const std::function<void(QPrinter&)>& print)> preview;
};

// The questions asked through the standard dialogs, over `parent`.
FileQuestions DialogQuestions(QWidget* parent);

}  // namespace tesselo
