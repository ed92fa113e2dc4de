/*
 * Keeps ranked names in a prefix tree held as one vector of nodes that refer to each other by
 * index, and answers look-ups by walking down from the root, node 0. Insert lowers the cached best
 * rank along the path it walks; Erase takes a rank out, frees the nodes left without a name and
 * has Recompute rebuild the cache from there up to the root. LongestPrefix chooses between names
 * from that cache alone, so a change to the tree must leave Min and MinLength right on the whole
 * path.
 */
#include "analysis/formulas/NameIndex.h"

#include <algorithm>

#include "analysis/formulas/FormulaText.h"

namespace vx {

namespace {

// The unsigned byte keeps keys within 0 to 255, so a character above 127 still indexes first_
// where char is signed.
unsigned char Folded(char c) { return static_cast<unsigned char>(FoldCase(c)); }

}  // namespace

TNameIndex::TNameIndex() {
  nodes_.emplace_back();
  // Index 0 is the root, so an absent child needs a mark of its own.
  first_.fill(kNoNode);
}

uint32_t TNameIndex::Child(uint32_t node, unsigned char key) const {
  if (node == 0) return first_[key];
  for (const auto& [k, child] : nodes_[node].Children)
    if (k == key) return child;
  return kNoNode;
}

uint32_t TNameIndex::NodeOf(std::string_view name) const {
  uint32_t v = 0;
  for (char c : name) {
    v = Child(v, Folded(c));
    if (v == kNoNode) return kNoNode;
  }
  return v;
}

uint32_t TNameIndex::NewNode(uint32_t parent, unsigned char key) {
  uint32_t id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
    nodes_[id] = TNode{};
  } else {
    id = uint32_t(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[id].Parent = parent;
  nodes_[id].Key = key;
  nodes_[id].Depth = nodes_[parent].Depth + 1;
  nodes_[parent].Children.emplace_back(key, id);
  if (parent == 0) first_[key] = id;
  return id;
}

void TNameIndex::Insert(std::string_view name, TRank rank) {
  if (name.empty()) return;
  const uint32_t length = uint32_t(name.size());
  uint32_t v = 0;
  for (size_t i = 0;; ++i) {
    TNode& node = nodes_[v];
    if (rank < node.Min) {
      node.Min = rank;
      node.MinLength = length;
    }
    if (i == name.size()) break;
    const unsigned char key = Folded(name[i]);
    uint32_t next = Child(v, key);
    // NewNode can move nodes_, after which the reference taken above is stale; the next turn takes
    // a new one by index.
    if (next == kNoNode) next = NewNode(v, key);
    v = next;
  }
  std::vector<TRank>& ranks = nodes_[v].Ranks;
  ranks.insert(std::upper_bound(ranks.begin(), ranks.end(), rank), rank);
}

void TNameIndex::Recompute(uint32_t v) {
  for (;;) {
    TNode& node = nodes_[v];
    node.Min = node.Ranks.empty() ? kNone : node.Ranks.front();
    node.MinLength = node.Depth;
    for (const auto& child : node.Children) {
      const TNode& c = nodes_[child.second];
      if (c.Min < node.Min) {
        node.Min = c.Min;
        node.MinLength = c.MinLength;
      }
    }
    if (v == 0) return;
    v = node.Parent;
  }
}

void TNameIndex::Erase(std::string_view name, TRank rank) {
  if (name.empty()) return;
  uint32_t v = NodeOf(name);
  if (v == kNoNode) return;
  std::vector<TRank>& ranks = nodes_[v].Ranks;
  const auto at = std::lower_bound(ranks.begin(), ranks.end(), rank);
  if (at == ranks.end() || *at != rank) return;
  ranks.erase(at);
  // A node that leads to no name any more goes.
  while (v != 0 && nodes_[v].Ranks.empty() && nodes_[v].Children.empty()) {
    const uint32_t parent = nodes_[v].Parent;
    auto& siblings = nodes_[parent].Children;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                [v](const auto& c) { return c.second == v; }));
    // Child reads first_ for the root and Children elsewhere, so both must change together, and
    // before the node's key is cleared below.
    if (parent == 0) first_[nodes_[v].Key] = kNoNode;
    nodes_[v] = TNode{};
    free_.push_back(v);
    v = parent;
  }
  Recompute(v);
}

TNameIndex::TRank TNameIndex::Exact(std::string_view name, TRank limit) const {
  const uint32_t v = name.empty() ? kNoNode : NodeOf(name);
  if (v == kNoNode || nodes_[v].Ranks.empty()) return kNone;
  const TRank r = nodes_[v].Ranks.front();
  return r < limit ? r : kNone;
}

TNameIndex::TRank TNameIndex::LongestPrefix(std::string_view prefix, std::string_view text,
                                            size_t& length) const {
  const size_t n = prefix.size() + text.size();
  if (n == 0) return kNone;
  auto at = [&](size_t i) {
    return Folded(i < prefix.size() ? prefix[i] : text[i - prefix.size()]);
  };
  // The first name that is a prefix of the text, or that the text is a prefix of.
  uint32_t v = 0;
  size_t reach = 0;  // the longest prefix of the text that some name begins with
  TRank first = kNone;
  size_t firstLength = 0;
  for (; reach < n; ++reach) {
    const uint32_t next = Child(v, at(reach));
    if (next == kNoNode) break;
    v = next;
    const TNode& node = nodes_[v];
    if (!node.Ranks.empty() && node.Ranks.front() < first) {
      first = node.Ranks.front();
      firstLength = reach + 1;
    }
  }
  // The text ended inside the tree, so the best name below may be longer than it. With MACD at
  // rank 1 and MA at rank 2, the text MA picks MACD here, length 4; the last step then returns MA.
  if (reach == n && nodes_[v].Min < first) {
    first = nodes_[v].Min;
    firstLength = nodes_[v].MinLength;
  }
  if (first == kNone) return kNone;
  // Growing the prefix: the first name that begins with it takes over when it equals it.
  TRank match = first;
  size_t matched = firstLength;
  if (matched < reach) {
    uint32_t w = 0;
    for (size_t i = 0; i < matched; ++i) w = Child(w, at(i));
    for (size_t len = matched + 1; len <= reach; ++len) {
      w = Child(w, at(len - 1));
      // The best name beginning with this prefix is as long as the prefix, so it is the prefix
      // itself. With MA at rank 1 and MACD at rank 3, the text MACDX starts from MA, passes MAC
      // (best length 4) and moves to MACD; a name MACDE at rank 2 would keep it at MA.
      if (nodes_[w].MinLength == len) {
        match = nodes_[w].Min;
        matched = len;
      }
    }
  }
  if (matched >= n) {
    // As long as the text: the name equal to the whole text instead.
    if (reach != n || nodes_[v].Ranks.empty()) return kNone;
    match = nodes_[v].Ranks.front();
    matched = n;
  }
  length = matched;
  return match;
}

std::vector<TNameIndex::TRank> TNameIndex::WithPrefix(std::string_view prefix) const {
  std::vector<TRank> out;
  const uint32_t top = NodeOf(prefix);
  if (top == kNoNode) return out;
  std::vector<uint32_t> todo{top};
  while (!todo.empty()) {
    const TNode& node = nodes_[todo.back()];
    todo.pop_back();
    out.insert(out.end(), node.Ranks.begin(), node.Ranks.end());
    for (const auto& child : node.Children) todo.push_back(child.second);
  }
  return out;
}

}  // namespace vx
