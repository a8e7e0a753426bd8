#pragma once
#include "estimation/cost.h"
#include "estimation/tables.h"
#include "model/series_model.h"
#include "support/index_tables.h"

// The literal programmes' minimum searches over the start index of a cost table, scanning
// every entry of an interval of starts. Among equal values the lowest start wins. The start
// found is stored once the scan is done: stored on every change, through a reference that
// might alias the table's dimensions, it would make the compiler reload them at every entry.
namespace tesselo {

// The least of entryAt(lo..hi), lo <= hi; its start goes to arg.
template <typename EntryAt>
Cost MinOverStarts(int lo, int hi, int& arg, EntryAt entryAt) {
  Cost best = entryAt(lo);
  int bestStart = lo;
  for (int a = lo + 1; a <= hi; ++a) {
    const Cost value = entryAt(a);
    if (value < best) {
      best = value;
      bestStart = a;
    }
  }
  arg = bestStart;
  return best;
}

// The least of entries (lo..hi, b, c).
inline Cost MinOverStarts3D(const Table3D<Cost>& table, int b, int c, int lo, int hi, int& arg) {
  return MinOverStarts(lo, hi, arg, [&](int a) { return table(a, b, c); });
}

// The least of entries (lo..hi, col).
inline Cost MinOverStarts2D(const Table2D<Cost>& table, int col, int lo, int hi, int& arg) {
  return MinOverStarts(lo, hi, arg, [&](int a) { return table(a, col); });
}

// Whether some valid series of any length has a fragment at p, in the programmes' own
// 32-bit arithmetic: the same verdict as SeriesModel::IsAdmissibleStart for bounds below
// 2^30, with none of its guards against larger ones.
inline bool IsAdmissibleStart32(const SeriesModel& m, int p) {
  return (p - m.A_minus) / m.T_min >= (p - m.A_plus + m.T_max - 1) / m.T_max &&
         (m.B - p) / m.T_min >= (m.B_minus - p + m.T_max - 1) / m.T_max;
}

// The least of entries (lo..hi, col) at admissible starts of the model, unreachable entries
// never winning. With none left it returns kUnreachable and arg = A- - 1.
inline Cost MinOverAdmissible2D(const SeriesModel& model, const Table2D<Cost>& table, int col,
                                int lo, int hi, int& arg) {
  Cost best = kUnreachable;
  int bestStart = model.A_minus - 1;
  for (int p = lo; p <= hi; ++p) {
    if (IsAdmissibleStart32(model, p) && table(p, col) < best) {
      best = table(p, col);
      bestStart = p;
    }
  }
  arg = bestStart;
  return best;
}

}  // namespace tesselo
