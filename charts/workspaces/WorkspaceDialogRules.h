#pragma once
// The rules of the workspace dialog and the new-group dialog: what each mode shows, the names a
// workspace or group may take, the file a typed name saves to, and which groups can be deleted.
// Workspaces live in group folders under the root's "Groups" folder.
#include <string>

namespace vx {

enum class TWorkspaceDialogMode { Open, Save, Delete, Groups };

struct TWorkspaceDialogLook {
  std::string Caption;
  enum TDefault { NoDefault, OpenDefault, SaveDefault } Default = NoDefault;
  bool NameVisible = false;  // the name edit and its "Save as" label
  bool NewGroupVisible = true;
  std::string CloseCaption = "Cancel";
  bool CloseAccepts = false;  // the close button's result is OK
  bool SaveMode = false;
  bool DeleteMode = false;
};
TWorkspaceDialogLook LookOfMode(TWorkspaceDialogMode Mode);

// A name a workspace or group file may take: not empty, not "." or "..", without '/', '\' and
// control characters (a name is never a path).
bool IsValidItemName(const std::string& Name);

// The file a typed name saves to: Folder + '/' + the trimmed name with its extension replaced by
// ".vxw" ("Daily.old" gives "Daily.vxw").
std::string WorkspaceSaveFileName(const std::string& Folder, const std::string& Typed);
// Save is offered while the typed name gives a valid file name.
bool CanSaveAs(const std::string& Typed);

// The workspace name of a file: its name without folder, cut at the first '.'.
std::string WorkspaceNameOfFile(const std::string& FileName);
// The last name of a folder path ("/r/Groups/Metals/" gives "Metals").
std::string FolderDisplayName(const std::string& Folder);

// A group may be deleted unless it is the groups folder itself or is named "Groups".
bool CanDeleteGroup(const std::string& Folder, const std::string& DisplayName,
                    const std::string& GroupsFolder);

// The new-group dialog's check: a valid name that names nothing yet in Parent.
bool IsGroupNameFree(const std::string& Parent, const std::string& Name);
std::string GroupNameRefusedMessage(
    const std::string& Name);  // name + " is in use, or is not valid"

}  // namespace vx
