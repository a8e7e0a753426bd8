#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/series_model.h"

namespace tesselo {

// The series bounds a researcher may set by hand, in the order the parameters dialog
// exchanges them; N follows from B, and q stays 20.
struct SeriesParameters {
  int T_min = 0;
  int T_max = 0;
  int A_plus = 0;
  int B_minus = 0;
  int B = 0;

  friend bool operator==(const SeriesParameters&, const SeriesParameters&) = default;
};

// Bounds set by hand, given in the order the commands take them: A+, B-, B, T_min, T_max.
SeriesParameters HandSetBounds(std::span<const int, 5> values);

// The parameters dialog's messages, one per check, in the order the checks run.
namespace parameter_messages {
inline constexpr std::string_view kIncorrect = "Параметры некорректны";
inline constexpr std::string_view kAMid = "Параметры некорректны: значение AMid недопустимо";
inline constexpr std::string_view kBMid = "Параметры некорректны: значение BMid недопустимо";
inline constexpr std::string_view kTMin = "Параметры некорректны: значение TMin недопустимо";
inline constexpr std::string_view kTMax = "Параметры некорректны: значение TMax недопустимо";
inline constexpr std::string_view kEmptySet =
    "Параметры некорректны: множество допустимых значений пусто ";
}  // namespace parameter_messages

// Why edited bounds were refused: the dialog's message, and the failing condition in
// English with the values involved, for a researcher who sets the bounds on a command line.
struct ParameterRefusal {
  std::string_view message;
  std::string condition;
};

// Checks edited bounds before they replace the model's: the fragment counts they allow
// (enough for a pattern of PatLen letters), each start window inside 0..B, T_min above the
// fragment length q, T_max between T_min and B, and some admissible fragment start. Returns
// the first check that fails, or nothing when the bounds are accepted.
// PatLen is the pattern's length, or the longest word's when every word of a dictionary is
// to fit; the condition names it so.
enum class LengthOf { kPattern, kLongestWord };
std::optional<ParameterRefusal> ExplainSeriesParameters(const SeriesParameters& edited, int A_minus,
                                                        int q, int PatLen,
                                                        LengthOf lengthOf = LengthOf::kPattern);

// The message of the first check that fails, or nothing when the bounds are accepted.
std::optional<std::string_view> CheckSeriesParameters(const SeriesParameters& edited, int A_minus,
                                                      int q, int PatLen);

// The length N = B + q of the series whose last fragment of q samples starts at B at the
// latest.
Int64 SequenceLength(int B, int q);

// Series longer than this many samples take minutes and much memory to estimate.
inline constexpr Int64 kLongSequence = 1'000'000;

// Stores accepted bounds in the model, in the order A+, B-, T_max, T_min, B. N, the
// fragment counts and q are derived from them by the next experiment run.
void StoreSeriesParameters(SeriesModel& model, const SeriesParameters& accepted);

}  // namespace tesselo
