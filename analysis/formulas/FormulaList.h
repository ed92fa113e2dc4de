// A formula list: named ready-made formulas, each with a caption, a menu group, a hint, a
// comment and the formula as a clause template, kept as an XML file of the Formulas folder
// ("formulas.xml" for the main window's menu, "MyAlerts.xml" for the user's own alert formulas).
//
// File: root "VX4" (version "4.01"), one "formulas" element, one "formula" element per item with
// the attributes "caption", "hint", "menuGroup", "syntaxFormula" and "comment". Templates hold
// control characters (1, 2, 8, 15, 19), which the XML is written and read with as character
// references.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/services/FormulaListService.h"
#include "core/services/Refusal.h"
#include "platform/fs/PartialRead.h"

namespace vx {

// The group name that stands for the empty group in lists.
extern const char* const kNotGrouped;  // "<Not Grouped>"

TFormulaItem MakeFormulaItem(const std::string& caption, const std::string& menuGroup,
                             const std::string& hint, const std::string& syntaxFormula,
                             const std::string& comment);

class TFormulaList : public IFormulaList {
 public:
  // The list of the Formulas folder's file, loaded.
  explicit TFormulaList(const std::string& fileName);
  // The list of an explicit path, loaded.
  static TFormulaList AtPath(const std::string& path);
  static TFormulaList CreateDefault() { return TFormulaList("formulas.xml"); }

  // Reads the file again: a missing file gives an empty list; one that cannot be read, does not
  // parse or holds no "formulas" element shows "Unable to open formulas file: "<path>"" with why
  // and gives an empty list, and the next Save first keeps it beside itself as
  // "<name>.bad-<yyyymmdd-hhmmss>". An item with a text longer than kMaxFormulaLength, or without
  // a caption or a formula, is left out: one message names the file and each such item's line,
  // and the next Save keeps the file beside itself so. Either message comes once while the file
  // stays as it is, whichever list reads it.
  void Load() override;
  // Writes the list against the file as stored now, under its lock (".<name>.lock"): the items
  // this list added, deleted and moved since it read or wrote the file are added to, deleted from
  // and moved in the stored list (an item saved over is one deleted and one added), so that what
  // another program saved meanwhile stays; the list becomes the one written. Refused with the
  // reason when it cannot be written, or when the stored file became one that cannot be read
  // (it is then kept as it is). A copy kept of the file as it was is named in a message; one
  // another program wrote with something left out is kept beside itself first, so.
  [[nodiscard]] std::optional<TRefusal> Save();
  int Count() const override { return int(Items.size()); }
  bool GetItem(int index, TFormulaItem& item) const override;

  int IndexOf(const std::string& group, const std::string& caption) const;
  // Each item's trimmed group once, in first-seen order ("<Not Grouped>" for the empty one).
  std::vector<std::string> ListGroups() const;
  // The captions of a group's items with their indexes.
  std::vector<std::pair<std::string, int>> ListCaptions(const std::string& group) const;
  std::string GetSyntaxFormula(int index) const;
  std::string GetCaption(int index) const;
  std::string GetMenuGroup(int index) const;
  std::string GetComment(int index) const;
  void DeleteGroup(const std::string& group);

  std::vector<TFormulaItem> Items;
  const std::string& Path() const { return path_; }

 private:
  // The writing of Save; throws std::runtime_error.
  void Write();
  struct TAtPath {};
  TFormulaList(TAtPath, std::string path);
  std::string path_;
  // What the last load could not take of the file (all of it when it was refused): the file is
  // kept beside itself before the next save writes over it.
  std::optional<TPartialRead> partial_;
  // The items of the file as last read or written (what this list changed since is told from
  // them), and a digest of its bytes then (none while no file was read or written): a file of
  // the same bytes at a save is not read again.
  std::vector<std::string> read_;
  std::optional<std::pair<size_t, size_t>> readBytes_;
};

}  // namespace vx
