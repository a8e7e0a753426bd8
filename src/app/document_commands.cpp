/*
 * Carries out the main frame's File and Edit commands: opening runs, recognitions and word files;
 * saving words, run documents, recognitions or figures; printing; and undoable dictionary edits.
 * What Save and Save As act on follows the view: the result view saves the result, any other view
 * the words, and FileOf keeps one remembered file for each. Every dictionary change passes through
 * EditDictionary, which records a DictionaryStep only when the contents really changed. Unsaved
 * words are detected by comparing the word file text with the text kept by KeepWordsAsSaved. The
 * menu items, title and recent-files submenu are refreshed on view changes, undo-index changes,
 * saves and SetCreating.
 */
#include "app/document_commands.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <cmath>
#include <sstream>
#include <utility>
#include <variant>

#include "app/add_word_dialog.h"
#include "app/control_panel.h"
#include "app/main_frame.h"
#include "app/menu_commands.h"
#include "app/message_box.h"
#include "app/opened_file.h"
#include "app/params_choice.h"
#include "app/program_language.h"
#include "app/program_state.h"
#include "app/shown_figure.h"
#include "app/utf8_text.h"
#include "experiment/parameter_checks.h"
#include "experiment/series_presets.h"
#include "formats/run_document.h"
#include "formats/whole_file.h"
#include "formats/word_file.h"
#include "model/series_model.h"
#include "views/dic_wnd.h"
#include "views/dlg_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {

namespace {

namespace command = menu_command;

// Qt file dialog filters: each entry is a description with its patterns in parentheses, and
// entries are separated by ";;".
constexpr char kOpenFilter[] = "Runs, recognitions and word files (*.json *.txt);;All files (*)";
constexpr char kRunFilter[] = "Run documents (*.json);;Figures (*.png *.svg *.pdf)";
constexpr char kRecognitionFilter[] = "Recognition documents (*.json);;Figures (*.png *.svg *.pdf)";
constexpr char kWordFilter[] = "Word files (*.txt);;All files (*)";
constexpr char kWordsWouldBeLost[] =
    "The dictionary holds words that no file keeps. Replace them all the same?";
constexpr char kNoRunDocument[] =
    "The result shown is not that of a completed run, so it has no document: press "
    "\"Create\" to run the experiment again, or save the figure (.png, .svg, .pdf).";
constexpr char kNoWordToSave[] = "The dictionary has no word to save.";

// The dictionary lives in the dictionary view, and every command here reaches it through this
// function.
DicTable& DictionaryOf(const CMainFrame& frame) { return frame.DicWnd->dictionary; }

// The alphabet size is passed to each reader and to the add-word dialog as the bound on letter
// numbers.
int LetterCount() { return Model().alphabet->AlSize; }

}  // namespace

DocumentCommands::DocumentCommands(CMainFrame& frame)
    : QObject(&frame), questions(DialogQuestions(&frame)), frame_(frame) {
  ConnectCommands();
  // The enabled items and the title depend on both the view shown and the undo state, so both
  // signals refresh both.
  connect(&frame_, &CMainFrame::ViewChanged, this, [this] {
    UpdateCommandItems();
    UpdateTitle();
  });
  connect(&history_, &QUndoStack::indexChanged, this, [this] {
    UpdateCommandItems();
    UpdateTitle();
  });
  // The submenu must exist before UpdateRecentFiles runs, because that function reads
  // item->menu().
  frame_.Action(command::kRecentFile)->setMenu(new QMenu(&frame_));
  UpdateRecentFiles();
}

// The history clears itself as it goes, which must not reach the menu that is gone by then.
DocumentCommands::~DocumentCommands() { history_.disconnect(this); }

