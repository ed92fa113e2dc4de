/*
 * Holds one set grid of one kind in memory and moves it to and from the sets folder, showing a
 * message box when a step is refused. file_ names the target of Save, Grid is what the user edits,
 * and read_ is the copy taken at the last good load or save, the base against which a save merges
 * changes made by another program. Saving runs the range check first, then the locked merge and
 * write, which refreshes Grid and read_. ConfirmLeave has to come before anything that discards
 * the grid, because LoadSet itself does not ask.
 */
#include "tools/reports/SetEditor.h"

#include <algorithm>
#include <filesystem>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/ThreeWayMerge.h"
#include "platform/fs/FileLock.h"
#include "platform/ini/IniFile.h"

namespace vx {

const char* const kCannotReplaceDefault =
    "Cannot replace the default set. Use Save As with a different file name.";
const char* const kCannotReplaceDefaultName =
    "Cannot replace the default set. Use a different file name";
const char* const kCannotDeleteDefault = "Cannot delete the default set.";
const char* const kLeaveQuestion = "For your changes to take effect you must save this set. ";

namespace {
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

TSetEditor::TSetEditor() {
  UseInternal = ReadCT2UseInternal();
  int kind = ReadLastSetKind();
  if (kind < 0 || kind >= kSetKindCount) kind = 0;
  kind_ = kind;
  // Comes last because both the remembered path and the grid's shape depend on kind_.
  LoadSet(LastSetPath(kind_));
}

bool TSetEditor::SelectKind(int kind) {
  // The kind already shown succeeds without a question and without a reload; a number outside the
  // table fails and changes nothing.
  if (kind == kind_ || kind < 0 || kind >= kSetKindCount) return kind == kind_;
  if (!ConfirmLeave()) return false;
  kind_ = kind;
  file_.clear();
  read_.reset();
  Grid = ShapeSetGrid(kind_, {});
  Modified = false;
  // The result is not passed on: when the remembered set cannot be read, the new kind still
  // stands, with a blank grid.
  LoadSet(LastSetPath(kind_));
  return true;
}

std::string TSetEditor::SetName() const {
  if (file_.empty()) return "Untitled";
  const std::string name = BaseName(file_);
  return name.substr(0, name.find('.'));
}

// file_ takes the new path and the grid goes blank before the read, so after a failure both stay
// that way and read_ is empty, which makes a later save write the grid whole instead of merging
// it.
bool TSetEditor::LoadSet(const std::string& file) {
  file_ = ResolveSetPath(file);
  Grid = ShapeSetGrid(kind_, {});
  Modified = false;
  read_.reset();
  try {
    Grid = ShapeSetGrid(kind_, ReadSetFile(file_));
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  read_ = Grid;
  return true;
}

bool TSetEditor::LoadListed(const std::string& name) {
  if (!ConfirmLeave()) return false;
  const std::string path = GetSetsFolder() + name;
  if (!LoadSet(path)) return false;
  WriteLastSetFile(kind_, path);
  return true;
}

bool TSetEditor::Check() {
  BadCell = CheckRanges(kind_, Grid);
  if (!BadCell) return true;
  ShowMessageBox(RangeMessage());
  return false;
}

// True means the request was dealt with, including a refusal already shown in a message; Modified
// is cleared only after a write.
bool TSetEditor::Save() {
  if (!file_.empty() && IsDefaultSetName(file_)) {
    ShowMessageBox(kCannotReplaceDefault);
    return true;
  }
  if (file_.empty()) return false;
  if (!Check()) return true;
  if (!WriteAgainstStored()) return true;
  Modified = false;
  // Grid already holds the merged rows here, so the desk file gets what was stored.
  if (kind_ == skCT2) CopyCT2RatiosToDesk(Grid, UseInternal);
  return true;
}

bool TSetEditor::WriteAgainstStored() {
  const std::string named = "The set \"" + SetName() + "\"";
  try {
    // Read, merged and written under the lock beside the file, as a settings file is.
    FileLock lock(IniFile::LockPath(file_));
    TGridRows merged = Grid;
    if (read_) {
      std::error_code ec;
      if (!std::filesystem::exists(file_, ec)) {
        ShowMessageBox(DeletedElsewhereText(named, "\"Save As\" stores it again."));
        return false;
      }
      merged = ShapeSetGrid(kind_, ReadSetFile(file_));
      // merged enters as the file's present rows and leaves with this editor's changes added: with
      // row 3 changed here and row 5 changed elsewhere since the read, both survive.
      if (!MergeByPlace(*read_, Grid, merged)) {
        ShowMessageBox(ChangedElsewhereText(named));
        return false;
      }
    }
    WriteSetFile(file_, merged);
    Grid = std::move(merged);
  } catch (const ELockWaitGivenUp&) {
    throw;  // given up while another program held the set: nothing to tell
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  read_ = Grid;
  return true;
}

bool TSetEditor::SaveAs(const std::string& name) {
  if (name.empty()) return false;
  // A name that would leave the sets folder is no set name.
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
    ShowMessageBox("\"" + name + "\" is not a valid set name.");
    return false;
  }
  if (IsDefaultSetName(name)) {
    ShowMessageBox(kCannotReplaceDefaultName);
    return false;
  }
  if (!Check()) return false;
  const std::string path =
      GetSetsFolder() + name + "." + SetKindInfo(kind_).Extension;
  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      ShowMessageDialog(name + " exists." + MessageLineBreak + "Do you want to replace it?",
                        mtConfirmation, mbYes | mbNo | mbSafeDefault) != mrYes)
    return false;
  // Onto the set's own file the rows another program saved since it was read stay; onto
  // another file the grid replaces it whole.
  if (path != file_) {
    file_ = path;
    read_.reset();
  }
  if (!WriteAgainstStored()) return false;
  WriteLastSetFile(kind_, path);
  Modified = false;
  return true;
}

bool TSetEditor::Delete(const std::string& name) {
  if (name.empty()) return false;
  if (IsDefaultSetName(name)) {
    ShowMessageBox(kCannotDeleteDefault);
    return false;
  }
  std::string upper = name.substr(0, name.find('.'));
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (ShowMessageDialog("Are you sure you want to" + MessageLineBreak + "delete " + upper + "?",
                        mtConfirmation, mbYes | mbNo | mbSafeDefault) != mrYes)
    return false;
  const std::string path = GetSetsFolder() + name;
  std::error_code ec;
  // remove also returns false when the file was already gone, so that case shows the error message
  // too.
  if (!std::filesystem::remove(path, ec)) {
    ShowMessageBox("An error occurred deleting " + path);
    return false;
  }
  // The set shown, deleted here: a save stores it again, as it did before the delete.
  if (path == file_) read_.reset();
  return true;
}

bool TSetEditor::ConfirmLeave() {
  if (!Modified) return true;
  return ShowMessageDialog(std::string(kLeaveQuestion) + MessageLineBreak +
                               "Are you sure you want to leave without saving it?",
                           mtConfirmation, mbYes | mbCancel | mbSafeDefault) == mrYes;
}

}  // namespace vx
