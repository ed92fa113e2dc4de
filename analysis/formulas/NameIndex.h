// The names of the formula table and its constants in a prefix tree, letters folded to upper
// case. Each name carries a rank, its place in the table's search list (smaller comes first);
// every node knows the first name (smallest rank) among the names below it, so that the
// longest-prefix rule of names (LongestPrefixMatch, which walks the list in its order) is
// answered in the length of the text it reads, whatever the number of names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx {

class TNameIndex {
 public:
  using TRank = uint64_t;
  static constexpr TRank kNone = UINT64_MAX;

  TNameIndex();

  // An empty name is not kept: no rule ever finds one.
  void Insert(std::string_view name, TRank rank);
  // Nothing when the name does not hold the rank.
  void Erase(std::string_view name, TRank rank);

  // The smallest rank below Limit of a name equal to Name (case ignored); kNone when none.
  TRank Exact(std::string_view name, TRank limit = kNone) const;

  // LongestPrefixMatch over the names in rank order, for the text Prefix followed by Text (the
  // two are read as one, never joined): the rank of the name found, kNone when none. Length is
  // the matched name's length.
  TRank LongestPrefix(std::string_view prefix, std::string_view text, size_t& length) const;

  // The ranks of every name that begins with Prefix (case ignored), in no particular order.
  std::vector<TRank> WithPrefix(std::string_view prefix) const;

  size_t NodeCount() const { return nodes_.size() - free_.size(); }

 private:
  struct TNode {
    std::vector<std::pair<unsigned char, uint32_t>> Children;
    std::vector<TRank> Ranks;  // of the names ending here, ascending
    TRank Min = kNone;         // the smallest rank at or below the node
    uint32_t MinLength = 0;    // the length of that name
    uint32_t Depth = 0;
    uint32_t Parent = 0;
    unsigned char Key = 0;
  };
  static constexpr uint32_t kNoNode = UINT32_MAX;

  uint32_t Child(uint32_t node, unsigned char key) const;
  uint32_t NodeOf(std::string_view name) const;
  uint32_t NewNode(uint32_t parent, unsigned char key);
  void Recompute(uint32_t node);

  std::vector<TNode> nodes_;  // nodes_[0] is the root (the empty name)
  std::vector<uint32_t> free_;
  // The root's children by their first byte: every look-up starts there, among many.
  std::array<uint32_t, 256> first_;
};

}  // namespace vx