void DocumentCommands::ConnectCommands() {
  // Each menu command identifier paired with its handler, connected in one loop below.
  const std::pair<int, void (DocumentCommands::*)()> commands[] = {
      {command::kNew, &DocumentCommands::OnFileNew},
      {command::kOpen, &DocumentCommands::OnFileOpen},
      {command::kSave, &DocumentCommands::OnFileSave},
      {command::kSaveAs, &DocumentCommands::OnFileSaveAs},
      {command::kPrint, &DocumentCommands::OnFilePrint},
      {command::kPrintPreview, &DocumentCommands::OnFilePrintPreview},
      {command::kPrintSetup, &DocumentCommands::OnFilePrintSetup},
      {command::kUndo, &DocumentCommands::OnEditUndo},
      {command::kRedo, &DocumentCommands::OnEditRedo},
      {command::kCopy, &DocumentCommands::OnEditCopy},
      {command::kPaste, &DocumentCommands::OnEditPaste},
      {command::kAddWord, &DocumentCommands::OnEditAddWord},
  };
  for (const auto& [id, handler] : commands)
    connect(frame_.Action(id), &QAction::triggered, this, handler);
}

QPrinter& DocumentCommands::Printer() {
  // Created on first use and then kept, so a printer and page set up once carry over to later
  // prints and previews. Landscape is only the initial orientation.
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPageOrientation(QPageLayout::Landscape);
  }
  return *printer_;
}

bool DocumentCommands::MayReplaceWords() {
  // The question is asked only when words would be lost. With none unsaved, replacing goes ahead
  // silently.
  return !WordsUnsaved() || questions.agrees(QString::fromUtf8(kWordsWouldBeLost));
}

void DocumentCommands::KeepWordsAsSaved() {
  // The saved state is the word file text itself, so any edit that changes that text counts as
  // unsaved.
  savedWords_ = formats::WordFileText(DictionaryOf(frame_));
}

void DocumentCommands::OnFileNew() {
  if (!MayReplaceWords()) return;
  // Going through EditDictionary makes New undoable. It pushes nothing when the dictionary was
  // already empty.
  EditDictionary(QStringLiteral("New"), [](DicTable& dictionary) { dictionary.ResetDictionary(); });
  dictionaryFile_.clear();
  KeepWordsAsSaved();
  frame_.Panel->OnSetDictionary();
}

void DocumentCommands::OnFileOpen() {
  const QString path = questions.fileToOpen(QString::fromUtf8(kOpenFilter));
  if (!path.isEmpty()) Open(path);
}

void DocumentCommands::Open(const QString& path) {
  std::optional<OpenedFile> opened;
  try {
    // The file is read before any question is asked, so a file that fails to read leaves
    // everything as it was.
    opened = ReadOpenedFile(path.toStdString(), LetterCount());
  } catch (const formats::FormatError& bad) {
    ShowMessage("Cannot open this file:\n" + Utf8(bad.Message()));
    // A file that cannot be read is also dropped from the recent list.
    recent_.Drop(path);
    UpdateRecentFiles();
    return;
  }
  // A recognition leaves the dictionary untouched, so only runs and word files ask about unsaved
  // words.
  if (!std::holds_alternative<OpenedRecognition>(*opened) && !MayReplaceWords()) return;
  // Only the branch for the alternative held is compiled in for that type. The others are
  // discarded by if constexpr.
  std::visit(
      [&](auto& file) {
        using File = std::decay_t<decltype(file)>;
        if constexpr (std::is_same_v<File, formats::RunDocument>) ShowRun(file, path);
        if constexpr (std::is_same_v<File, OpenedRecognition>) ShowRecognition(file, path);
        if constexpr (std::is_same_v<File, OpenedWords>) ShowWords(file, path);
      },
      *opened);
  Remember(path);
}

// The run as it was shown, with the panel set as it was for the run.
void DocumentCommands::ShowRun(formats::RunDocument& run, const QString& path) {
  // The run's model replaces the program's, so the parameters and noise level shown from here on
  // are the run's.
  Model() = std::move(run.model);
  EditDictionary(QStringLiteral("Open"),
                 [&run](DicTable& dictionary) { dictionary.ReplaceWith(run.dictionary); });
  KeepWordsAsSaved();
  const std::optional<SeriesPreset> preset = PresetOfModel(Model());
  // The flag is 1 when the model matches a preset. The panel then shows that preset's choice, and
  // otherwise the choice for "another".
  frame_.DlgWnd->PresetFlag = preset ? 1 : 0;
  // The noise level is rounded to the nearest integer for the panel. For example, 2.5 becomes 3,
  // since lround rounds halves away from zero.
  frame_.Panel->ShowRunSettings(run.count, static_cast<int>(std::lround(Model().noiseLevel)),
                                ChoiceOfPreset(preset.value_or(SeriesPreset::kAnother)));
  frame_.ShowDicWnd->FoundWord = run.outcome.foundWord;
  // The path is kept with the run, so Save writes back to the document it came from.
  frame_.LastRun = ShownRun{run.seed, run.count, std::move(run.outcome), path};
  // Cleared because FileOf, SavedBytes and ResultUnsaved all prefer a recognition over LastRun
  // when both are present.
  frame_.Recognition.reset();
  frame_.Panel->ShowResult();
}

