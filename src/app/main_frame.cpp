#include "app/main_frame.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "app/control_panel.h"
#include "app/create_progress.h"
#include "app/document_commands.h"
#include "app/program_language.h"
#include "app/program_state.h"
#include "experiment/start_state.h"
#include "model/series_model.h"
#include "views/alph_wnd.h"
#include "views/dic_wnd.h"
#include "views/dlg_wnd.h"
#include "views/result_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {

CMainFrame* MainFrame = nullptr;

namespace {

// The frame's client area; every size change lays the child windows out again.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(CMainFrame& frame) : QWidget(&frame), frame_(frame) {}

 private:
  void resizeEvent(QResizeEvent* event) override {
    frame_.OnSize(event->size().width(), event->size().height());
  }
  CMainFrame& frame_;
};

// The menu's items and the commands they send. Items that no handler serves are shown
// disabled; an empty text is a separator. The File and Edit commands are the document
// commands'; a text's part after a tab is the item's shortcut.
enum class ItemAction { kNoHandler, kBar, kExit, kAbout, kDocument, kView };
struct MenuItem {
  const char* text;
  int command;
  ItemAction action;
};
struct Menu {
  const char* title;
  std::vector<MenuItem> items;
};

constexpr MenuItem kSeparator{"", 0, ItemAction::kNoHandler};
constexpr int kToolbarItem = 59392;
constexpr int kStatusBarItem = 59393;

const std::vector<Menu>& MenuResource() {
  static const std::vector<Menu> menus = {
      {"&File",
       {{"&New\tCtrl+N", 57600, ItemAction::kDocument},
        {"&Open...\tCtrl+O", 57601, ItemAction::kDocument},
        {"&Save\tCtrl+S", 57603, ItemAction::kDocument},
        {"Save &As...\tCtrl+Shift+S", 57604, ItemAction::kDocument},
        kSeparator,
        {"&Print...\tCtrl+P", 57607, ItemAction::kDocument},
        {"Print Pre&view", 57609, ItemAction::kDocument},
        {"P&rint Setup...", 57606, ItemAction::kDocument},
        kSeparator,
        {"Recent File", 57616, ItemAction::kDocument},
        kSeparator,
        {"E&xit", 57665, ItemAction::kExit}}},
      {"&Edit",
       {{"&Undo\tCtrl+Z", 57643, ItemAction::kDocument},
        {"&Redo\tCtrl+Shift+Z", 57644, ItemAction::kDocument},
        kSeparator,
        {"Cu&t\tCtrl+X", 57635, ItemAction::kNoHandler},
        {"&Copy\tCtrl+C", 57634, ItemAction::kDocument},
        {"&Paste\tCtrl+V", 57637, ItemAction::kDocument},
        kSeparator,
        {"Add &Word...\tCtrl+W", 32771, ItemAction::kDocument}}},
      // The two bars are shown and hidden by their items, which show whether they are there.
      {"&View", {{"&Toolbar", 59392, ItemAction::kBar}, {"&Status Bar", 59393, ItemAction::kBar}}},
      {"&Help", {{"&About Tesselo...", 57664, ItemAction::kAbout}}},
  };
  return menus;
}

// A child rectangle; a width or height that comes out negative is taken as zero.
QRect ChildRect(int x, int y, int width, int height) {
  return {x, y, std::max(0, width), std::max(0, height)};
}

void MoveWindow(QWidget* window, const QRect& rect) {
  if (window == nullptr) return;
  window->setGeometry(rect);
  window->update();
}

}  // namespace

CMainFrame::CMainFrame(QSize screen) : screen_(screen), client_(new ClientArea(*this)) {
  setCentralWidget(client_);
}

CMainFrame::~CMainFrame() {
  delete AlphWnd;
  delete DicWnd;
  delete ResultWnd;
  delete DlgWnd;  // with the control panel inside it
  delete ShowDicWnd;
  if (MainFrame == this) MainFrame = nullptr;
}

void CMainFrame::LoadFrame() {
  PreCreateWindow();
  CreateMenu();
  OnCreate();
}

void CMainFrame::PreCreateWindow() { setWindowTitle(ProgramText(kFrameTitle) + "[*]"); }

void CMainFrame::CreateMenu() {
  for (const Menu& menu : MenuResource()) {
    QMenu* popup = menuBar()->addMenu(QString::fromUtf8(menu.title));
    if (std::string_view(menu.title) == "&View") viewMenu_ = popup;
    for (const MenuItem& item : menu.items) {
      if (*item.text == '\0') {
        popup->addSeparator();
        continue;
      }
      const QString text = QString::fromUtf8(item.text);
      QAction* action = popup->addAction(text);
      action->setData(item.command);
      action->setEnabled(item.action != ItemAction::kNoHandler);
      action->setCheckable(item.action == ItemAction::kBar);
      // On the tool bar: the item's text without its mnemonic, shortcut and ellipsis.
      action->setIconText(text.section('\t', 0, 0).remove('&').remove(QStringLiteral("...")));
      if (text.contains('\t')) action->setShortcut(QKeySequence(text.section('\t', 1)));
      actions_[item.command] = action;
      if (item.action == ItemAction::kExit) exitAction_ = action;
      if (item.action == ItemAction::kAbout) aboutAction_ = action;
    }
  }
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
  documents_ = new DocumentCommands(*this);
  CreateBars();
}

