// A list that several programs keep in one file (the alerts, the quote list's symbols, a formula
// list, the symbol history) is saved against what is stored at that moment, never over it: what
// this program changed since it read the list (an item added, removed, changed or moved) is
// applied to the list as stored now, so what another program saved meanwhile stays.
//
// Items are compared by their texts: each store gives every item one text that says all it
// stores of it (a serialised element, a symbol).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// An item of this program's list: the stored item it was read as (an index into the list as read;
// -1 for one it added since) and its text now.
struct TListItem {
  int Read = -1;
  std::string Text;
};

// An item of the merged list, with where it came from.
struct TMergedItem {
  std::string Text;
  int Mine = -1;    // the item of this program's list it is; -1 for another program's
  int Stored = -1;  // the stored item it is; -1 for one only this program holds
};

// A change of this program's that the merged list does not hold, its item being kept as stored.
struct TListConflict {
  enum TKind {
    ChangedByBoth,   // another program changed the item too, in a way that collides with it
    DeletedElsewhere  // another program deleted the item
  } Kind;
  int Mine;  // the item of this program's list
};

struct TListMerge {
  std::vector<TMergedItem> Items;
  std::vector<TListConflict> Conflicts;
};

// What pairs an item another program changed with the item it was before: a key that a change
// keeps (empty: the item pairs with none). Without it, a changed item is one deleted and one added.
using TItemIdentity = std::function<std::string(const std::string& text)>;
// The text of an item both programs changed, given the texts as read, this program's and the
// stored one; none when the changes collide (the stored item is then kept).
using TItemMerge = std::function<std::optional<std::string>(
    const std::string& read, const std::string& mine, const std::string& stored)>;

// The list as stored (Stored) with this program's changes since it read the list (Read) to give
// Mine applied:
// - an item this program removed goes, an item it changed takes its text (another program's
//   change of the same item is merged by Merge, else kept, and the collision named);
// - an item another program added, removed or changed stays as stored; an item this program
//   changed that another deleted stays deleted, named;
// - an item this program added is placed before the item that follows it in Mine (at the end when
//   none does); one another program added with the same text meanwhile is the same addition;
// - when this program reordered the items it read, its order holds for them, in the places
//   they take in the stored list; otherwise the stored order holds.
// An item is the k-th of its text in both lists when it is the k-th in each.
TListMerge MergeWithStored(const std::vector<std::string>& read, const std::vector<TListItem>& mine,
                           const std::vector<std::string>& stored,
                           const TItemIdentity& identity = {}, const TItemMerge& merge = {});

// Mine as items of Read for lists whose items never change in place (an edit replaces one): the
// k-th item of a text is the k-th item of that text read, or added when Read holds fewer.
std::vector<TListItem> ItemsOfRead(const std::vector<std::string>& read,
                                   const std::vector<std::string>& mine);

// The texts of the merged items.
std::vector<std::string> MergedTexts(const TListMerge& merged);

}  // namespace vx
