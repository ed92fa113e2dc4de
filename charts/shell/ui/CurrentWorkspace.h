// The workspace open in the main window as a document: its file ("*.vxw", kept as an absolute
// path) and the caption that names it, the windows written to and read from the file, the
// workspace commands (save, save as, open, new, close, delete, the group folder), the question
// before a modified workspace closes, and the flipping through the workspaces of a folder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/workspaces/WorkspaceDocument.h"
#include "platform/fs/PartialRead.h"

namespace vx {

class TManageWorkspacesForm;
class TScreenManager;
class TVexorMainForm;
class TWindowOpener;
class TWindowTabs;

class TCurrentWorkspace {
 public:
  // Reads [Workspace] "Flipping" of VX.INI.
  TCurrentWorkspace(TVexorMainForm& main, TScreenManager& manager, TWindowTabs& tabs,
                    TWindowOpener& opener);
  TCurrentWorkspace(const TCurrentWorkspace&) = delete;
  TCurrentWorkspace& operator=(const TCurrentWorkspace&) = delete;

  // ---- The file and the caption ----
  void ClearName() { file_.clear(); }
  bool HasFile() const { return !file_.empty(); }
  const std::string& File() const { return file_; }
  // The group folder's name, empty while untitled.
  const std::string& GroupName() const { return groupName_; }
  void UpdateCaption();

  // ---- The document ----
  // The workspace as it stands: its windows in the order of their tabs.
  TWorkspaceDocument Document() const;
  // Writes the workspace to the file (atomically). On success the file becomes the workspace's
  // and VX.INI [Open] DefaultWorkspace; a failure throws std::exception and changes neither.
  void Save(const std::string& fileName);
  // Reads the workspace file; true when it was read, and the file is then the workspace's
  // (kept as an absolute path). A missing file leaves the workspace as it is; one that cannot be
  // read, does not parse or holds no workspace as well, after saying why. What the file holds
  // that the program does not read is named once and carried to the next save.
  bool Open(const std::string& fileName, bool liveAllowed);
  // Opens the windows of the document (it does not close those that are open). A chart window
  // that cannot open now says why and is carried, as it was read, to the next save.
  void Read(const TWorkspaceDocument& doc, bool liveAllowed);
  void OpenDefault(bool liveAllowed);

  // ---- Commands ----
  void SaveCommand();
  // SaveCommand before a command goes on (a close, training): true when what the workspace holds
  // was written and its unsaved swing files, if any, were let go by the user at the save.
  bool SaveToGoOn();
  void SaveAs();
  void New();
  void OpenDialog();
  std::unique_ptr<TManageWorkspacesForm> CreateDialog();
  // The workspace dialog in groups mode; on OK the folder its list shows, else empty.
  bool ChooseGroupFolder(std::string& folder);
  void DeleteDialog();
  // Asks to save a modified workspace, then closes every window; false when the user cancels
  // (the main window then stays open).
  bool Close();
  bool QuerySaveModified();
  // What Save would write differs from what was read or last saved, in anything but the view
  // (the windows' places, the bars in sight), or a chart has swings not saved to their file.
  bool IsModified() const;
  bool HasUnsavedSwings() const;
  // True when there are none, or the user goes on without saving them (answers No).
  bool ConfirmSaveWithUnsavedSwings();

  // ---- Flipping ----
  bool FlippingEnabled() const { return flipping_; }
  void EnableFlipping();
  void DisableFlipping();
  // The next or previous workspace file of the workspace's folder, after the open one closed.
  void Flip(bool forward);

  // What the last workspace read showed: the progress form's maximum and its steps (-1 when
  // it had no progress form).
  int LastProgressMax = -1, LastProgressSteps = -1;

 private:
  // What was read or last saved, as WorkspaceContentText writes it.
  std::string SavedContent() const;
  // What Save would write differs from what was read or last saved.
  bool ContentModified() const;

  TVexorMainForm& main_;
  TScreenManager& manager_;
  TWindowTabs& tabs_;
  TWindowOpener& opener_;
  std::string file_;
  // WorkspaceContentText of the workspace as last read or saved; none since it was closed (or
  // before the first was opened), when it had no windows.
  std::optional<std::string> savedContent_;
  // The windows of the workspace's file that did not open (no window the program opens, or one
  // that cannot open now), written back in their places at every save until the workspace
  // closes.
  std::vector<TCarriedWindow> carried_;
  // What the windows' readers left out of the file the workspace was opened from: it is kept
  // beside the file, and while it cannot be, no save writes over the file.
  std::optional<TPartialRead> partial_;
  // The file the last flip chose when it could not be read: the next flip goes on from it.
  std::string flipFile_;
  bool flipping_ = false;
  std::string groupName_;
  bool flipInProgress_ = false;
  // The user went on without the unsaved swing files at the last question about them.
  bool swingsLeftUnsaved_ = false;
};

}  // namespace vx
