// The name index against the longest-prefix rule as written: a walk over the names in list
// order (LongestPrefixMatch), over many random lists of names that are prefixes of each other,
// differ only in letter case, repeat, are renamed and are removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "analysis/formulas/FormulaText.h"
#include "analysis/formulas/NameIndex.h"

namespace vx {
namespace {

struct TNamed {
  std::string Name;
  TNameIndex::TRank Rank;
};

// The rank LongestPrefixMatch finds over the list, kNone when none.
TNameIndex::TRank ByTheRule(const std::vector<TNamed>& list, const std::string& text,
                            size_t& length) {
  const int i = LongestPrefixMatch(
      text, int(list.size()), [&](int k) -> std::string_view { return list[size_t(k)].Name; },
      length);
  return i < 0 ? TNameIndex::kNone : list[size_t(i)].Rank;
}

std::string RandomText(std::mt19937& rng, size_t most) {
  static const char kAlphabet[] = {'A', 'a', 'B', 'b', '(', '#', char(255)};
  std::uniform_int_distribution<size_t> length(1, most), letter(0, sizeof kAlphabet - 1);
  std::string s(length(rng), ' ');
  for (char& c : s) c = kAlphabet[letter(rng)];
  return s;
}

TEST(NameIndex, AgreesWithTheRuleOverRandomLists) {
  std::mt19937 rng(20240315);
  for (int round = 0; round < 200; ++round) {
    TNameIndex index;
    std::vector<TNamed> list;  // in rank order, as the table keeps its entries
    TNameIndex::TRank next = 0;
    for (int step = 0; step < 60; ++step) {
      const int op = std::uniform_int_distribution<int>(0, 9)(rng);
      if (op < 6 || list.empty()) {
        TNamed n{RandomText(rng, 4), next++};
        index.Insert(n.Name, n.Rank);
        list.push_back(n);
      } else {
        const size_t at = std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng);
        index.Erase(list[at].Name, list[at].Rank);
        if (op < 8) {
          list.erase(list.begin() + std::ptrdiff_t(at));
        } else {
          // Renamed in place: it keeps its place in the list.
          list[at].Name = RandomText(rng, 4);
          index.Insert(list[at].Name, list[at].Rank);
        }
      }
      for (int probe = 0; probe < 8; ++probe) {
        const std::string prefix = probe % 2 ? RandomText(rng, 2) : std::string();
        const std::string text = RandomText(rng, 6);
        size_t expectedLength = 0, length = 0;
        const auto expected = ByTheRule(list, prefix + text, expectedLength);
        const auto found = index.LongestPrefix(prefix, text, length);
        ASSERT_EQ(found, expected) << "prefix '" << prefix << "' text '" << text << "'";
        if (found != TNameIndex::kNone) {
          ASSERT_EQ(length, expectedLength);
        }

        TNameIndex::TRank exact = TNameIndex::kNone;
        for (const TNamed& n : list)
          if (EqualsNoCase(n.Name, text)) {
            exact = n.Rank;
            break;
          }
        ASSERT_EQ(index.Exact(text), exact) << text;

        std::vector<TNameIndex::TRank> begins, listed = index.WithPrefix(prefix + text.substr(0, 1));
        for (const TNamed& n : list)
          if (StartsWithNoCase(n.Name, prefix + text.substr(0, 1))) begins.push_back(n.Rank);
        std::sort(listed.begin(), listed.end());
        ASSERT_EQ(listed, begins);
      }
    }
    // Every name removed: nothing is left behind.
    for (const TNamed& n : list) index.Erase(n.Name, n.Rank);
    EXPECT_EQ(index.NodeCount(), 1u);
  }
}

// The rule's own examples: constants after the table, a longer user name hiding a shorter one.
TEST(NameIndex, TheRulesExamples) {
  TNameIndex index;
  const std::vector<std::string> names = {"CL(", "CL", "OP", "HL", "Close2", "Close", "OPI", "HLC"};
  for (size_t i = 0; i < names.size(); ++i) index.Insert(names[i], i);
  struct Case {
    const char* Text;
    const char* Name;  // nullptr: none
    size_t Length;
  };
  const Case cases[] = {
      {"CLOSE+1", "CL", 2},    // Close2 hides Close: the match stops at CL
      {"OPI*2", "OPI", 3},     // the constant rather than OP
      {"hlc>1", "HLC", 3},     // letter case ignored
      {"CL(1)", "CL(", 3},     // the call form
      {"C", nullptr, 0},       // as long as the text: only a name equal to it counts
      {"XYZ", nullptr, 0},
  };
  for (const Case& c : cases) {
    size_t length = 0;
    const auto rank = index.LongestPrefix("", c.Text, length);
    if (!c.Name) {
      EXPECT_EQ(rank, TNameIndex::kNone) << c.Text;
      continue;
    }
    ASSERT_NE(rank, TNameIndex::kNone) << c.Text;
    EXPECT_EQ(names[rank], c.Name) << c.Text;
    EXPECT_EQ(length, c.Length) << c.Text;
  }
}

}  // namespace
}  // namespace vx
