#pragma once
// The texts the tests of names type: every word the level's files give a meaning
// (FormatWords.h), in each case a user may type it, and a few names drawn at random from the
// characters a name may hold.

#include "level/formats/level/FormatWords.h"

#include <cctype>
#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace moxtest {

inline std::string WordCased(std::string s, int how) {
  for (size_t k = 0; k < s.size(); ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    const bool up = how == 1 || (how == 2 && k == 0);
    s[k] = static_cast<char>(how == 0 ? std::tolower(c) : up ? std::toupper(c) : std::tolower(c));
  }
  return s;
}

// Each word of the table in lower case, upper case and with a capital first letter (once each),
// a word that counts as the start of a name also followed by "x" and by "X".
inline std::vector<std::string> FormatWordTexts() {
  std::vector<std::string> texts;
  const auto add = [&texts](const std::string& t) {
    for (const std::string& have : texts)
      if (have == t) return;
    texts.push_back(t);
  };
  for (const mox::TFormatWord& w : mox::FormatWords()) {
    for (int how = 0; how < 3; ++how) {
      const std::string cased = WordCased(std::string(w.word), how);
      add(cased);
      if (w.prefix) {
        add(cased + "x");
        add(cased + "X");
      }
    }
  }
  return texts;
}

// `count` names of 1 to 12 characters from letters, digits and the printable characters a name
// may hold (no blank, no '#'), the same each run.
inline std::vector<std::string> RandomNames(int count, uint32_t seed) {
  static const std::string chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                   "_.:-!$%&()*+,/;<=>?@[]^{|}~";
  std::mt19937 rng(seed);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string s;
    const size_t n = 1 + rng() % 12;
    for (size_t k = 0; k < n; ++k)
      s += chars[rng() % chars.size()];
    names.push_back(s);
  }
  return names;
}

// The texts a test of a name types: every word of the table (FormatWordTexts), then those of
// `count` random names (RandomNames) that are none of them and that `keep` takes.
template <class Keep = bool (*)(const std::string&)>
std::vector<std::string> WordAndRandomTexts(
    int count, uint32_t seed, Keep keep = [](const std::string&) { return true; }) {
  std::vector<std::string> texts = FormatWordTexts();
  const std::set<std::string> words(texts.begin(), texts.end());
  for (const std::string& t : RandomNames(count, seed))
    if (!words.count(t) && keep(t)) texts.push_back(t);
  return texts;
}

// The name of a test case of text number i: the prefix, the text's letters and digits with '_'
// for any other character, and the number. It lasts as long as the test program.
inline const char* TextCaseName(const std::string& prefix, const std::string& text, size_t i) {
  static std::deque<std::string> names;
  std::string id = prefix;
  for (const char c : text)
    id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  names.push_back(id + "_" + std::to_string(i));
  return names.back().c_str();
}

} // namespace moxtest
