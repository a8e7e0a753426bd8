#pragma once
#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <map>
#include <memory>
#include <optional>

#include "app/opened_file.h"
#include "app/shown_run.h"

class QAction;
class QMenu;
class QShortcut;
class QToolBar;

namespace tesselo {

class CAlphWnd;
class CResultWnd;
class CDicWnd;
class CDlgWnd;
class rDataDlg;
class CShowDicWnd;
class DocumentCommands;
class CreateProgress;

// The program's title, which the main window's title ends with.
inline constexpr char kFrameTitle[] =
    "Распознавание квазипериодической последовательности, включающей серии идентичных "
    "фрагментов.";

// The main window: the menu, and a client area with the drawing windows in a left column
// and the control panel, with the statistics window under it, in a right column.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // `screen` is the size of the screen the frame covers; the control panel's layout is
  // chosen against it.
  explicit CMainFrame(QSize screen);
  ~CMainFrame() override;

  // Creates the frame's window: its title and menu, then its child windows (OnCreate).
  void LoadFrame();
  int OnCreate();
  // Lays the child windows out for a client area of cx x cy pixels.
  void OnSize(int cx, int cy);

  // The two views of the left column.
  void ShowResultView();
  void ShowDictionaryView();
  bool InResultView() const;

  QAction* AboutAction() const { return aboutAction_; }
  QAction* ExitAction() const { return exitAction_; }
  // The menu item that sends this command number.
  QAction* Action(int command) const { return actions_.at(command); }
  // The File and Edit menus' commands.
  DocumentCommands& Documents() const { return *documents_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // The status bar's report of a running "Create".
  CreateProgress* Progress() const { return progress_; }

  CAlphWnd* AlphWnd = nullptr;
  CResultWnd* ResultWnd = nullptr;
  CDicWnd* DicWnd = nullptr;
  CDlgWnd* DlgWnd = nullptr;
  rDataDlg* Panel = nullptr;  // written by the panel itself
  CShowDicWnd* ShowDicWnd = nullptr;
  QRect PanelRect;  // the kept panel's outer rectangle on the screen
  // The run the result view shows, for its document; none before the first run and after a
  // refused one.
  std::optional<ShownRun> LastRun;
  // A recognition opened from its document, which the result view shows instead of the
  // model's run; null for none.
  std::unique_ptr<OpenedRecognition> Recognition;

 signals:
  // The left column has switched to the other view.
  void ViewChanged();

 protected:
  // Asks before work that no file keeps is lost; a running "Create" is stopped.
  void closeEvent(QCloseEvent* event) override;

 private:
  void PreCreateWindow();
  void CreateMenu();
  void CreateBars();
  void ChooseControlPanel();
  void WatchCreate();
  void AddZoomItems();
  void OnCreatingChanged(bool creating);

  QSize screen_;
  QWidget* client_;
  QAction* aboutAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  std::map<int, QAction*> actions_;
  DocumentCommands* documents_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  CreateProgress* progress_ = nullptr;
  QShortcut* stopShortcut_ = nullptr;
};

// The frame class start-up creates.
class CMainFrame_Tes : public CMainFrame {
  Q_OBJECT

 public:
  explicit CMainFrame_Tes(QSize screen) : CMainFrame(screen) {}
};

// The one main frame, through which every window and dialog reaches the others.
extern CMainFrame* MainFrame;

}  // namespace tesselo
