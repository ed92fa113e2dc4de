/*
 * Edits a formula list in memory and writes it out after each change. Entries pairs each name with
 * its position in the whole list, and the other methods take that position or a row within the
 * group. Saving, deleting and moving change positions, so those read earlier must be fetched
 * again.
 */
#include "analysis/alerts/MyAlerts.h"

#include <stdexcept>

#include "analysis/formulas/FormulaList.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "platform/fs/PathCase.h"

namespace vx {

namespace {

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  // Blank text ends here, since substr would throw when given npos as its start.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

std::vector<std::string> TMyAlertsModel::Groups() const { return list_.ListGroups(); }

std::vector<std::pair<std::string, int>> TMyAlertsModel::Entries(const std::string& group) const {
  return list_.ListCaptions(group);
}

std::string TMyAlertsModel::Comment(int index) const { return list_.GetComment(index); }
std::string TMyAlertsModel::Template(int index) const { return list_.GetSyntaxFormula(index); }
std::string TMyAlertsModel::Name(int index) const { return list_.GetCaption(index); }
std::string TMyAlertsModel::Group(int index) const {
  const std::string g = Trimmed(list_.GetMenuGroup(index));
  return g.empty() ? kNotGrouped : g;
}

bool TMyAlertsModel::Write() { return DoneOrTold(list_.Save()); }

bool TMyAlertsModel::Save(const std::string& groupText, const std::string& nameText,
                          const std::string& comment, const std::string& clauseTemplate) {
  // Blank input is refused before any question is asked or entry touched.
  if (Trimmed(groupText).empty() || Trimmed(nameText).empty()) return false;
  // "<Not Grouped>" stands for the entries without a group.
  const std::string group = SameTextAscii(Trimmed(groupText), kNotGrouped) ? "" : Trimmed(groupText);
  const std::string name = Trimmed(nameText);
  // Only the first match is replaced. The question comes before the erase, so a refusal leaves the
  // list as it was; the break matters because erasing shifts the later positions.
  for (int i = 0; i < list_.Count(); ++i) {
    if (!SameTextAscii(Trimmed(list_.Items[size_t(i)].MenuGroup), group) ||
        !SameTextAscii(list_.Items[size_t(i)].Caption, name))
      continue;
    if (!ConfirmReplace(group.empty() ? name : group + "/" + name)) return false;
    list_.Items.erase(list_.Items.begin() + i);
    break;
  }
  list_.Items.push_back(MakeFormulaItem(name, group, "", clauseTemplate, Trimmed(comment)));
  return Write();
}

bool TMyAlertsModel::Delete(int index) {
  if (index < 0 || index >= list_.Count()) return false;
  if (!ConfirmDeleteQuoted(list_.GetCaption(index))) return false;
  list_.Items.erase(list_.Items.begin() + index);
  return Write();
}

// Rows count within the group, but the swap uses list positions: with the group's entries at 1 and
// 4, moving row 0 by 1 exchanges items 1 and 4, leaves 2 and 3 alone and returns 1. A target
// outside the group writes nothing.
int TMyAlertsModel::Move(const std::string& group, int row, int delta) {
  const auto entries = Entries(group);
  const int to = row + delta;
  if (row < 0 || to < 0 || row >= int(entries.size()) || to >= int(entries.size())) return row;
  std::swap(list_.Items[size_t(entries[size_t(row)].second)],
            list_.Items[size_t(entries[size_t(to)].second)]);
  Write();
  return to;
}

bool TMyAlertsModel::DeleteGroup(const std::string& group) {
  if (Trimmed(group).empty()) return false;
  if (!ConfirmYesNo("Are you sure you want to delete the group \"" + group +
                    "\" and the alerts it contains"))
    return false;
  list_.DeleteGroup(group);
  return Write();
}

bool TMyAlertsModel::CanSave(bool panelVisible, const std::string& group,
                             const std::string& name) {
  // The same blank test that Save makes first.
  return panelVisible && !Trimmed(group).empty() && !Trimmed(name).empty();
}

}  // namespace vx
