// An estimation's progress: counted across threads, told from one thread at a time, and told
// once more when the work is done.
#include "estimation/progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "estimation/find_word.h"
#include "estimation/known_count.h"
#include "model/series_model.h"
#include "support/count_modes.h"
#include "support/experiment_setup.h"

namespace tesselo {
namespace {

using test_support::Experiment;
using test_support::SeriesBounds;
using test_support::StartAlphabet;

TEST(ProgressMeter, TellsFromOneThreadAtATimeAndLastTheWholeWork) {
  constexpr int kThreads = 4;
  constexpr Int64 kEach = 20000;
  std::atomic<int> telling{0};
  std::vector<EstimationProgress> told;
  ProgressMeter meter(kThreads * kEach, ProgressUnit::kWords, [&](const EstimationProgress& p) {
    EXPECT_EQ(telling.fetch_add(1), 0) << "two threads tell at once";
    told.push_back(p);
    telling.fetch_sub(1);
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (Int64 i = 0; i < kEach; ++i) meter.Add(1);
    });
  for (std::thread& thread : threads) thread.join();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back().done, kThreads * kEach);
  EXPECT_EQ(told.back().total, kThreads * kEach);
  EXPECT_EQ(told.back().unit, ProgressUnit::kWords);
  for (std::size_t i = 1; i < told.size(); ++i) EXPECT_LE(told[i - 1].done, told[i].done);
}

// FindWord counts every stage it computes (recomputations included) or every word it places,
// and its last report is the whole work, however the words are shared out.
TEST(FindWordProgress, EndsWithTheWholeWork) {
  const std::vector<test_support::Letters> dictionary = {{5, 18, 21}, {3, 11, 16}, {3, 16}};
  for (const CountMode known : kBothCountModes)
    for (const bool checkpoints : {false, true})
      for (const int workers : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << known << (checkpoints ? ", checkpoints" : "") << ", "
                                          << workers << " workers");
        SeriesModel m = Experiment(SeriesBounds::Preset(1200), dictionary, 2, 5, 40);
        std::vector<EstimationProgress> told;
        EstimationSettings settings;
        settings.workers = workers;
        settings.progress = [&](const EstimationProgress& p) { told.push_back(p); };
        if (checkpoints) settings.checkpoints = [](int) { return CheckpointSteps{2}; };
        FindWord(m, StartAlphabet(), known, nullptr, settings);
        ASSERT_FALSE(told.empty());
        const EstimationProgress& last = told.back();
        EXPECT_EQ(last.done, last.total);
        if (known == CountMode::kUnknown) {
          EXPECT_EQ(last.unit, ProgressUnit::kWords);
          EXPECT_EQ(last.total, 3);
        } else {
          // Every word with M stages, and with checkpoints every second stage half of them
          // again (all but the first of each block of two).
          EXPECT_EQ(last.unit, ProgressUnit::kStages);
          EXPECT_EQ(last.total, 3 * (checkpoints ? m.M + m.M / 2 : m.M));
        }
      }
}

}  // namespace
}  // namespace tesselo
