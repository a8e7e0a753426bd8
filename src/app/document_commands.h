#pragma once
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/file_questions.h"
#include "app/recent_files.h"

class QPrinter;

namespace tesselo {

class CMainFrame;
struct DicTable;
struct OpenedRecognition;
struct OpenedWords;
namespace formats {
struct RunDocument;
}

// The File and Edit menus' commands: what the left column shows saved to a file and opened
// again, copied, pasted, printed; a new dictionary; every change of the dictionary undone and
// done again. The frame's title names the file of what the left column shows, marked while
// words or a result are in no file.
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
  void OnEditRedo();
  void OnEditCopy();
  void OnEditPaste();
  void OnEditAddWord();

  // Makes `edit` of the dictionary one step that Undo takes back, named `what`, when it changes
  // anything: every change a person makes goes through here.
  void EditDictionary(const QString& what, const std::function<void(DicTable&)>& edit);
  const QUndoStack& History() const { return history_; }

  // Whether words or a result are in no file, so that closing would lose them.
  bool HasUnsavedWork();
  // Asks, when there is unsaved work, whether to save it (each part through Save As), lose it,
  // or not close; returns whether the program may close.
  bool MayClose();
  // While "Create" runs, the commands that would change what it works on wait.
  void SetCreating(bool creating);
  // The title: the shown file's name, the program's title and the mark of unsaved work.
  void UpdateTitle();

  // The printer the print commands use, as Print Setup left it.
  QPrinter& Printer();

 private:
  // What a file holds: the dictionary's words, or the result the result view shows.
  enum class Kept { kWords, kResult };

  void ConnectCommands();
  Kept Shown() const;
  bool WordsUnsaved();
  bool ResultUnsaved() const;
  // Whether the dictionary holds words that no file opened or saved since holds, so that
  // replacing it would lose them; asks the person then.
  bool MayReplaceWords();
  void KeepWordsAsSaved();
  QString& FileOf(Kept kept);
  bool SaveAs(Kept kept);
  bool SaveTo(const QString& path, Kept kept);
  std::optional<QString> SavedName(const QString& path, Kept kept);
  std::optional<std::string> SavedBytes(const QString& path, Kept kept);
  void ShowRun(formats::RunDocument& run, const QString& path);
  void ShowRecognition(OpenedRecognition& recognition, const QString& path);
  void ShowWords(const OpenedWords& words, const QString& path);
  void Remember(const QString& path);
  void UpdateRecentFiles();
  void UpdateCommandItems();

  CMainFrame& frame_;
  RecentFiles recent_;
  QString dictionaryFile_;
  QString recognitionFile_;
  std::string savedWords_;  // the word file's text of the words last opened or saved
  std::unique_ptr<QPrinter> printer_;
  QUndoStack history_;
  bool creating_ = false;
};

}  // namespace tesselo
