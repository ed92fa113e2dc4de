/*
 * Holds the workspace dialog's decisions as functions without state, so the dialog only has to
 * show and obey them. LookOfMode gives the appearance of each mode; the other functions check
 * typed names, turn them into file paths and back, and decide which folders may be deleted. Only
 * CanDeleteGroup and IsGroupNameFree look at the disk, and none of them changes it.
 */
#include "charts/workspaces/WorkspaceDialogRules.h"

#include <filesystem>

namespace vx {

namespace fs = std::filesystem;

namespace {
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  // A text of nothing but spaces and tabs gives an empty name, which the name check then refuses.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Stops at one character so that the root "/" stays a path.
std::string WithoutTrailingSlashes(std::string Path) {
  while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  return Path;
}

// The file name with its extension (from the last '.') replaced.
std::string ChangeExt(const std::string& Name, const std::string& Ext) {
  const size_t dot = Name.rfind('.');
  return (dot == std::string::npos ? Name : Name.substr(0, dot)) + Ext;
}
}  // namespace

TWorkspaceDialogLook LookOfMode(TWorkspaceDialogMode Mode) {
  // Starts from the defaults of the struct, and each mode sets only what differs; Delete and
  // Groups thus keep NoDefault.
  TWorkspaceDialogLook look;
  switch (Mode) {
    case TWorkspaceDialogMode::Open:
      look.Caption = "Open Workspace";
      look.Default = TWorkspaceDialogLook::OpenDefault;
      break;
    case TWorkspaceDialogMode::Save:
      look.Caption = "Save Workspace";
      look.Default = TWorkspaceDialogLook::SaveDefault;
      look.NameVisible = true;
      look.SaveMode = true;
      break;
    case TWorkspaceDialogMode::Delete:
      look.Caption = "Delete Workspace";
      look.NewGroupVisible = false;
      look.DeleteMode = true;
      break;
    case TWorkspaceDialogMode::Groups:
      look.Caption = "Groups";
      look.CloseCaption = "Close";
      look.CloseAccepts = true;
      break;
  }
  return look;
}

bool IsValidItemName(const std::string& Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  // The unsigned type matters: as negative chars, the bytes of UTF-8 letters would fall below 0x20
  // and be refused.
  for (unsigned char c : Name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

std::string WorkspaceSaveFileName(const std::string& Folder, const std::string& Typed) {
  std::string path = Folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + ChangeExt(Trim(Typed), ".vxw");
}

bool CanSaveAs(const std::string& Typed) {
  const std::string name = Trim(Typed);
  const std::string file = ChangeExt(name, ".vxw");
  // Both forms are checked because replacing the extension can hide a bad name: ".." becomes
  // "..vxw", which would pass alone. The last test refuses names that are all extension, such as
  // ".old", which becomes ".vxw".
  return IsValidItemName(name) && IsValidItemName(file) && file != ".vxw";
}

std::string WorkspaceNameOfFile(const std::string& FileName) {
  const size_t slash = FileName.rfind('/');
  const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  // Without a '.', find gives npos and substr keeps the whole name.
  return name.substr(0, name.find('.'));
}

std::string FolderDisplayName(const std::string& Folder) {
  const std::string path = WithoutTrailingSlashes(Folder);
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CanDeleteGroup(const std::string& Folder, const std::string& DisplayName,
                    const std::string& GroupsFolder) {
  if (Folder.empty() || DisplayName == "Groups") return false;
  std::error_code ec;
  // Catches the groups folder reached by another spelling or a link. If the comparison fails it
  // gives false, and the path test below decides.
  if (fs::equivalent(Folder, GroupsFolder, ec)) return false;
  // Only folders below the groups folder are groups.
  const std::string folder = fs::path(WithoutTrailingSlashes(Folder)).lexically_normal().string();
  const std::string groups =
      fs::path(WithoutTrailingSlashes(GroupsFolder)).lexically_normal().string();
  // The slash is part of the comparison, so with "/r/Groups" the folder "/r/GroupsOld" is refused
  // and "/r/Groups/Metals" accepted. Normalizing beforehand resolves "..", so "/r/Groups/../x" is
  // compared as "/r/x".
  return folder.size() > groups.size() + 1 &&
         folder.compare(0, groups.size() + 1, groups + "/") == 0;
}

bool IsGroupNameFree(const std::string& Parent, const std::string& Name) {
  if (!IsValidItemName(Name)) return false;
  std::error_code ec;
  return !fs::exists(fs::symlink_status(fs::path(Parent) / Name, ec));
}

std::string GroupNameRefusedMessage(const std::string& Name) {
  return Name + " is in use, or is not valid";
}

}  // namespace vx
