// A save into a store other programs write too (the tables, the sets, the desk file) is made
// against what is stored at that moment. The program keeps what it read (the base); its save
// compares the base, what it would write (ours) and what is stored now: what it changed goes in,
// what it left alone keeps whatever another program saved meanwhile, and a part both changed,
// each its own way, is a stale edit: nothing of the save is stored and the user is told.
//
// Two bases may be given: the one ours is compared with (what the program's own writer makes of
// what it read, so that a value only written another way does not count as a change) and the one
// what is stored is compared with (the text as it was read).
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx {

// "<What> was changed by another program. Reload it and edit again."
std::string ChangedElsewhereText(const std::string& what);
// "<What> was deleted by another program. <How to keep it>"
std::string DeletedElsewhereText(const std::string& what, const std::string& howToKeep);

// A save refused because another program changed (or deleted) what it edits since the program
// read it; the message says what and what to do. Nothing of the save was stored.
class EChangedElsewhere : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One part three ways: stored where ours left it as it was read; ours where what is stored is
// still what was read (or already ours); none when both changed it, each its own way.
template <class T>
std::optional<T> MergeThreeWays(const T& oursBase, const T& ours, const T& storedBase,
                                const T& stored) {
  if (ours == oursBase || ours == stored) return stored;
  if (stored == storedBase) return ours;
  return std::nullopt;
}

template <class T>
std::optional<T> MergeThreeWays(const T& base, const T& ours, const T& stored) {
  return MergeThreeWays(base, ours, base, stored);
}

// Parts known by their place (the fields of a row, the rows of a grid of a fixed shape): each
// place merged three ways, a place a list lacks counting as a part of its own (none). Stored
// becomes the merged list and true, or stays as it is and false when a part is stale.
template <class T>
bool MergeByPlace(const std::vector<T>& oursBase, const std::vector<T>& ours,
                  const std::vector<T>& storedBase, std::vector<T>& stored) {
  const std::size_t n = std::max({oursBase.size(), ours.size(), storedBase.size(), stored.size()});
  auto at = [](const std::vector<T>& v, std::size_t i) {
    return i < v.size() ? std::optional<T>(v[i]) : std::nullopt;
  };
  std::vector<T> merged;
  merged.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto part =
        MergeThreeWays(at(oursBase, i), at(ours, i), at(storedBase, i), at(stored, i));
    if (!part) return false;
    if (*part) merged.push_back(**part);
  }
  stored = std::move(merged);
  return true;
}

template <class T>
bool MergeByPlace(const std::vector<T>& base, const std::vector<T>& ours, std::vector<T>& stored) {
  return MergeByPlace(base, ours, base, stored);
}

// Rows no place names (a list the user sorts, inserts into and deletes from): the rows ours
// dropped from the base go from what is stored, the rows ours added to it come in after the
// row they follow in ours. Stale (false, Stored as it is) when a row ours dropped (or changed) is
// no longer stored: another program changed or removed it. Unchanged by another program, what
// is stored becomes ours as it stands, in its order.
template <class T>
bool MergeAsBag(const std::vector<T>& base, const std::vector<T>& ours, std::vector<T>& stored) {
  if (ours == base) return true;
  if (stored == base || stored == ours) {
    stored = ours;
    return true;
  }
  std::map<T, long> count;  // ours less base, row by row
  for (const T& r : ours) ++count[r];
  for (const T& r : base) --count[r];
  std::vector<T> merged = stored;
  for (const auto& [row, n] : count)
    for (long k = n; k < 0; ++k) {
      const auto it = std::find(merged.begin(), merged.end(), row);
      if (it == merged.end()) return false;
      merged.erase(it);
    }
  for (std::size_t i = 0; i < ours.size(); ++i) {
    long& n = count[ours[i]];
    if (n <= 0) continue;
    --n;
    auto where = merged.begin();
    if (i > 0) {
      const auto before = std::find(merged.begin(), merged.end(), ours[i - 1]);
      where = before == merged.end() ? merged.end() : before + 1;
    }
    merged.insert(where, ours[i]);
  }
  stored = std::move(merged);
  return true;
}

}  // namespace vx
