#include "analysis/formulas/FormulaList.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <stdexcept>

#include "analysis/formulas/FormulaText.h"
#include "analysis/formulas/Formulas.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/text/XmlRead.h"
#include "core/text/ListMerge.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/SideLock.h"

namespace vx {

const char* const kNotGrouped = "<Not Grouped>";

namespace {

bool SameGroup(const std::string& itemGroup, const std::string& group) {
  return EqualsNoCase(Trim(itemGroup), Trim(group));
}

// What was last said of each list file, with the bytes the file held then. The chart menus and
// the My Alerts dialog read "MyAlerts.xml" again each time they open: a file that stays as it is
// is named once, and again only once it has changed.
struct TSaid {
  std::string Message;
  size_t Size = 0, Hash = 0;
  bool operator==(const TSaid&) const = default;
};
std::mutex saidLock;
std::map<std::string, TSaid> said;

TSaid SaidNow(const std::string& path, const std::string& message) {
  TSaid now{message};
  try {
    const std::string bytes = ReadWholeFile(path);
    now.Size = bytes.size();
    now.Hash = std::hash<std::string>{}(bytes);
  } catch (const std::exception&) {
    // Unreadable: the message says why, and says it again once that changes.
  }
  return now;
}

void SayOnce(const std::string& path, const std::string& message) {
  const TSaid now = SaidNow(path, message);
  {
    const std::lock_guard<std::mutex> hold(saidLock);
    TSaid& before = said[path];
    if (before == now) return;
    before = now;
  }
  ShowMessageBox(message);
}

// The file was read whole or written: whatever it holds next is news.
void ForgetSaid(const std::string& path) {
  const std::lock_guard<std::mutex> hold(saidLock);
  said.erase(path);
}

// One "formula" element of the file, as the list writes it and as a save compares it.
void AppendItem(pugi::xml_node formulas, const TFormulaItem& item) {
  pugi::xml_node f = formulas.append_child("formula");
  f.append_attribute("caption") = item.Caption.c_str();
  f.append_attribute("hint") = item.Hint.c_str();
  f.append_attribute("menuGroup") = item.MenuGroup.c_str();
  f.append_attribute("syntaxFormula") = item.SyntaxFormula.c_str();
  f.append_attribute("comment") = item.Comment.c_str();
}

std::string ItemText(const TFormulaItem& item) {
  pugi::xml_document doc;
  AppendItem(doc, item);
  return ElementText(doc.first_child());
}

std::vector<std::string> ItemTexts(const std::vector<TFormulaItem>& items) {
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (const TFormulaItem& item : items) texts.push_back(ItemText(item));
  return texts;
}

TFormulaItem ItemOf(const pugi::xml_node& n) {
  TFormulaItem item;
  item.Caption = GetAttrString(n, "caption", "");
  item.Hint = GetAttrString(n, "hint", "");
  item.MenuGroup = GetAttrString(n, "menuGroup", "");
  item.SyntaxFormula = GetAttrString(n, "syntaxFormula", "");
  item.Comment = GetAttrString(n, "comment", "");
  return item;
}

TFormulaItem ItemOfText(const std::string& text) {
  pugi::xml_document doc;
  LoadXmlText(doc, text);
  return ItemOf(doc.document_element());
}

// The items of the list element; the others are left out of Read, each with why.
std::vector<TFormulaItem> ReadItems(TXmlRead& read, const pugi::xml_node& formulas) {
  std::vector<TFormulaItem> items;
  for (const pugi::xml_node n : formulas.children()) {
    if (n.type() != pugi::node_element) continue;
    if (const std::string a = OverlongAttribute(n, kMaxFormulaLength); !a.empty()) {
      read.LeaveOut(n, "the formula was left out, its \"" + a + "\" is longer than " +
                           std::to_string(kMaxFormulaLength) + " characters.");
      continue;
    }
    const std::string caption = GetAttrString(n, "caption", "");
    const std::string syntax = GetAttrString(n, "syntaxFormula", "");
    if (caption.empty() || syntax.empty()) {
      read.LeaveOut(n, "the <" + std::string(n.name()) + "> was left out, it has no \"" +
                           (caption.empty() ? "caption" : "syntaxFormula") + "\".");
      continue;
    }
    items.push_back(ItemOf(n));
  }
  return items;
}

std::pair<size_t, size_t> Digest(const std::string& bytes) {
  return {bytes.size(), std::hash<std::string>{}(bytes)};
}

}  // namespace

TFormulaItem MakeFormulaItem(const std::string& caption, const std::string& menuGroup,
                             const std::string& hint, const std::string& syntaxFormula,
                             const std::string& comment) {
  TFormulaItem item;
  item.Caption = caption;
  item.MenuGroup = menuGroup == kNotGrouped ? std::string() : menuGroup;
  item.Hint = hint;
  item.SyntaxFormula = syntaxFormula;
  item.Comment = comment;
  return item;
}

TFormulaList::TFormulaList(const std::string& fileName) : path_(GetFormulasFolder() + fileName) {
  Load();
}

TFormulaList::TFormulaList(TAtPath, std::string path) : path_(std::move(path)) { Load(); }

TFormulaList TFormulaList::AtPath(const std::string& path) { return TFormulaList(TAtPath{}, path); }

void TFormulaList::Load() {
  Items.clear();
  partial_.reset();
  read_.clear();
  readBytes_.reset();
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    ForgetSaid(path_);
    return;
  }
  TXmlRead read;
  std::string why;
  const pugi::xml_node formulas = LoadXmlList(read, path_, "formulas", why);
  if (!read.Text().empty()) readBytes_ = Digest(read.Text());
  if (!formulas) {
    // None of it was read: a save would write an empty list in its place.
    partial_.emplace(path_);
    partial_->LeftOut(why);
    SayOnce(path_, "Unable to open formulas file: \"" + path_ + "\": " + why);
    return;
  }
  TPartialRead partial(path_);
  Items = ReadItems(read, formulas);
  read_ = ItemTexts(Items);
  // What no formula took (another spelling of an attribute, a second list, text) in the order
  // of the file, with the formulas refused.
  for (std::string& left : read.LeftOut()) partial.LeftOut(std::move(left));
  if (partial.Partial()) {
    SayOnce(path_,
            partial.Describe() + "\r\nThe next save keeps the file as it was beside it first.");
    partial_ = std::move(partial);
  } else {
    ForgetSaid(path_);
  }
}

