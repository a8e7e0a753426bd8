#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "app/file_questions.h"
#include "app/recent_files.h"

class QPrinter;

namespace tesselo {

class CMainFrame;
struct OpenedRecognition;
struct OpenedWords;
namespace formats {
struct RunDocument;
}

// The File and Edit menus' commands: what the left column shows saved to a file and opened
// again, copied, pasted, printed; a new dictionary; the last letter or word taken back.
// Saved and opened are the documents the commands write: a run's of `tesselo-experiment
// --json` (or its figure as `tesselo-figure` draws it), a recognition's of
// `tesselo-recognize --json`, and word files.
class DocumentCommands : public QObject {
  Q_OBJECT

 public:
  explicit DocumentCommands(CMainFrame& frame);
  ~DocumentCommands() override;

  // The dialogs' answers; tests put their own in place.
  FileQuestions questions;

  void OnFileNew();
  void OnFileOpen();
  // Opens the file, a run, a recognition or a word file: shows it, or names the file and the
  // problem in a message and changes nothing.
  void Open(const QString& path);
  void OnFileSave();
  void OnFileSaveAs();
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnFilePrintSetup();
  void OnEditUndo();
  void OnEditCopy();
  void OnEditPaste();

  // The printer the print commands use, as Print Setup left it.
  QPrinter& Printer();

 private:
  void ConnectCommands();
  // Whether the dictionary holds words that no file opened or saved since holds, so that
  // replacing it would lose them; asks the person then.
  bool MayReplaceWords();
  void KeepWordsAsSaved();
  QString& ShownFile();
  void SaveTo(const QString& path);
  std::optional<QString> SavedName(const QString& path, bool result);
  std::optional<std::string> SavedBytes(const QString& path);
  void ShowRun(formats::RunDocument& run, const QString& path);
  void ShowRecognition(OpenedRecognition& recognition, const QString& path);
  void ShowWords(const OpenedWords& words, const QString& path);
  void Remember(const QString& path);
  void UpdateRecentFiles();
  void UpdateEditItems();

  CMainFrame& frame_;
  RecentFiles recent_;
  QString dictionaryFile_;
  QString recognitionFile_;
  std::string savedWords_;  // the word file's text of the words last opened or saved
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace tesselo