// The tool bar holds the commands used most; each bar's View item shows and hides it and is
// checked while it is shown.
void CMainFrame::CreateBars() {
  toolBar_ = addToolBar(QStringLiteral("Toolbar"));
  toolBar_->setObjectName(QStringLiteral("toolbar"));
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const int command :
       {57600, 57601, 57603, 0, 57643, 57644, 32771, 0, 57634, 57637, 0, 57607}) {
    if (command == 0)
      toolBar_->addSeparator();
    else
      toolBar_->addAction(actions_.at(command));
  }
  const std::pair<int, QWidget*> bars[] = {{kToolbarItem, toolBar_}, {kStatusBarItem, statusBar()}};
  for (const auto& [command, bar] : bars) {
    QAction* item = actions_.at(command);
    item->setChecked(true);
    connect(item, &QAction::toggled, bar, &QWidget::setVisible);
  }
  connect(toolBar_, &QToolBar::visibilityChanged, actions_.at(kToolbarItem), &QAction::setChecked);
}

int CMainFrame::OnCreate() {
  AlphWnd = new CAlphWnd(client_, 0);
  DicWnd = new CDicWnd(client_, 1);
  // The alphabet comes before the result window, which seeds the random source: its random
  // letters are drawn from the source's initial state, the same at every start.
  ResetToStartState(Model());
  DlgWnd = new CDlgWnd(client_, 2);
  ResultWnd = new CResultWnd(client_, 3);
  ResultWnd->hide();
  ShowDicWnd = new CShowDicWnd(client_, 4);
  ShowDicWnd->hide();
  ChooseControlPanel();
  WatchCreate();
  AddZoomItems();
  return 0;
}

// The result view's zoom commands under the bars' items, acting while it is shown.
void CMainFrame::AddZoomItems() {
  viewMenu_->addSeparator();
  viewMenu_->addActions(ResultWnd->actions());
  const auto enable = [this] {
    for (QAction* zoom : ResultWnd->actions()) zoom->setEnabled(InResultView());
  };
  connect(this, &CMainFrame::ViewChanged, this, enable);
  enable();
}

// While "Create" runs, the status bar reports it, Escape stops it, the cursor over the work
// area is busy, and what would change the dictionary, the parameters or the shown documents
// waits; the windows go on showing the last result.
void CMainFrame::WatchCreate() {
  progress_ = new CreateProgress(Panel->Job(), statusBar());
  statusBar()->addPermanentWidget(progress_);
  stopShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  stopShortcut_->setEnabled(false);
  connect(stopShortcut_, &QShortcut::activated, Panel, &rDataDlg::StopCreate);
  connect(progress_, &CreateProgress::CancelRequested, Panel, &rDataDlg::StopCreate);
  connect(Panel, &rDataDlg::CreatingChanged, this, &CMainFrame::OnCreatingChanged);
}

void CMainFrame::OnCreatingChanged(bool creating) {
  for (QWidget* window : {static_cast<QWidget*>(AlphWnd), static_cast<QWidget*>(DicWnd),
                          static_cast<QWidget*>(ShowDicWnd), static_cast<QWidget*>(Panel)})
    window->setEnabled(!creating);
  stopShortcut_->setEnabled(creating);
  if (creating) {
    client_->setCursor(Qt::BusyCursor);
    progress_->Begin();
    statusBar()->showMessage(QStringLiteral("Creating... press Esc to stop."));
  } else {
    client_->unsetCursor();
    progress_->End();
    statusBar()->clearMessage();
  }
  documents_->SetCreating(creating);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (documents_ != nullptr && !documents_->MayClose()) {
    event->ignore();
    return;
  }
  if (Panel != nullptr) Panel->StopCreate();
  event->accept();
}

// The largest control panel that takes at most half the screen's height and a quarter of
// its width; the smallest one when none does.
void CMainFrame::ChooseControlPanel() {
  const int SX = screen_.width();
  const int SY = screen_.height();
  for (const int templateId : {135, 134, 132}) {
    auto* panel = new rDataDlg(templateId, DlgWnd);
    PanelRect = panel->ScreenRect();
    if (PanelRect.height() <= SY / 2 && PanelRect.width() <= SX / 4) return;
    delete panel;
  }
  new rDataDlg(130, DlgWnd);
  PanelRect = Panel->ScreenRect();
}

void CMainFrame::OnSize(int cx, int cy) {
  // The container's size: the panel's plus the container's sizing border.
  const QRect R = PanelRect.adjusted(-CMyWnd::kSizingBorder, -CMyWnd::kSizingBorder,
                                     CMyWnd::kSizingBorder, CMyWnd::kSizingBorder);
  const int W = R.width();
  const int H = R.height();
  const double f = 0.5;  // the alphabet window's share of the left column
  MoveWindow(DlgWnd, ChildRect(cx - W - 5, 5, W, H - 5));
  MoveWindow(DicWnd, ChildRect(5, static_cast<int>(cy * f), cx - W - 15,
                               static_cast<int>(cy * (1 - f) - 10)));
  MoveWindow(AlphWnd, ChildRect(5, 5, cx - W - 15, static_cast<int>(cy * f - 20)));
  MoveWindow(ShowDicWnd, ChildRect(cx - W - 5, H + 5, W, cy - H - 10));
  MoveWindow(ResultWnd, ChildRect(5, 5, cx - W - 15, cy - 10));
}

void CMainFrame::ShowResultView() {
  AlphWnd->hide();
  DicWnd->hide();
  ResultWnd->update();
  ResultWnd->show();
  ShowDicWnd->update();
  ShowDicWnd->show();
  emit ViewChanged();
}

void CMainFrame::ShowDictionaryView() {
  ResultWnd->hide();
  AlphWnd->show();
  DicWnd->show();
  ShowDicWnd->hide();
  emit ViewChanged();
}

bool CMainFrame::InResultView() const { return ResultWnd != nullptr && !ResultWnd->isHidden(); }

}  // namespace tesselo