std::optional<TRefusal> TFormulaList::Save() {
  try {
    Write();
  } catch (const std::exception& e) {
    return TRefusal{e.what()};
  }
  return std::nullopt;
}

void TFormulaList::Write() {
  FileLock lock(SideLockPath(path_));
  std::string keptAs;
  std::error_code ec;
  if (partial_) {
    // What the list could not take stays with its owner: the file as it was is kept beside the
    // one written now. (Gone meanwhile, there is nothing to keep.)
    if (std::filesystem::exists(path_, ec) && !partial_->KeepAside())
      throw std::runtime_error(partial_->Describe());
    keptAs = partial_->KeptAs();
    partial_.reset();
  }
  // The list as another program may have saved it since; what of it this list cannot take is
  // kept beside it first, so.
  std::vector<std::string> stored = read_;
  std::string storedLeftOut;
  if (std::filesystem::exists(path_, ec) &&
      !(readBytes_ && *readBytes_ == Digest(ReadWholeFile(path_)))) {
    TXmlRead read;
    std::string why;
    const pugi::xml_node formulas = LoadXmlList(read, path_, "formulas", why);
    TPartialRead partial(path_);
    if (formulas) {
      stored = ItemTexts(ReadItems(read, formulas));
      for (std::string& left : read.LeftOut()) partial.LeftOut(std::move(left));
    } else {
      partial.LeftOut(why);
    }
    if (partial.Partial()) {
      if (!partial.KeepAside()) throw std::runtime_error(partial.Describe());
      storedLeftOut = partial.Describe();
    }
  }
  const std::string kept =
      keptAs.empty() ? std::string() : "The file as it was is kept as \"" + keptAs + "\".";
  const std::vector<std::string> merged =
      MergedTexts(MergeWithStored(read_, ItemsOfRead(read_, ItemTexts(Items)), stored));
  auto doc = NewXmlDocument();
  pugi::xml_node root = doc->append_child("VX4");
  root.append_attribute("version") = "4.01";
  pugi::xml_node formulas = root.append_child("formulas");
  for (const std::string& item : merged) AppendElementText(formulas, item);
  const std::string bytes = XmlDocumentBytes(*doc);
  try {
    WriteFileAtomically(path_, bytes);
  } catch (const std::exception& e) {
    if (kept.empty()) throw;
    throw std::runtime_error(e.what() + std::string("\r\n") + kept);
  }
  Items.clear();
  for (const std::string& item : merged) Items.push_back(ItemOfText(item));
  read_ = merged;
  readBytes_ = Digest(bytes);
  ForgetSaid(path_);
  // Where the file as it was went is news to the user.
  if (!kept.empty()) ShowMessageBox("\"" + path_ + "\" was saved.\r\n" + kept);
  if (!storedLeftOut.empty()) ShowMessageBox(storedLeftOut);
}

bool TFormulaList::GetItem(int index, TFormulaItem& item) const {
  if (index < 0 || index >= Count()) return false;
  item = Items[size_t(index)];
  return true;
}

int TFormulaList::IndexOf(const std::string& group, const std::string& caption) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (SameGroup(Items[i].MenuGroup, group) && EqualsNoCase(Items[i].Caption, caption))
      return int(i);
  return -1;
}

std::vector<std::string> TFormulaList::ListGroups() const {
  std::vector<std::string> groups;
  for (const TFormulaItem& item : Items) {
    std::string g = Trim(item.MenuGroup);
    if (g.empty()) g = kNotGrouped;
    bool seen = false;
    for (const std::string& x : groups) seen = seen || EqualsNoCase(x, g);
    if (!seen) groups.push_back(g);
  }
  return groups;
}

std::vector<std::pair<std::string, int>> TFormulaList::ListCaptions(const std::string& group) const {
  std::vector<std::pair<std::string, int>> out;
  const std::string g = EqualsNoCase(group, kNotGrouped) ? std::string() : group;
  for (size_t i = 0; i < Items.size(); ++i)
    if (SameGroup(Items[i].MenuGroup, g)) out.emplace_back(Items[i].Caption, int(i));
  return out;
}

std::string TFormulaList::GetSyntaxFormula(int index) const {
  return index >= 0 && index < Count() ? Items[size_t(index)].SyntaxFormula : std::string();
}
std::string TFormulaList::GetCaption(int index) const {
  return index >= 0 && index < Count() ? Items[size_t(index)].Caption : std::string();
}
std::string TFormulaList::GetMenuGroup(int index) const {
  return index >= 0 && index < Count() ? Items[size_t(index)].MenuGroup : std::string();
}
std::string TFormulaList::GetComment(int index) const {
  return index >= 0 && index < Count() ? Items[size_t(index)].Comment : std::string();
}

void TFormulaList::DeleteGroup(const std::string& group) {
  for (int i = Count() - 1; i >= 0; --i)
    if (SameGroup(Items[size_t(i)].MenuGroup, group)) Items.erase(Items.begin() + i);
}

}  // namespace vx