// The recognition in the result view, with the panel set as the document has it: the count
// mode, and the series parameters when its letters are the program's own.
void DocumentCommands::ShowRecognition(OpenedRecognition& recognition, const QString& path) {
  const SeriesModel& model = recognition.picture.model;
  // An equal q is taken to mean the recognition uses the program's letters. Only then are its
  // series parameters copied into the program's model and matched against the presets.
  const bool programLetters = model.q == Model().q;
  if (programLetters)
    StoreSeriesParameters(Model(),
                          {model.T_min, model.T_max, model.A_plus, model.B_minus, model.B});
  const std::optional<SeriesPreset> preset = programLetters ? PresetOfModel(model) : std::nullopt;
  if (programLetters) frame_.DlgWnd->PresetFlag = preset ? 1 : 0;
  // A recognition carries no noise level for the panel, so 0 is shown.
  frame_.Panel->ShowRunSettings(recognition.count, 0,
                                ChoiceOfPreset(preset.value_or(SeriesPreset::kAnother)));
  // The recognition is moved into the frame, which makes it the shown result in place of any run.
  frame_.Recognition = std::make_unique<OpenedRecognition>(std::move(recognition));
  recognitionFile_ = path;
  frame_.Panel->ShowResult();
}

void DocumentCommands::ShowWords(const OpenedWords& words, const QString& path) {
  EditDictionary(QStringLiteral("Open"),
                 [&words](DicTable& dictionary) { dictionary.ReplaceWith(words.dictionary); });
  dictionaryFile_ = path;
  KeepWordsAsSaved();
  // Shows the dictionary view with the words just read.
  frame_.Panel->OnSetDictionary();
}

DocumentCommands::Kept DocumentCommands::Shown() const {
  return frame_.InResultView() ? Kept::kResult : Kept::kWords;
}

// The file the words or the result were last saved to or opened from; empty for none.
QString& DocumentCommands::FileOf(Kept kept) {
  // A reference is returned so that SaveTo can record the new path where it belongs. Words use
  // dictionaryFile_. A recognition, or no run at all, uses recognitionFile_. A run keeps its file
  // inside LastRun.
  if (kept == Kept::kWords) return dictionaryFile_;
  if (frame_.Recognition || !frame_.LastRun) return recognitionFile_;
  return frame_.LastRun->file;
}

void DocumentCommands::OnFileSave() {
  const QString file = FileOf(Shown());
  // With no file yet, Save behaves as Save As.
  if (file.isEmpty())
    OnFileSaveAs();
  else
    SaveTo(file, Shown());
}

void DocumentCommands::OnFileSaveAs() { SaveAs(Shown()); }

// Returns whether the words or the result were saved.
bool DocumentCommands::SaveAs(Kept kept) {
  const bool result = kept == Kept::kResult;
  // Word files for the words; for a result, the filter follows whether a recognition or a run is
  // shown.
  const char* filter = !result ? kWordFilter : frame_.Recognition ? kRecognitionFilter : kRunFilter;
  const QString file = FileOf(kept);
  // The last file, if any, is offered again; otherwise a default name such as "run.json".
  const QString suggested = file.isEmpty() ? (result ? "run.json" : "words.txt") : file;
  const QString path = questions.fileToSave(QString::fromUtf8(filter), suggested);
  if (path.isEmpty()) return false;
  const std::optional<QString> named = SavedName(path, kept);
  return named && SaveTo(*named, kept);
}

