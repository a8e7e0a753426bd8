#include "support/literal_segmentation.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tesselo::test_support::literal {
namespace {

// How a fragment was reached: from the fragment of `letter` at `start`, or none (it begins).
struct Link {
  int letter = 0;
  int start = -1;
};

class Plain {
 public:
  explicit Plain(const GrammarProgramme& g)
      : g_(g),
        q_(g.alphabet->letterLength),
        B_(static_cast<int>(g.observation.size()) - q_),
        A_(g.alphabet->AlSize),
        cost_(A_ + 1, std::vector<Cost>(std::max(B_ + 1, 0), kUnreachable)),
        link_(A_ + 1, std::vector<Link>(std::max(B_ + 1, 0))) {}

  GrammarPlacement Place() {
    for (int p = 0; p <= B_; ++p)
      for (int l = 1; l <= A_; ++l) Fill(l, p);
    Link last;
    Cost best = kUnreachable;
    for (int p = std::max(g_.B_minus, 0); p <= B_; ++p)
      for (int l = 1; l <= A_; ++l)
        if (Listed(g_.ending, l) && cost_[l][p] < best) {
          best = cost_[l][p];
          last = {l, p};
        }
    if (best == kUnreachable) return {};
    GrammarPlacement placement;
    placement.found = true;
    placement.cost = best;
    for (Link at = last; at.start >= 0; at = link_[at.letter][at.start]) {
      const auto [cost, gain] = LetterCost(at.letter, at.start);
      placement.starts.insert(placement.starts.begin(), at.start);
      placement.letters.insert(placement.letters.begin(), at.letter);
      placement.gainIndices.insert(placement.gainIndices.begin(), gain);
      placement.costs.insert(placement.costs.begin(), cost);
    }
    return placement;
  }

 private:
  static bool Listed(const std::vector<int>& letters, int l) {
    return std::ranges::find(letters, l) != letters.end();
  }

  // The letter's cost at p with the best gain, the lowest of equal costs, and the gain's index.
  std::pair<Cost, int> LetterCost(int l, int p) const {
    const Sequence& w = g_.alphabet->letters[l];
    std::pair<Cost, int> best{kUnreachable, 0};
    for (int i = 0; i < g_.gains.count; ++i) {
      const Cost k = g_.gains.Numerator(i);
      Cost cost = 0;
      for (int j = 0; j < q_; ++j)
        cost += k * k * w.samples[j] * w.samples[j] -
                2 * k * g_.gains.denominator * w.samples[j] * g_.observation[p + j];
      if (cost < best.first) best = {cost, i};
    }
    return best;
  }

  // The least predecessor of the fragment of l at p and the one chosen among equals: one that
  // opens the series (the earliest start, then the lowest letter), else one of the same letter
  // (the earliest start), else beginning.
  void Fill(int l, int p) {
    Cost least = kUnreachable;
    if (Listed(g_.beginning, l) && p <= g_.A_plus) least = 0;
    for (const GrammarArc& arc : g_.arcs)
      if (arc.to == l)
        for (int s = std::max(p - arc.T_max, 0); s <= p - arc.T_min; ++s)
          least = std::min(least, cost_[arc.from][s]);
    if (least == kUnreachable) return;
    std::optional<Link> opening;
    std::optional<Link> going;
    for (const GrammarArc& arc : g_.arcs)
      if (arc.to == l)
        for (int s = std::max(p - arc.T_max, 0); s <= p - arc.T_min; ++s) {
          if (cost_[arc.from][s] != least) continue;
          const Link link{arc.from, s};
          auto earlier = [](const Link& a, const Link& b) {
            return a.start < b.start || (a.start == b.start && a.letter < b.letter);
          };
          std::optional<Link>& kind = arc.from == l ? going : opening;
          if (!kind || earlier(link, *kind)) kind = link;
        }
    link_[l][p] = opening ? *opening : going ? *going : Link{};
    cost_[l][p] = LetterCost(l, p).first + least;
  }

  const GrammarProgramme& g_;
  int q_;
  int B_;
  int A_;
  std::vector<std::vector<Cost>> cost_;
  std::vector<std::vector<Link>> link_;
};

}  // namespace

GrammarPlacement PlaceByGrammar(const GrammarProgramme& programme) {
  return Plain(programme).Place();
}

}  // namespace tesselo::test_support::literal
