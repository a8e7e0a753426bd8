/*
 * Tests the main frame as StartProgram leaves it: its five child windows and their order, the
 * single control panel and the template it takes for the screen, the two-column layout OnSize
 * makes, the menus and their shortcuts, the View toggles for the bars, About and Exit.
 * MainFrameTest gets a frame on a 1280 x 1024 screen from the fixture and has it deleted in
 * TearDown. The plain TEST cases start the program themselves and delete MainFrame before they
 * end, since no TearDown does it for them.
 */
#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <ctime>
#include <string>

#include "app/about_dlg.h"
#include "app/dialog_template.h"
#include "app/panel_templates.h"
#include "app/program_state.h"
#include "gui/program_fixture.h"
#include "support/experiment_setup.h"
#include "views/alph_wnd.h"
#include "views/dic_wnd.h"
#include "views/dlg_wnd.h"
#include "views/result_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {
namespace {

using test_support::ProgramTest;

using MainFrameTest = ProgramTest;

// The title is in the program's own text because English is off at start.
TEST_F(MainFrameTest, StartUpCreatesTheChildWindowsInOrderInTheDictionaryView) {
  const CMainFrame& frame = *MainFrame;
  EXPECT_EQ(test_support::ShownTitle(frame).toStdString(),
            "Распознавание квазипериодической последовательности, включающей серии "
            "идентичных фрагментов.");
  // Expected creation order: each window must be the i-th direct child of the central widget and
  // carry i as its control id.
  const CMyWnd* const created[] = {frame.AlphWnd, frame.DicWnd, frame.DlgWnd, frame.ResultWnd,
                                   frame.ShowDicWnd};
  // Only direct children count, so deeper descendants cannot shift the indexes.
  const QList<CMyWnd*> children =
      frame.centralWidget()->findChildren<CMyWnd*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(children.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(children[i], created[i]) << "child " << i;
    EXPECT_EQ(created[i]->GetDlgCtrlID(), i);
    EXPECT_EQ(created[i]->parentWidget(), frame.centralWidget());
  }
  // At start only the dictionary view's three windows are shown; the result and found-word windows
  // stay hidden.
  EXPECT_TRUE(frame.AlphWnd->isVisible());
  EXPECT_TRUE(frame.DicWnd->isVisible());
  EXPECT_TRUE(frame.DlgWnd->isVisible());
  EXPECT_FALSE(frame.ResultWnd->isVisible());
  EXPECT_FALSE(frame.ShowDicWnd->isVisible());
  EXPECT_EQ(frame.DlgWnd->PresetFlag, 1);
  EXPECT_EQ(frame.ShowDicWnd->FoundWord, 0);
  EXPECT_EQ(frame.AlphWnd->HotLetter, 0);
}

// Exactly one panel exists; it sits at DlgWnd's origin and PanelRect holds its size, which the
// layout tests below take as the right column's width.
TEST_F(MainFrameTest, ThePanelKeptIsTheOnlyOneAndSitsAtTheContainersCorner) {
  const CMainFrame& frame = *MainFrame;
  ASSERT_NE(frame.Panel, nullptr);
  EXPECT_EQ(frame.findChildren<rDataDlg*>().size(), 1);
  EXPECT_EQ(frame.Panel->parentWidget(), frame.DlgWnd);
  EXPECT_EQ(frame.Panel->pos(), QPoint(0, 0));
  EXPECT_TRUE(frame.Panel->isVisible());
  EXPECT_EQ(frame.PanelRect.size(), frame.Panel->size());
}

// The alphabet is built before the result window seeds the random source with the time,
// from the source's initial state; the parameters are the 200 preset's.
TEST(MainFrameStartUp, AlphabetComesFromTheInitialStateAndTheResultWindowSeedsWithTheTime) {
  // The times read just before and just after the start bracket the seed, if the seed was taken
  // from the clock.
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  test_support::StartProgram(test_support::kScreen1280x1024);
  const auto after = static_cast<std::uint32_t>(std::time(nullptr));
  // The first number drawn after the start, to be matched against fresh seeds.
  const int draw = ProgramRandomSource().Draw();

  bool seededWithTheTime = false;
  // Reseeds with every second in the bracket and compares the first draw; a single match shows the
  // start seeded with a time in that range. This leaves the global source reseeded.
  for (std::uint32_t t = before; t <= after; ++t) {
    ProgramRandomSource().Seed(t);
    seededWithTheTime |= ProgramRandomSource().Draw() == draw;
  }
  EXPECT_TRUE(seededWithTheTime);

  // The alphabet must equal StartAlphabet letter by letter, which ties it to the source's state
  // before the time seed.
  const SeriesModel& model = Model();
  ASSERT_NE(model.alphabet, nullptr);
  const Alphabet& expected = test_support::StartAlphabet();
  ASSERT_EQ(model.alphabet->AlSize, expected.AlSize);
  for (int letter = 1; letter <= expected.AlSize; ++letter)
    EXPECT_EQ(model.alphabet->letters[letter].samples, expected.letters[letter].samples)
        << "letter " << letter;
  // The 200 preset's parameters.
  EXPECT_EQ(model.N, 200);
  EXPECT_EQ(model.T_min, 40);
  EXPECT_EQ(model.T_max, 135);
  EXPECT_EQ(model.q, 20);
  EXPECT_EQ(model.B, 180);
  EXPECT_EQ(model.A_plus, 115);
  EXPECT_EQ(model.B_minus, 65);
  EXPECT_EQ(model.noiseLevel, 0);
  // No fixture here, so the test deletes the frame itself.
  delete MainFrame;
}

// The pixel size of a panel template with the dialog font of this machine.
QSize PanelPixels(int templateId) {
  // Converts the template's dialog units to pixels with the base units of DialogFont, so the
  // expected sizes follow this machine's font.
  const DialogTemplate& panel = PanelTemplate(templateId);
  return MapDialogRect({0, 0, panel.width, panel.height}, DialogBaseUnits(DialogFont())).size();
}

// A screen on which exactly the given template fits, when the larger ones do not.
QSize ScreenFitting(QSize panel) { return {4 * panel.width() + 3, 2 * panel.height() + 1}; }

// One screen size, its name for the trace and the template id the panel must take.
struct TemplateChoice {
  std::string name;
  QSize screen;
  int expected;
};

TEST(MainFrameTemplateChoice, TakesTheLargestPanelFittingAQuarterWidthAndHalfHeight) {
  // The asserts pin the sizes the cases rely on: 135 and 134 share a width, 135 is taller, and 132
  // is narrower than 134.
  const QSize p135 = PanelPixels(135), p134 = PanelPixels(134), p132 = PanelPixels(132);
  ASSERT_EQ(p135.width(), p134.width());
  ASSERT_GT(p135.height(), p134.height());
  ASSERT_GT(p134.width(), p132.width());
  // For "135 exactly" the quarter width is w135 and the half height is h135, so 135 just fits;
  // with the height 2*h135-2 the half is h135-1, 135 no longer fits and the shorter 134 of the
  // same width is taken; with the width 4*w132-4 the quarter is w132-1, so 130 is taken.
  const std::vector<TemplateChoice> cases = {
      {"1280x1024", {1280, 1024}, 135},
      {"135 exactly", {4 * p135.width(), 2 * p135.height()}, 135},
      {"one pixel short of 135's height", {4 * p135.width(), 2 * p135.height() - 2}, 134},
      {"134 exactly", ScreenFitting(p134), 134},
      {"too narrow for 134", {4 * p134.width() - 1, 2 * p135.height()}, 132},
      {"132 exactly", {4 * p132.width(), 2 * p132.height()}, 132},
      {"too small for 132", {4 * p132.width() - 4, 2 * p132.height()}, 130},
      {"tiny: 130 whatever its size", {320, 200}, 130},
  };
  for (const TemplateChoice& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts a fresh program and deletes it before the next, as StartProgram makes a new
    // frame each time.
    test_support::StartProgram(c.screen);
    EXPECT_EQ(MainFrame->Panel->TemplateId(), c.expected);
    EXPECT_EQ(MainFrame->PanelRect.size(), PanelPixels(c.expected));
    EXPECT_EQ(MainFrame->findChildren<rDataDlg*>().size(), 1);
    delete MainFrame;
  }
}

// A window's name for the failure report and the geometry it must get.
struct Placement {
  const char* window;
  QRect expected;
};

// With a panel of 300 x 400 pixels the container, with its 4-pixel sizing border, is
// 308 x 408. An odd client height rounds the alphabet's share down.
TEST_F(MainFrameTest, OnSizeLaysTheWindowsOutInTwoColumns) {
  // Worked layout for a 1280 x 977 client with a 300 x 400 panel: the right column is 308 wide at
  // x = 1280-5-308 = 967; the left column is 1280-308-15 = 957 wide; the client height is halved
  // to 488 by integer division, AlphWnd gets 488-20 = 468, DicWnd starts at 488 with
  // int(977*0.5-10) = 478; ShowDicWnd starts at 5+403+5 = 413 and gets 977-413-5 = 559.
  CMainFrame& frame = *MainFrame;
  frame.PanelRect = QRect(100, 50, 300, 400);
  frame.OnSize(1280, 977);
  const Placement placements[] = {
      {"DlgWnd", {967, 5, 308, 403}},  {"DicWnd", {5, 488, 957, 478}},
      {"AlphWnd", {5, 5, 957, 468}},   {"ShowDicWnd", {967, 413, 308, 559}},
      {"ResultWnd", {5, 5, 957, 967}},
  };
  const CMyWnd* const windows[] = {frame.DlgWnd, frame.DicWnd, frame.AlphWnd, frame.ShowDicWnd,
                                   frame.ResultWnd};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(windows[i]->geometry(), placements[i].expected) << placements[i].window;
}

// With a 0 x 0 client the right column moves to x = 0-5-308 = -313, while widths and heights that
// would come out negative, such as 0-413-5 for ShowDicWnd, become 0.
TEST_F(MainFrameTest, OnSizeClampsNegativeSizesToZero) {
  CMainFrame& frame = *MainFrame;
  frame.PanelRect = QRect(0, 0, 300, 400);
  frame.OnSize(0, 0);
  EXPECT_EQ(frame.DlgWnd->geometry(), QRect(-313, 5, 308, 403));
  EXPECT_EQ(frame.DicWnd->geometry(), QRect(5, 0, 0, 0));
  EXPECT_EQ(frame.AlphWnd->geometry(), QRect(5, 5, 0, 0));
  EXPECT_EQ(frame.ShowDicWnd->geometry(), QRect(-313, 413, 308, 0));
  EXPECT_EQ(frame.ResultWnd->geometry(), QRect(5, 5, 0, 0));
}

// At two frame sizes the right column keeps a 5-pixel margin to the client's right edge and the
// left column takes the rest less 15 pixels.
TEST_F(MainFrameTest, ResizingTheFrameKeepsTheRightColumnAtTheRightEdge) {
  CMainFrame& frame = *MainFrame;
  for (const QSize size : {QSize(1000, 700), QSize(1400, 900)}) {
    frame.resize(size);
    // Lets the queued resize be handled before the geometry is read.
    QApplication::processEvents();
    const QSize client = frame.centralWidget()->size();
    const int W = frame.PanelRect.width() + 2 * CMyWnd::kSizingBorder;
    EXPECT_EQ(frame.DlgWnd->geometry().right() + 1, client.width() - 5);
    EXPECT_EQ(frame.DlgWnd->width(), W);
    EXPECT_EQ(frame.ResultWnd->width(), client.width() - W - 15);
    // DicWnd ends at the integer half of the height plus the truncated half less 10, as in the
    // worked 977-pixel case.
    EXPECT_EQ(frame.DicWnd->geometry().bottom() + 1,
              client.height() / 2 + static_cast<int>(client.height() * 0.5 - 10));
  }
}

// One menu item as the test compares it; a separator is recorded as "-" with command 0 and
// enabled, so separators still count by position.
struct MenuEntry {
  std::string text;
  int command;
  bool enabled;
};

// Lists the items in menu order, taking the command number from each action's data.
std::vector<MenuEntry> MenuEntries(const QMenu& menu) {
  std::vector<MenuEntry> entries;
  for (const QAction* action : menu.actions())
    entries.push_back(
        action->isSeparator()
            ? MenuEntry{"-", 0, true}
            : MenuEntry{action->text().toStdString(), action->data().toInt(), action->isEnabled()});
  return entries;
}

// Lets EXPECT_EQ compare whole vectors of entries.
bool operator==(const MenuEntry& a, const MenuEntry& b) {
  return a.text == b.text && a.command == b.command && a.enabled == b.enabled;
}

// Lets gtest print a differing entry as its three fields instead of raw bytes.
void PrintTo(const MenuEntry& e, std::ostream* os) {
  *os << '{' << e.text << ", " << e.command << ", " << e.enabled << '}';
}

// Every item acts but "Cu&t", Undo and Redo with nothing to take back or do again, and "Recent
// File" while no file has been opened or saved.
TEST_F(MainFrameTest, MenuHasEveryItemAndOnlyCutAndAnEmptyRecentFileAreGreyed) {
  // Four menus: File, Edit, View and Help.
  const QList<QAction*> menus = MainFrame->menuBar()->actions();
  ASSERT_EQ(menus.size(), 4);
  // Zoom In, Zoom Out and Fit to Window carry no command number and are expected greyed in the
  // dictionary view.
  const std::vector<std::pair<std::string, std::vector<MenuEntry>>> expected = {
      {"&File",
       {{"&New\tCtrl+N", 57600, true},
        {"&Open...\tCtrl+O", 57601, true},
        {"&Save\tCtrl+S", 57603, true},
        {"Save &As...\tCtrl+Shift+S", 57604, true},
        {"-", 0, true},
        {"&Print...\tCtrl+P", 57607, true},
        {"Print Pre&view", 57609, true},
        {"P&rint Setup...", 57606, true},
        {"-", 0, true},
        {"Recent File", 57616, false},
        {"-", 0, true},
        {"E&xit", 57665, true}}},
      {"&Edit",
       {{"&Undo\tCtrl+Z", 57643, false},
        {"&Redo\tCtrl+Shift+Z", 57644, false},
        {"-", 0, true},
        {"Cu&t\tCtrl+X", 57635, false},
        {"&Copy\tCtrl+C", 57634, true},
        {"&Paste\tCtrl+V", 57637, true},
        {"-", 0, true},
        {"Add &Word...\tCtrl+W", 32771, true}}},
      {"&View",
       {{"&Toolbar", 59392, true},
        {"&Status Bar", 59393, true},
        {"-", 0, true},
        {"Zoom &In", 0, false},  // the result view's, greyed in the dictionary view
        {"Zoom &Out", 0, false},
        {"&Fit to Window", 0, false}}},
      {"&Help", {{"&About Tesselo...", 57664, true}}},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(menus[i]->text().toStdString(), expected[i].first);
    EXPECT_EQ(MenuEntries(*menus[i]->menu()), expected[i].second) << expected[i].first;
    // The text after a tab is the item's shortcut.
    for (const QAction* action : menus[i]->menu()->actions()) {
      // Only items with a tab are checked; section('\t', 1) takes the text after the tab.
      if (action->text().contains('\t')) {
        EXPECT_EQ(action->shortcut(), QKeySequence(action->text().section('\t', 1)));
      }
    }
  }
}

// Each bar's item is checked while its bar is shown.
TEST_F(MainFrameTest, TheViewItemsShowAndHideTheToolbarAndTheStatusBar) {
  // The toolbar and status bar items, by the command numbers the View menu lists above.
  QAction* toolbarItem = MainFrame->Action(59392);
  QAction* statusItem = MainFrame->Action(59393);
  QWidget* bars[] = {MainFrame->ToolBar(), MainFrame->statusBar()};
  QAction* items[] = {toolbarItem, statusItem};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(items[i]->isCheckable());
    EXPECT_TRUE(items[i]->isChecked());
    EXPECT_TRUE(bars[i]->isVisible());
    // Each trigger flips the item's check and the bar's visibility together; a second trigger
    // restores both.
    items[i]->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(items[i]->isChecked());
    EXPECT_FALSE(bars[i]->isVisible());
    items[i]->trigger();
    EXPECT_TRUE(bars[i]->isVisible());
  }
  // Toggling the bars leaves the dictionary view shown and opens no dialog.
  EXPECT_TRUE(MainFrame->AlphWnd->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// WhenModal is set up before the trigger because the dialog blocks the trigger until OK is clicked
// inside the callback.
TEST_F(MainFrameTest, AboutShowsTheVersionUntilOkIsPressed) {
  bool shown = false;
  test_support::WhenModal<CAboutDlg>([&shown](CAboutDlg& about) {
    shown = true;
    EXPECT_EQ(about.windowTitle(), "About Tesselo");
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Tesselo Version 1.0"));
    const QList<QAbstractButton*> buttons = about.findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    QTest::mouseClick(buttons[0], Qt::LeftButton);
  });
  // Returns only once the dialog is closed, so shown is already set for the next check.
  MainFrame->AboutAction()->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// QPointer becomes null when its object is deleted, which is what the checks read.
TEST_F(MainFrameTest, ExitDestroysTheFrameWithItsWindows) {
  const QPointer<CMainFrame> frame = MainFrame;
  const QPointer<rDataDlg> panel = MainFrame->Panel;
  MainFrame->ExitAction()->trigger();
  // Runs pending deferred deletions, so a frame released through deleteLater is gone before the
  // checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(panel.isNull());
  // MainFrame must be reset to null, so the fixture's TearDown deletes a null pointer, which does
  // nothing.
  EXPECT_EQ(MainFrame, nullptr);
}

}  // namespace
}  // namespace tesselo