// The file a name given to Save As is saved to: a name without an extension gets the
// document's (.json for a result, .txt for words); a result is a document (.json) or a figure
// (.png, .svg, .pdf), and any other extension is refused with a message.
std::optional<QString> DocumentCommands::SavedName(const QString& path, Kept kept) {
  const bool result = kept == Kept::kResult;
  const QString suffix = QFileInfo(path).suffix().toLower();
  // For example, "trial" becomes "trial.json" for a result and "trial.txt" for words.
  if (suffix.isEmpty()) return path + (result ? ".json" : ".txt");
  // Words keep any extension. A result keeps .json, or an extension that FormatOf recognizes as a
  // figure.
  if (!result || suffix == "json" || FormatOf(path.toStdString())) return path;
  ShowMessage("Cannot save \"" + path + "\":\nthe result is saved as a document (.json) or a " +
              "figure (.png, .svg, .pdf); give the name one of these extensions.");
  return std::nullopt;
}

// What the file of that name holds: the figure when the name asks for one, else the
// document; nothing, with a message, when there is none.
std::optional<std::string> DocumentCommands::SavedBytes(const QString& path, Kept kept) {
  if (kept == Kept::kWords) {
    // An empty dictionary produces no words file.
    if (DictionaryOf(frame_).NWords < 1) {
      ShowMessage(QString::fromUtf8(kNoWordToSave));
      return std::nullopt;
    }
    return formats::WordFileText(DictionaryOf(frame_));
  }
  // A figure extension wins, so even a recognition can be saved as its picture.
  if (const auto format = FormatOf(path.toStdString()))
    return FigureFileBytes(LeftColumnFigure(frame_), *format);
  // A recognition is saved as the text it was opened from, unchanged.
  if (frame_.Recognition) return frame_.Recognition->text;
  if (!frame_.LastRun) {
    ShowMessage(QString::fromUtf8(kNoRunDocument));
    return std::nullopt;
  }
  const ShownRun& run = *frame_.LastRun;
  // The run document is built from the program's current model, together with the seed, count and
  // outcome kept from the run.
  return formats::RunDocumentText({run.seed, run.count, Model(), run.outcome});
}

// Returns whether the file was written.
bool DocumentCommands::SaveTo(const QString& path, Kept kept) {
  const std::optional<std::string> bytes = SavedBytes(path, kept);
  if (!bytes) return false;
  // WriteWholeFile gives an error text on failure and nothing on success.
  if (const auto failed = formats::WriteWholeFile(path.toStdString(), *bytes)) {
    ShowMessage("Cannot save \"" + path + "\":\n" + Utf8(*failed));
    return false;
  }
  // Recorded only after a successful write, so a failed save keeps the earlier file. A figure's
  // path is recorded too, which makes a later Save write the figure again.
  FileOf(kept) = path;
  if (!FormatOf(path.toStdString())) {  // a figure is not a document the program opens
    // A run document also holds the dictionary, so saving one marks the words as saved. A
    // recognition document does not.
    if (kept == Kept::kWords || !frame_.Recognition) KeepWordsAsSaved();
    Remember(path);
  }
  UpdateTitle();
  return true;
}

void DocumentCommands::Remember(const QString& path) {
  recent_.Add(path);
  UpdateRecentFiles();
}

// The items "&1 FILE" to "&4 FILE", each opening its file.
void DocumentCommands::UpdateRecentFiles() {
  QAction* item = frame_.Action(command::kRecentFile);
  QMenu* menu = item->menu();
  // The submenu is rebuilt from scratch each time. The path is captured by value so that each item
  // keeps its own file.
  menu->clear();
  const QStringList files = recent_.Files();
  for (int i = 0; i < files.size(); ++i) {
    const QString file = files[i];
    // Numbering from 1 gives each item a keyboard mnemonic: "&1" underlines 1.
    connect(menu->addAction(QString("&%1 %2").arg(i + 1).arg(file)), &QAction::triggered, this,
            [this, file] { Open(file); });
  }
  UpdateCommandItems();
}

