/*
 * Implements the shared GUI test helpers: a fresh start of the program, access to the panel's
 * controls, clicks made as a person would make them, and waiting for a Create run to end.
 */
#include "gui/program_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSettings>
#include <QTest>

#include "app/program_state.h"
#include "app/tesselo_app.h"
#include "model/series_model.h"
#include "views/dic_wnd.h"

namespace tesselo::test_support {

// Clearing settings, seeding the source with 1 and emptying the model before InitInstance makes
// every start begin from the same state.
void StartProgram(QSize screen) {
  QSettings().clear();
  ProgramRandomSource().Seed(1);
  Model() = SeriesModel{};
  static_cast<CTesseloApp*>(QApplication::instance())->InitInstance(screen);
}

QAbstractButton* ProgramTest::Button(int id) const {
  return qobject_cast<QAbstractButton*>(Panel().GetDlgItem(id));
}

QComboBox* ProgramTest::Box(int id) const {
  return qobject_cast<QComboBox*>(Panel().GetDlgItem(id));
}

// Every click waits for a Create run; when none is running the wait returns at once.
void ProgramTest::Click(int id) const {
  QWidget* control = Panel().GetDlgItem(id);
  QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
  WaitForCreate();
}

QString ShownTitle(const QWidget& window) {
  return window.windowTitle().replace(QStringLiteral("[*]"),
                                      window.isWindowModified() ? QStringLiteral("*") : QString());
}

// Scans pixel rows from the top at the window's horizontal middle and clicks the first one RowAt
// maps to word n; fails the test if none does.
void RightClickWord(int n) {
  CDicWnd& window = *MainFrame->DicWnd;
  for (int y = 0; y < window.height(); ++y) {
    const QPoint point(window.width() / 2, y);
    if (window.RowAt(point) == n) {
      QTest::mouseClick(&window, Qt::RightButton, {}, point);
      return;
    }
  }
  ADD_FAILURE() << "no row of word " << n;
}

void WaitForCreate() {
  // The loop also ends if the frame or its panel is deleted while waiting, and each pass waits at
  // most 50 ms for events.
  while (MainFrame != nullptr && MainFrame->Panel != nullptr && MainFrame->Panel->Creating())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Adds the words straight to the table, without any clicks.
void ProgramTest::TypeWords(const std::vector<std::vector<int>>& words) const {
  DicTable& dictionary = MainFrame->DicWnd->dictionary;
  for (const std::vector<int>& word : words) dictionary.AddWord(word);
}

}  // namespace tesselo::test_support
