/*
 * Pairs the items as read with the items as stored, first by equal text and then by key, and keeps
 * the pairs in two index arrays that mirror each other, with -1 for no partner. The result is
 * built in stored order; after that this program's reordering is applied, and its additions go in
 * last. That order matters: an addition is placed by looking up the item after it, which must
 * already stand where it will stay.
 */
#include "core/text/ListMerge.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace vx {

namespace {

// Queues of positions by text: the k-th taken is the k-th of the text.
using TPlaces = std::unordered_map<std::string_view, std::deque<int>>;

// Taking a position uses it up, so of two equal texts each pairs with its own partner. The map
// holds views, so the strings behind its keys must outlive it.
int TakeFirst(TPlaces& places, std::string_view text) {
  const auto it = places.find(text);
  if (it == places.end() || it->second.empty()) return -1;
  const int at = it->second.front();
  it->second.pop_front();
  return at;
}

int PlaceOfMine(const std::vector<TMergedItem>& items, int mine) {
  for (size_t p = 0; p < items.size(); ++p)
    if (items[p].Mine == mine) return int(p);
  return -1;
}

}  // namespace

TListMerge MergeWithStored(const std::vector<std::string>& read, const std::vector<TListItem>& mine,
                           const std::vector<std::string>& stored, const TItemIdentity& identity,
                           const TItemMerge& merge) {
  const int readCount = int(read.size()), mineCount = int(mine.size());
  std::vector<int> readToStored(read.size(), -1), storedToRead(stored.size(), -1);
  {
    TPlaces places;
    for (int j = 0; j < int(stored.size()); ++j) places[stored[size_t(j)]].push_back(j);
    for (int i = 0; i < readCount; ++i)
      if (const int j = TakeFirst(places, read[size_t(i)]); j >= 0) {
        readToStored[size_t(i)] = j;
        storedToRead[size_t(j)] = i;
      }
  }
  if (identity) {
    // What another program changed: the items left on both sides that keep one key.
    std::vector<std::string> keys;
    TPlaces places;
    // All keys are collected before any view of them is taken: a growing vector moves its strings,
    // which would leave the map's views dangling.
    for (int j = 0; j < int(stored.size()); ++j)
      if (storedToRead[size_t(j)] < 0) keys.push_back(identity(stored[size_t(j)]));
    size_t k = 0;
    // The condition repeats that of the loop above, so k walks the keys in step with j. It
    // advances for an empty key too, or later keys would go to the wrong items.
    for (int j = 0; j < int(stored.size()); ++j)
      if (storedToRead[size_t(j)] < 0 && !keys[k++].empty()) places[keys[k - 1]].push_back(j);
    for (int i = 0; i < readCount; ++i) {
      if (readToStored[size_t(i)] >= 0) continue;
      const std::string key = identity(read[size_t(i)]);
      if (key.empty()) continue;
      if (const int j = TakeFirst(places, key); j >= 0) {
        readToStored[size_t(i)] = j;
        storedToRead[size_t(j)] = i;
      }
    }
  }
  std::vector<int> mineOfRead(read.size(), -1);
  for (int m = 0; m < mineCount; ++m)
    if (mine[size_t(m)].Read >= 0 && mine[size_t(m)].Read < readCount)
      mineOfRead[size_t(mine[size_t(m)].Read)] = m;

  TListMerge out;
  for (int j = 0; j < int(stored.size()); ++j) {
    const std::string& now = stored[size_t(j)];
    const int i = storedToRead[size_t(j)];
    if (i < 0) {
      out.Items.push_back({now, -1, j});
      continue;
    }
    // -1 here means that no item of Mine names this read item any more, which counts as a removal.
    const int m = mineOfRead[size_t(i)];
    if (m < 0) continue;  // removed here
    const std::string& was = read[size_t(i)];
    const std::string& mineText = mine[size_t(m)].Text;
    // Either nothing changed here or both sides made the same change; the stored text is right in
    // both cases.
    if (mineText == was || mineText == now) {
      out.Items.push_back({now, m, j});
    } else if (now == was) {
      out.Items.push_back({mineText, m, j});
    } else if (std::optional<std::string> both = merge ? merge(was, mineText, now) : std::nullopt) {
      out.Items.push_back({std::move(*both), m, j});
    } else {
      out.Items.push_back({now, m, j});
      out.Conflicts.push_back({TListConflict::ChangedByBoth, m});
    }
  }
  for (int i = 0; i < readCount; ++i) {
    const int m = mineOfRead[size_t(i)];
    // An item deleted elsewhere is reported when its text was changed here; an unchanged one goes
    // silently.
    if (readToStored[size_t(i)] < 0 && m >= 0 && mine[size_t(m)].Text != read[size_t(i)])
      out.Conflicts.push_back({TListConflict::DeletedElsewhere, m});
  }

  // This program's order of the items it read, where it changed it.
  std::vector<bool> placed(mine.size(), false);
  for (const TMergedItem& item : out.Items)
    if (item.Mine >= 0) placed[size_t(item.Mine)] = true;
  bool reordered = false;
  for (int m = 0, last = -1; m < mineCount && !reordered; ++m) {
    if (!placed[size_t(m)]) continue;
    // Items still in the order they were read have rising Read values: 0, 2, 1 counts as reordered
    // at the 1, while 0, 2 with a gap does not.
    reordered = mine[size_t(m)].Read < last;
    last = mine[size_t(m)].Read;
  }
  // Just the places held by this program's items are refilled, in the order of Mine. With A X B C
  // stored, X from another program and C A B here, places 0, 2 and 3 give C X A B.
  if (reordered) {
    std::vector<size_t> slots;
    std::vector<TMergedItem> ours;
    for (size_t p = 0; p < out.Items.size(); ++p)
      if (out.Items[p].Mine >= 0) {
        slots.push_back(p);
        ours.push_back(std::move(out.Items[p]));
      }
    std::stable_sort(ours.begin(), ours.end(),
                     [](const TMergedItem& a, const TMergedItem& b) { return a.Mine < b.Mine; });
    for (size_t k = 0; k < slots.size(); ++k) out.Items[slots[k]] = std::move(ours[k]);
  }

  // This program's additions, from the last: each goes before the item after it.
  TPlaces addedElsewhere;
  for (int j = 0; j < int(stored.size()); ++j)
    if (storedToRead[size_t(j)] < 0) addedElsewhere[stored[size_t(j)]].push_back(j);
  int next = -1;
  // Going backwards means the item to insert before is already in the list. For A, n1, n2, B, n2
  // goes before B and then n1 before n2.
  for (int m = mineCount - 1; m >= 0; --m) {
    if (placed[size_t(m)]) {
      next = m;
      continue;
    }
    const TListItem& item = mine[size_t(m)];
    if (item.Read >= 0 && item.Read < readCount) continue;  // read, and removed elsewhere
    // The same text added on both sides becomes one item: the stored one is marked as m, so that
    // earlier additions can be placed before it.
    if (const int j = TakeFirst(addedElsewhere, item.Text); j >= 0) {
      for (TMergedItem& merged : out.Items)
        if (merged.Stored == j) merged.Mine = m;
    } else {
      const int at = next < 0 ? -1 : PlaceOfMine(out.Items, next);
      out.Items.insert(at < 0 ? out.Items.end() : out.Items.begin() + at, {item.Text, m, -1});
    }
    next = m;
  }
  return out;
}

std::vector<TListItem> ItemsOfRead(const std::vector<std::string>& read,
                                   const std::vector<std::string>& mine) {
  TPlaces places;
  for (int i = 0; i < int(read.size()); ++i) places[read[size_t(i)]].push_back(i);
  std::vector<TListItem> items;
  items.reserve(mine.size());
  // With A, A read and A, A, A now, the Read values are 0, 1 and -1. A text that was edited finds
  // no partner and so counts as an addition, its old text as a removal.
  for (const std::string& text : mine) items.push_back({TakeFirst(places, text), text});
  return items;
}

std::vector<std::string> MergedTexts(const TListMerge& merged) {
  std::vector<std::string> texts;
  texts.reserve(merged.Items.size());
  for (const TMergedItem& item : merged.Items) texts.push_back(item.Text);
  return texts;
}

}  // namespace vx
