// A list saved against what is stored: each change of this program's applied to the list another
// program saved meanwhile.
#include <gtest/gtest.h>

#include "core/text/ListMerge.h"

namespace vx {
namespace {

using Texts = std::vector<std::string>;

// Items "key:value": a change keeps the key; two changes of one item merge when they changed
// different halves of the value ("x-" and "-y" give "x-y").
std::string KeyOf(const std::string& text) { return text.substr(0, text.find(':')); }

// Merges half by half: a half changed here wins over an unchanged stored one, otherwise the stored
// half is taken. Read a:0-0, mine a:1-0 and stored a:0-2 give 1 from mine and 2 from stored, so
// a:1-2.
std::optional<std::string> MergeHalves(const std::string& read, const std::string& mine,
                                       const std::string& stored) {
  // A text without ':' or '-' is its own half both times, because npos + 1 wraps to 0 and substr
  // then starts at the beginning.
  auto half = [](const std::string& t, int n) {
    const std::string v = t.substr(t.find(':') + 1);
    const size_t dash = v.find('-');
    return n == 0 ? v.substr(0, dash) : v.substr(dash + 1);
  };
  std::string out = KeyOf(read) + ":";
  for (int n = 0; n < 2; ++n) {
    const std::string r = half(read, n), m = half(mine, n), s = half(stored, n);
    // Only two different changes of one half collide. The same change on both sides passes, since
    // m equals s.
    if (m != r && s != r && m != s) return std::nullopt;
    out += (m != r ? m : s) + (n == 0 ? "-" : "");
  }
  return out;
}

// One row of the table. Each item of Mine pairs an index into Read with the text it has now, and
// -1 marks an addition; an index of Read that no item names was removed here. The int in Conflicts
// is compared with the conflict's Mine.
struct TCase {
  const char* Name;
  Texts Read;
  std::vector<TListItem> Mine;
  Texts Stored;
  Texts Merged;
  std::vector<std::pair<TListConflict::TKind, int>> Conflicts;
};

TEST(ListMerge, EachChangeIsAppliedToTheStoredList) {
  using C = TListConflict;
  // The order of Mine matters as much as its indexes. In the row where C moves to the front, A, N,
  // B, C is stored and C, N, A, B comes out: N holds the second place while this program's items
  // fill the others in their new order. In the twins row only index 0 is kept, so one of the two
  // stored A's goes and B, added elsewhere, stays.
  const TCase cases[] = {
      {"nothing changed here: the stored list", {"A", "B"}, {{0, "A"}, {1, "B"}},
       {"B", "C"}, {"B", "C"}, {}},
      {"both appended: the stored addition first", {"ES", "SPX"},
       {{0, "ES"}, {1, "SPX"}, {-1, "MSFT"}}, {"ES", "SPX", "AAPL"},
       {"ES", "SPX", "AAPL", "MSFT"}, {}},
      {"an addition goes before the item after it", {"A", "B"}, {{0, "A"}, {-1, "N"}, {1, "B"}},
       {"Z", "A", "B"}, {"Z", "A", "N", "B"}, {}},
      {"a removal here, an addition at the front elsewhere", {"ES", "SPX", "NQ"},
       {{0, "ES"}, {1, "SPX"}}, {"IBM", "ES", "SPX", "NQ"}, {"IBM", "ES", "SPX"}, {}},
      {"moved here, one deleted elsewhere stays deleted", {"X1", "X2", "X3"},
       {{0, "X1"}, {2, "X3"}, {1, "X2"}}, {"X2", "X3"}, {"X3", "X2"}, {}},
      {"moved here: another program's addition keeps its place", {"A", "B", "C"},
       {{2, "C"}, {0, "A"}, {1, "B"}}, {"A", "N", "B", "C"}, {"C", "N", "A", "B"}, {}},
      {"changed here", {"a:0-0", "b:0-0"}, {{0, "a:1-0"}, {1, "b:0-0"}}, {"a:0-0", "b:0-0"},
       {"a:1-0", "b:0-0"}, {}},
      {"changed here and elsewhere, each a half", {"a:0-0"}, {{0, "a:1-0"}}, {"a:0-2"},
       {"a:1-2"}, {}},
      {"changed alike on both sides", {"a:0-0"}, {{0, "a:1-0"}}, {"a:1-0"}, {"a:1-0"}, {}},
      {"changes that collide: the stored one kept", {"a:0-0", "b:0-0"},
       {{0, "a:1-0"}, {1, "b:0-0"}}, {"a:2-0", "b:0-0"}, {"a:2-0", "b:0-0"},
       {{C::ChangedByBoth, 0}}},
      {"changed here, deleted elsewhere", {"a:0-0", "b:0-0"}, {{0, "a:1-0"}, {1, "b:0-0"}},
       {"b:0-0"}, {"b:0-0"}, {{C::DeletedElsewhere, 0}}},
      {"unchanged here, changed elsewhere", {"a:0-0", "b:0-0"}, {{0, "a:0-0"}},
       {"a:0-3", "b:0-0"}, {"a:0-3"}, {}},
      {"removed here, changed elsewhere: removed", {"a:0-0", "b:0-0"}, {{1, "b:0-0"}},
       {"a:5-5", "b:0-0"}, {"b:0-0"}, {}},
      {"the same addition on both sides is one", {"A"}, {{0, "A"}, {-1, "N"}}, {"A", "N"},
       {"A", "N"}, {}},
      {"twins: the second removed here", {"A", "A"}, {{0, "A"}}, {"A", "A", "B"}, {"A", "B"}, {}},
      {"an item read twice from one stored", {"A", "A"}, {{0, "A"}, {1, "A"}}, {"A"}, {"A"}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // KeyOf lets a stored a:0-2 be recognized as the item read as a:0-0; MergeHalves is what joins
    // two changes of it.
    const TListMerge merged = MergeWithStored(c.Read, c.Mine, c.Stored, KeyOf, MergeHalves);
    EXPECT_EQ(MergedTexts(merged), c.Merged);
    std::vector<std::pair<TListConflict::TKind, int>> conflicts;
    for (const TListConflict& k : merged.Conflicts) conflicts.emplace_back(k.Kind, k.Mine);
    // Compared as a whole vector, so a row with an empty list also proves that no conflict was
    // reported.
    EXPECT_EQ(conflicts, c.Conflicts);
  }
}

TEST(ListMerge, WithoutIdentityAChangeElsewhereIsADeletionAndAnAddition) {
  // With no key function only equal texts match. The stored a:0-2 is then a new item and a:0-0
  // counts as deleted, so the change to a:1-0 has no item to land on and is reported as a
  // conflict.
  const TListMerge merged =
      MergeWithStored({"a:0-0"}, {{0, "a:1-0"}}, {"a:0-2"});
  EXPECT_EQ(MergedTexts(merged), (Texts{"a:0-2"}));
  ASSERT_EQ(merged.Conflicts.size(), 1u);
  EXPECT_EQ(merged.Conflicts[0].Kind, TListConflict::DeletedElsewhere);
}

TEST(ListMerge, ItemsOfReadTakeTheKthOfATextForTheKthRead) {
  // The first A takes read 0 and the second takes read 2. The third finds no A left and gets -1,
  // as does N, which was never read.
  const std::vector<TListItem> items = ItemsOfRead({"A", "B", "A"}, {"B", "A", "N", "A", "A"});
  std::vector<int> reads;
  for (const TListItem& i : items) reads.push_back(i.Read);
  EXPECT_EQ(reads, (std::vector<int>{1, 0, -1, 2, -1}));
}

TEST(ListMerge, MergedItemsSayWhereTheyCameFrom) {
  const TListMerge merged =
      MergeWithStored({"A", "B"}, {{0, "A"}, {-1, "N"}}, {"B", "A", "Z"});
  ASSERT_EQ(merged.Items.size(), 3u);
  // B was removed here; Z is another program's; N only this program holds.
  EXPECT_EQ(merged.Items[0].Text, "A");
  EXPECT_EQ(merged.Items[0].Mine, 0);
  // Stored is an index into the stored list, where B stands at 0 and A at 1, even though B itself
  // is dropped from the result.
  EXPECT_EQ(merged.Items[0].Stored, 1);
  EXPECT_EQ(merged.Items[1].Text, "Z");
  EXPECT_EQ(merged.Items[1].Mine, -1);
  EXPECT_EQ(merged.Items[2].Text, "N");
  EXPECT_EQ(merged.Items[2].Stored, -1);
}

}  // namespace
}  // namespace vx
