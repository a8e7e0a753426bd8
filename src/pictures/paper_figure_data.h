#pragma once
#include <cmath>
#include <optional>
#include <vector>

// What the paper figure draws of a run, a recognition or a segmentation, and along which
// stretch of time.
namespace tesselo {

// A series of the figure's strip: its letter, from 1, and the samples from its first
// fragment's start up to the end of its last fragment (that start plus q, not included).
struct PaperSeries {
  int letter = 0;
  int from = 0;
  int to = 0;

  friend bool operator==(const PaperSeries&, const PaperSeries&) = default;
};

// A letter drawn beside the legend: its number, from 1, and its samples.
struct PaperLetter {
  int number = 0;
  std::vector<int> samples;

  friend bool operator==(const PaperLetter&, const PaperLetter&) = default;
};

// The signals in samples, all of the same length N; the amplitude axis shows them divided by
// `scale`, in the letters' own units when it is other than 1.
struct PaperFigureData {
  std::vector<double> observation;
  std::vector<double> estimate;               // empty for a run that only made its sequences
  std::optional<std::vector<double>> hidden;  // a run's hidden sequence
  // The estimate's series and its fragments' starts in order (the hidden sequence's where
  // there is no estimate).
  std::vector<PaperSeries> series;
  std::vector<int> starts;
  std::vector<PaperLetter> letters;  // the letters of the series and of the pattern, by number
  double scale = 1;
};

// Where the samples lie in time: sample i at i, or at i / rate seconds.
struct PaperTime {
  std::optional<double> rate;  // in Hz, above 0
  // The window shown, in the axis's units (samples, or seconds with a rate): from the first
  // sample to the last when not given.
  std::optional<double> from, to;
};

// The stretch a signal of `samples` samples covers on the time axis: from 0 to its last
// sample's time.
struct TimeSpan {
  double low = 0;
  double high = 0;
};

inline TimeSpan SignalSpan(int samples, std::optional<double> rate) {
  return {0, (samples - 1) / rate.value_or(1.0)};
}

// The window the time axis runs over: the one asked for, its missing ends the signal's.
inline TimeSpan WindowOf(const PaperTime& time, int samples) {
  const TimeSpan signal = SignalSpan(samples, time.rate);
  return {time.from.value_or(signal.low), time.to.value_or(signal.high)};
}

// What makes a time axis unusable: a rate that is no number above 0, a start or an end that is
// no finite time, a window that ends before it starts; a time axis set on a figure without one
// (the program's picture), or without a signal (a study's); a window outside the signal.
enum class TimeFault { kRate, kFrom, kTo, kOrder, kNotPaper, kNoSignal, kOutside };

// The first fault of the values themselves, before any document is read.
inline std::optional<TimeFault> TimeValuesFault(const PaperTime& time) {
  if (time.rate && !(std::isfinite(*time.rate) && *time.rate > 0)) return TimeFault::kRate;
  if (time.from && !std::isfinite(*time.from)) return TimeFault::kFrom;
  if (time.to && !std::isfinite(*time.to)) return TimeFault::kTo;
  if (time.from && time.to && *time.from >= *time.to) return TimeFault::kOrder;
  return std::nullopt;
}

// The fault of the time axis on a figure's signal of `samples` samples (none for a study).
inline std::optional<TimeFault> WindowFault(const PaperTime& time, std::optional<int> samples) {
  if (!time.rate && !time.from && !time.to) return std::nullopt;
  if (!samples) return TimeFault::kNoSignal;
  const TimeSpan signal = SignalSpan(*samples, time.rate);
  const TimeSpan window = WindowOf(time, *samples);
  if (window.low >= signal.low && window.high <= signal.high && window.low < window.high)
    return std::nullopt;
  return TimeFault::kOutside;
}

}  // namespace tesselo
