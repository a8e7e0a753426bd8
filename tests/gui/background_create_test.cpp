#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/control_panel.h"
#include "app/create_progress.h"
#include "app/panel_templates.h"
#include "app/program_state.h"
#include "experiment/parameter_checks.h"
#include "gui/program_fixture.h"
#include "model/series_model.h"
#include "views/dic_wnd.h"
#include "views/dlg_wnd.h"
#include "views/show_dic_wnd.h"

namespace tesselo {
namespace {

using namespace panel_ids;

// Bounds that give a series of N = 1,000,020 samples, whose known-count estimation of three
// words takes a minute: long enough to watch it and stop it on any machine.
constexpr SeriesParameters kLongSeries{40, 135, 115, 999'865, 1'000'000};

// A first short run, then the long bounds chosen as the parameters dialog chooses them.
class BackgroundCreateTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TypeWords({{3, 11, 16}, {1, 2}, {5, 18, 21}});
    MainFrame->DicWnd->dictionary.ChoosePattern(1);
    Click(kCreate);
    ASSERT_TRUE(MainFrame->LastRun.has_value());
    firstSamples = Model().observable.samples;
    firstSeed = MainFrame->LastRun->seed;
    StoreSeriesParameters(Model(), kLongSeries);
    MainFrame->DlgWnd->PresetFlag = 0;
    Box(kParameters)->setCurrentText("Another");
  }

  // Presses "Create" without waiting for the run.
  void StartCreate() const {
    QWidget* create = Panel().GetDlgItem(kCreate);
    QTest::mouseClick(create, Qt::LeftButton, {}, create->rect().center());
  }

  // Runs the event loop for `ms` milliseconds or until the run ends.
  static void RunEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && MainFrame->Panel->Creating())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  std::vector<int> firstSamples;
  std::uint32_t firstSeed = 0;
};

// While the run goes on the event loop serves timers, "Create" is greyed and a second press
// starts nothing, the cursor is busy and the status bar shows the stage; Escape stops it, and
// the first run's result is shown as it was.
TEST_F(BackgroundCreateTest, ALongCreateKeepsTheWindowLiveAndEscapeStopsIt) {
  const std::uint32_t stateBefore = ProgramRandomSource().State();
  StartCreate();
  ASSERT_TRUE(Panel().Creating());
  bool timerFired = false;
  QTimer::singleShot(10, [&timerFired] { timerFired = true; });
  RunEventsFor(CreateProgress::kShowAfterMs + 300);
  ASSERT_TRUE(Panel().Creating()) << "the long run ended too soon to be watched";
  EXPECT_TRUE(timerFired);
  EXPECT_FALSE(Panel().isEnabled());
  EXPECT_FALSE(MainFrame->ShowDicWnd->isEnabled());
  EXPECT_EQ(MainFrame->centralWidget()->cursor().shape(), Qt::BusyCursor);
  EXPECT_TRUE(MainFrame->Progress()->isVisible());
  const QString stage = MainFrame->Progress()->Bar()->format();
  EXPECT_TRUE(stage.startsWith("Finding the word: stage") ||
              stage == "Generating and observing the series...")
      << stage.toStdString();
  Panel().OnCreateSeries();  // as a second press would
  EXPECT_TRUE(Panel().Creating());

  QTest::keyClick(MainFrame, Qt::Key_Escape);
  test_support::WaitForCreate();
  EXPECT_TRUE(Panel().isEnabled());
  EXPECT_FALSE(MainFrame->Progress()->isVisible());
  EXPECT_NE(MainFrame->centralWidget()->cursor().shape(), Qt::BusyCursor);
  EXPECT_EQ(Model().observable.samples, firstSamples);
  ASSERT_TRUE(MainFrame->LastRun.has_value());
  EXPECT_EQ(MainFrame->LastRun->seed, firstSeed);
  EXPECT_EQ(ProgramRandomSource().State(), stateBefore);
  EXPECT_TRUE(MainFrame->InResultView());
  EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(BackgroundCreateTest, TheStatusBarsCancelStopsTheRunToo) {
  StartCreate();
  RunEventsFor(CreateProgress::kShowAfterMs + 200);
  ASSERT_TRUE(MainFrame->Progress()->CancelButton()->isVisible());
  QTest::mouseClick(MainFrame->Progress()->CancelButton(), Qt::LeftButton);
  test_support::WaitForCreate();
  EXPECT_EQ(Model().observable.samples, firstSamples);
}

// A run whose least need is over the memory it may take does not start: the message gives
// the need and the limit, and the last experiment's sequences stay.
TEST_F(BackgroundCreateTest, ARunOverTheMemoryBudgetIsRefusedBeforeItStarts) {
  constexpr Int64 kLimit = Int64{1} << 20;
  Panel().estimation.memoryLimit = kLimit;
  Click(kCreate);
  EXPECT_FALSE(Panel().Creating());
  ASSERT_EQ(messages.Messages().size(), 1);
  const QString message = messages.Messages()[0];
  EXPECT_TRUE(message.startsWith("Недостаточно памяти для проведения эксперимента.\n"))
      << message.toStdString();
  EXPECT_TRUE(message.contains("more than the limit of 1048576 bytes (1.0 MiB)"))
      << message.toStdString();
  EXPECT_TRUE(message.contains("a shorter series")) << message.toStdString();
  EXPECT_EQ(Model().N, 1'000'020);  // the preparation's, as any refusal keeps it
  EXPECT_EQ(Model().observable.samples, firstSamples);
}

}  // namespace
}  // namespace tesselo
