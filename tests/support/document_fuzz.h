#pragma once
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace tesselo::test_support {

// The characters that matter to JSON, and a few that do not.
inline constexpr std::string_view kJsonCharacters = "0123456789-.e,:[]{}\"x ";

// Feeds `read` a valid document cut short every `stride` bytes, then `trials` copies of it
// with 1 to 4 bytes replaced by characters of `replacements`, from a seeded stream. The
// reader is to refuse each or read it, and nothing else is to happen (the sanitizer build
// runs the callers too).
inline void FeedTruncatedAndMutated(const std::string& valid,
                                    const std::function<void(const std::string&)>& read,
                                    std::size_t stride, int trials, unsigned seed,
                                    std::string_view replacements = kJsonCharacters) {
  for (std::size_t length = 0; length < valid.size(); length += stride)
    read(valid.substr(0, length));
  std::mt19937 random(seed);
  for (int trial = 0; trial < trials; ++trial) {
    std::string text = valid;
    for (int change = 0; change < 1 + trial % 4; ++change)
      text[random() % text.size()] = replacements[random() % replacements.size()];
    read(text);
  }
}

}  // namespace tesselo::test_support