// Undo, Redo, Paste and Add Word change the dictionary, which is shown in the dictionary view
// only; while "Create" runs, nothing changes the dictionary or the documents. Recent File is
// greyed while it lists nothing.
void DocumentCommands::UpdateCommandItems() {
  // Dictionary edits are allowed only outside the result view and while no "Create" runs.
  const bool editable = !frame_.InResultView() && !creating_;
  frame_.Action(command::kUndo)->setEnabled(editable && history_.canUndo());
  frame_.Action(command::kRedo)->setEnabled(editable && history_.canRedo());
  frame_.Action(command::kPaste)->setEnabled(editable);
  frame_.Action(command::kAddWord)->setEnabled(editable);
  for (const int item : {command::kNew, command::kOpen})
    frame_.Action(item)->setEnabled(!creating_);
  // Recent files stay greyed while a run goes on, as New and Open are.
  frame_.Action(command::kRecentFile)->setEnabled(!creating_ && !recent_.Files().isEmpty());
}

void DocumentCommands::SetCreating(bool creating) {
  creating_ = creating;
  UpdateCommandItems();
  UpdateTitle();
}

namespace {

// One change of the dictionary: the table before it and after it.
class DictionaryStep : public QUndoCommand {
 public:
  // after_ copies the dictionary at construction time, which is already after the edit.
  DictionaryStep(DicTable& dictionary, DicTable before, const QString& what)
      : QUndoCommand(what),
        dictionary_(dictionary),
        before_(std::move(before)),
        after_(dictionary) {}

  // The change is made when the step is recorded.
  void redo() override {
    // QUndoStack::push calls redo at once, but the edit has already been made. The first call only
    // marks it; later redos restore after_.
    if (made_) dictionary_.ReplaceWith(after_);
    made_ = true;
  }
  void undo() override { dictionary_.ReplaceWith(before_); }

 private:
  DicTable& dictionary_;
  DicTable before_;
  DicTable after_;
  bool made_ = false;
};

}  // namespace

void DocumentCommands::EditDictionary(const QString& what,
                                      const std::function<void(DicTable&)>& edit) {
  DicTable& dictionary = DictionaryOf(frame_);
  DicTable before = dictionary;
  edit(dictionary);
  // An edit that changes nothing pushes no step, so Undo never meets empty steps. The stack takes
  // ownership of the command.
  if (!SameContents(before, dictionary))
    history_.push(new DictionaryStep(dictionary, std::move(before), what));
}

void DocumentCommands::OnEditUndo() {
  // Checking the item's state applies the same rules however the command arrives.
  if (frame_.Action(command::kUndo)->isEnabled()) history_.undo();
}

void DocumentCommands::OnEditRedo() {
  if (frame_.Action(command::kRedo)->isEnabled()) history_.redo();
}

// The picture, with the document as text beside it.
void DocumentCommands::OnEditCopy() {
  // The clipboard takes ownership of the MIME data once it is set.
  auto* data = new QMimeData;
  data->setImageData(FigureImage(LeftColumnFigure(frame_)));
  std::string text;
  // The text follows the view: the word file text, a recognition's text, or a run's document. It
  // stays empty for a result view that has neither.
  if (!frame_.InResultView())
    text = formats::WordFileText(DictionaryOf(frame_));
  else if (frame_.Recognition)
    text = frame_.Recognition->text;
  else if (frame_.LastRun)
    text = formats::RunDocumentText(
        {frame_.LastRun->seed, frame_.LastRun->count, Model(), frame_.LastRun->outcome});
  data->setText(Utf8(text));
  QGuiApplication::clipboard()->setMimeData(data);
}

// Word lines, as a word file holds them, added after the dictionary's words, as one step.
void DocumentCommands::OnEditPaste() {
  if (!frame_.Action(command::kPaste)->isEnabled()) return;
  DicTable& dictionary = DictionaryOf(frame_);
  std::vector<std::vector<int>> words;
  try {
    std::istringstream in(QGuiApplication::clipboard()->text().toStdString());
    // Parsing happens before any change, so a malformed clipboard leaves the dictionary untouched.
    words = formats::ReadWords(in, "the clipboard", LetterCount());
  } catch (const formats::FormatError& bad) {
    ShowMessage(
        "Nothing was pasted: the clipboard holds no word lines (one word a line, as "
        "letter numbers L1,L2,...).\n" +
        Utf8(bad.Message()));
    return;
  }
  // Pasting is all or nothing. For example, with room for 2 more words, a clipboard holding 3
  // words adds none.
  const int room = DicTable::kMaxWords - dictionary.NWords;
  if (static_cast<int>(words.size()) > room) {
    ShowMessage(QString("Nothing was pasted: the clipboard holds %1 words, and the dictionary "
                        "has room for %2 more.")
                    .arg(words.size())
                    .arg(room));
    return;
  }
  EditDictionary(QStringLiteral("Paste"), [&words](DicTable& table) {
    // An open word is finished first, so the pasted words are added after it instead of continuing
    // it.
    if (table.WordOpen) table.FinishWord();
    for (const std::vector<int>& word : words) table.AddWord(word);
  });
}

// A word typed as its letters' numbers, added after the dictionary's words.
void DocumentCommands::OnEditAddWord() {
  if (!frame_.Action(command::kAddWord)->isEnabled()) return;
  // Checked before the dialog opens, so nobody types a word that cannot be stored.
  if (DictionaryOf(frame_).NWords >= DicTable::kMaxWords) {
    ShowMessage(QString("The dictionary holds %1 words, as many as it can: remove one first.")
                    .arg(DicTable::kMaxWords));
    return;
  }
  AddWordDlg dialog(LetterCount(), &frame_);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::vector<int> word = dialog.Word();
  // One undo step per added word.
  EditDictionary(QStringLiteral("Add Word"), [&word](DicTable& table) {
    if (table.WordOpen) table.FinishWord();
    table.AddWord(word);
  });
}

bool DocumentCommands::WordsUnsaved() {
  const DicTable& dictionary = DictionaryOf(frame_);
  // An empty dictionary never counts as unsaved, whatever was saved before.
  return dictionary.NWords >= 1 && formats::WordFileText(dictionary) != savedWords_;
}

// An opened recognition is in its file; a run is until its document or figure is saved.
bool DocumentCommands::ResultUnsaved() const {
  // A run counts as unsaved until its file is set, which saving either its document or a figure
  // does.
  return !frame_.Recognition && frame_.LastRun && frame_.LastRun->file.isEmpty();
}

bool DocumentCommands::HasUnsavedWork() { return WordsUnsaved() || ResultUnsaved(); }

// The result is saved first: a run's document keeps its words too.
bool DocumentCommands::MayClose() {
  const bool words = WordsUnsaved();
  const bool result = ResultUnsaved();
  if (!words && !result) return true;
  const QString what = words && result ? "The words and the result are"
                       : words         ? "The words are"
                                       : "The result is";
  // Only an answer to save goes on to the saving below. Cancel keeps the window open, and Discard
  // closes without saving.
  switch (questions.saveChanges(what + " in no file. Save them before closing?")) {
    case SaveAnswer::kCancel:
      return false;
    case SaveAnswer::kDiscard:
      return true;
    case SaveAnswer::kSave:
      break;
  }
  // Cancelling Save As for the result cancels the close. Saving a run document marks the words as
  // saved, so the words are checked again rather than reusing `words`.
  if (result && !SaveAs(Kept::kResult)) return false;
  return !WordsUnsaved() || SaveAs(Kept::kWords);
}

void DocumentCommands::UpdateTitle() {
  const QString file = FileOf(Shown());
  const QString title = ProgramText(kFrameTitle);
  // "[*]" is where Qt shows the modified mark when setWindowModified(true) is in effect.
  frame_.setWindowTitle(file.isEmpty() ? title + "[*]"
                                       : QFileInfo(file).fileName() + "[*] - " + title);
  frame_.setWindowModified(HasUnsavedWork());
}

void DocumentCommands::OnFilePrint() {
  QPrinter& printer = Printer();
  // The figure is printed only when the printer dialog is accepted.
  if (questions.printerChosen(printer)) PrintFigure(LeftColumnFigure(frame_), printer);
}

void DocumentCommands::OnFilePrintPreview() {
  const ShownFigure figure = LeftColumnFigure(frame_);
  // The figure is captured once, so every repaint of the preview prints the same figure.
  questions.preview(Printer(), [&figure](QPrinter& printer) { PrintFigure(figure, printer); });
}

void DocumentCommands::OnFilePrintSetup() { questions.pageSetUp(Printer()); }

}  // namespace tesselo
