#include "charts/shell/ui/CurrentWorkspace.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <stdexcept>

#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/WindowOpener.h"
#include "charts/shell/ui/WindowTabs.h"
#include "charts/shell/ui/progressForm.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/VxMDIBaseForm.h"
#include "charts/workspaces/ScreenManagerRules.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "charts/workspaces/ui/ManageWorkspacesForm.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Prompts.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/text/XmlRead.h"
#include "core/ui/ModalDialog.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

// Passes of the pending layout requests after a workspace's windows opened: a layout that changes
// a widget's size hint (the dock taking a column) asks for the next pass.
constexpr int kLayoutPasses = 4;

// The hourglass for the life of the guard, and pending events let through at start and end.
class Hourglass {
 public:
  Hourglass() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
  }
  ~Hourglass() {
    QGuiApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
  }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

// Drawing of the main window held while a workspace is read.
class DrawingLock {
 public:
  explicit DrawingLock(QWidget& w) : w_(w), was_(w.updatesEnabled()) { w_.setUpdatesEnabled(false); }
  ~DrawingLock() { w_.setUpdatesEnabled(was_); }
  DrawingLock(const DrawingLock&) = delete;
  DrawingLock& operator=(const DrawingLock&) = delete;

 private:
  QWidget& w_;
  bool was_;
};

std::string FolderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// A workspace file's name as the settings keep it: absolute, so it opens from any folder.
std::string AbsoluteFile(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  return ec ? file : absolute.string();
}

// The process's current folder with its closing slash ("" when it cannot be read).
std::string CurrentFolder() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  return ec ? std::string() : (folder / "").string();
}

std::string NameOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

TCurrentWorkspace::TCurrentWorkspace(TVexorMainForm& main, TScreenManager& manager,
                                     TWindowTabs& tabs, TWindowOpener& opener)
    : main_(main), manager_(manager), tabs_(tabs), opener_(opener) {
  flipping_ = IniFile(GetVXIniPath()).ReadBool("Workspace", "Flipping", false);
  if (flipping_) EnableFlipping();
}

void TCurrentWorkspace::UpdateCaption() {
  groupName_ = WorkspaceGroupName(file_);
  main_.setWindowTitle(QString::fromStdString(WorkspaceCaption(file_)));
}

// ---- The document ----

TWorkspaceDocument TCurrentWorkspace::Document() const {
  TWorkspaceDocument doc;
  doc.LastBars = manager_.LastBarDisplay();
  doc.Pdl = manager_.IsPdlDown();
  doc.Dpl = manager_.IsDplDown();
  doc.SelectedIndex = tabs_.CurrentIndex();
  for (TVxMDIBaseForm* w : tabs_.Windows()) doc.Windows.push_back(w->WorkspaceWindow());
  PlaceCarriedWindows(doc, carried_);
  return doc;
}

void TCurrentWorkspace::Save(const std::string& fileName) {
  std::error_code ec;
  const bool over = partial_ && std::filesystem::equivalent(partial_->Path(), fileName, ec);
  if (over && !partial_->KeepAside()) throw std::runtime_error(partial_->Describe());
  // Throws, leaving the old file and the windows modified.
  const TWorkspaceDocument doc = Document();
  SaveWorkspaceDocument(doc, fileName);
  savedContent_ = WorkspaceContentText(doc);
  // What is written now holds what the program read; a copy made before stays as it was.
  if (over) partial_.reset();
  for (TChartChildWindow* w : manager_.ChartWindows()) w->MarkSaved();
  file_ = AbsoluteFile(fileName);
  flipFile_.clear();
  IniFile ini(GetVXIniPath());
  ini.WriteString("Open", "DefaultWorkspace", StoredPath(file_));
  ini.UpdateFile();
  UpdateCaption();
}

bool TCurrentWorkspace::Open(const std::string& fileName, bool liveAllowed) {
  std::error_code ec;
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec)) return false;
  Hourglass hourglass;
  TWorkspaceDocument doc;
  std::string why;
  if (!ReadWorkspaceFile(fileName, doc, &why)) {
    ShowMessageBox("Unable to open \"" + fileName + "\": " + why);
    return false;
  }
  Read(doc, liveAllowed);
  // The windows as they opened are the workspace as read: what they write back unchanged is no
  // change.
  savedContent_ = WorkspaceContentText(Document());
  file_ = AbsoluteFile(fileName);
  flipFile_.clear();
  UpdateCaption();
  // What no window's reader took is lost at the next save unless the file as it was is kept.
  TPartialRead partial(fileName);
  if (doc.Source)
    for (std::string& left : doc.Source->LeftOut()) partial.LeftOut(std::move(left));
  partial.KeepAside();
  partial_.reset();
  if (partial.Partial()) partial_ = partial;
  // Over the windows it opened: what it carries unread, and what the reading cut or left out.
  if (const std::string told = WorkspaceReadMessage(fileName, doc.NotTaken, partial); !told.empty())
    ShowMessageBox(told);
  return true;
}

void TCurrentWorkspace::Read(const TWorkspaceDocument& doc, bool liveAllowed) {
  const int count = static_cast<int>(doc.Windows.size()) + doc.OtherNodes;
  std::unique_ptr<TprogressForm> progress;
  LastProgressMax = LastProgressSteps = -1;
  if (count >= kWorkspaceProgressFrom) {
    progress = std::make_unique<TprogressForm>(&main_);
    progress->SetMax(count);
    LastProgressMax = count;
    LastProgressSteps = 0;
    const QRect m = main_.frameGeometry();
    progress->move(m.left() + (m.width() - progress->width()) / 2, m.top() + 5);
    progress->show();
    QCoreApplication::processEvents();
  }
  {
    DrawingLock lock(main_);
    // The selected window's tab: the windows before it that did not open have none.
    int selectedTab = -1;
    for (size_t i = 0; i < doc.Windows.size(); ++i) {
      const TWorkspaceWindow& window = doc.Windows[i];
      if (progress) {
        progress->StepIt();
        ++LastProgressSteps;
      }
      const size_t tabsBefore = tabs_.Windows().size();
      if (window.Verbatim) {
        carried_.push_back({i, window});
      } else if (window.Tag == kChartElement) {
        std::string why;
        if (!opener_.OpenChartFromDocument(window, liveAllowed, why)) {
          // Not opened now is not gone: the next save writes the window back as it was read.
          if (window.AsRead) {
            TakeWhole(window.AsRead.Node());
            TWorkspaceWindow kept = window;
            kept.Verbatim = window.AsRead;
            carried_.push_back({i, std::move(kept)});
          }
          ShowMessageBox(UnopenedChartMessage(why, window.UserTitle, bool(window.AsRead)));
        }
      } else if (window.Tag == kAlertGridElement || window.Tag == kQuoteListElement) {
        TVxMDIBaseForm* w = window.Tag == kAlertGridElement ? opener_.ToggleAlertWindow()
                                                            : opener_.ToggleQuoteListWindow();
        if (w) {
          w->LoadFromDocument(window);
          w->KeepInsideArea();
          tabs_.Update(*w);
        }
      }
      const size_t tabsAfter = tabs_.Windows().size();
      if (static_cast<int>(i) == doc.SelectedIndex && tabsAfter > tabsBefore)
        selectedTab = static_cast<int>(tabsAfter) - 1;
    }
    tabs_.SelectIndex(selectedTab);
    // After the selection, whose window would set the buttons by its chart.
    manager_.SetPdlDown(doc.Pdl);
    manager_.SetDplDown(doc.Dpl);
  }
  // The window tabs that came with the windows took room from the area, and a lower area can
  // give the left dock another column of buttons, which takes its own pass: once the layouts
  // settle, every frame is put inside what is left.
  for (int pass = 0; pass < kLayoutPasses; ++pass)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (TVxMDIBaseForm* w : tabs_.Windows()) w->KeepInsideArea();
  // Each chart shows the bars it was saved with, at the size it stays at and at every size it
  // takes until a range is chosen, and the minimised windows lie in sight along the foot of the
  // area.
  for (TVxMDIBaseForm* w : tabs_.Windows())
    if (auto* chart = dynamic_cast<TChartChildWindow*>(w)) chart->ShowRangeAsRead();
  manager_.ArrangeIcons();
  progress.reset();
  manager_.UpdateOpenChartMarks();
}

void TCurrentWorkspace::OpenDefault(bool liveAllowed) {
  const std::string file =
      ResolvedPath(IniFile(GetVXIniPath()).ReadString("Open", "DefaultWorkspace", ""));
  if (!file.empty()) Open(file, liveAllowed);
}

// ---- Commands ----

void TCurrentWorkspace::SaveCommand() {
  if (!HasFile()) {
    SaveAs();
    return;
  }
  if (!ConfirmSaveWithUnsavedSwings()) return;
  try {
    Save(file_);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  manager_.UpdateMainCommands();
}

bool TCurrentWorkspace::SaveToGoOn() {
  // The swing files are not written with the workspace: they stay unsaved, asked for at every
  // close until saved, and only the user's going on without them at this save lets it go on.
  swingsLeftUnsaved_ = false;
  SaveCommand();
  return !ContentModified() && (!HasUnsavedSwings() || swingsLeftUnsaved_);
}

void TCurrentWorkspace::SaveAs() {
  if (!ConfirmSaveWithUnsavedSwings()) return;
  TManageWorkspacesForm dialog(&main_);
  dialog.SetSaveMode();
  dialog.SetFolder(HasFile() ? FolderOf(file_) : GetGroupsFolder());
  if (HasFile()) dialog.SelectWorkspace(NameOf(file_));
  if (ExecModal(dialog) == QDialog::Accepted) {
    const std::string file = dialog.GetSaveFileName();
    try {
      if (!file.empty()) Save(file);
    } catch (const std::exception& e) {
      ShowMessageBox(e.what());
    }
  }
  manager_.UpdateMainCommands();
}

void TCurrentWorkspace::New() {
  if (Close()) opener_.OpenChartDialog();
}

std::unique_ptr<TManageWorkspacesForm> TCurrentWorkspace::CreateDialog() {
  auto dialog = std::make_unique<TManageWorkspacesForm>(&main_);
  const std::string last =
      ResolvedPath(IniFile(GetVXIniPath()).ReadString("Open", "DefaultWorkspace", ""));
  std::error_code ec;
  if (!last.empty() && std::filesystem::is_regular_file(last, ec)) {
    dialog->SetFolder(FolderOf(last));
    dialog->SelectWorkspace(NameOf(last));
  } else {
    dialog->SetFolder(GetGroupsFolder());
  }
  return dialog;
}

void TCurrentWorkspace::OpenDialog() {
  // The file is chosen before the open workspace closes: a cancelled dialog leaves it as it was.
  auto dialog = CreateDialog();
  dialog->SetOpenMode();
  const std::string file =
      ExecModal(*dialog) == QDialog::Accepted ? dialog->GetChosenWorkspace() : std::string();
  dialog.reset();
  if (file.empty()) {
    manager_.UpdateMainCommands();
    return;
  }
  // The file is read before the open workspace closes: a file that is no workspace leaves the
  // workspace open as it was. (It is read again once closed: closing may have saved it.)
  TWorkspaceDocument doc;
  bool read = false;
  std::string why;
  {
    Hourglass hourglass;
    read = ReadWorkspaceFile(file, doc, &why);
  }
  if (!read) {
    ShowMessageBox("Unable to open \"" + file + "\": " + why);
    // Not to be opened again at the next start.
    IniFile ini(GetVXIniPath());
    if (ResolvedPath(ini.ReadString("Open", "DefaultWorkspace", "")) == file) {
      ini.WriteString("Open", "DefaultWorkspace", "");
      ini.UpdateFile();
    }
  } else if (Close()) {
    const bool opened = Open(file, true);
    IniFile ini(GetVXIniPath());
    ini.WriteString("Open", "DefaultWorkspace", opened ? StoredPath(file_) : "");
    ini.UpdateFile();
  }
  manager_.UpdateMainCommands();
}

bool TCurrentWorkspace::ChooseGroupFolder(std::string& folder) {
  auto dialog = CreateDialog();
  dialog->SetGroupsMode();
  folder = ExecModal(*dialog) == QDialog::Accepted ? dialog->GetShownFolder() : std::string();
  return !folder.empty();
}

void TCurrentWorkspace::DeleteDialog() {
  TManageWorkspacesForm dialog(&main_);
  dialog.SetDeleteMode();
  dialog.SetFolder(GetGroupsFolder());
  ExecModal(dialog);
}

bool TCurrentWorkspace::Close() {
  const bool closed = QuerySaveModified();
  if (closed) {
    const QList<QMdiSubWindow*> subs = main_.MdiArea->subWindowList();
    for (qsizetype i = subs.size(); i-- > 0;) subs[i]->close();
    carried_.clear();
    partial_.reset();
    savedContent_.reset();
    ClearName();
  }
  UpdateCaption();
  manager_.UpdateMainCommands();
  return closed && !manager_.HasWindows();
}

bool TCurrentWorkspace::QuerySaveModified() {
  if (!IsModified()) return true;
  switch (AskSaveWorkspaceFirst()) {
    case mrYes:
      return SaveToGoOn();
    case mrNo:
      return true;
    default:
      return false;
  }
}

// One rule for every command: the text Save would write, its view left out, against the text
// of what was read or last saved. A command that forgets to mark its window is still seen, and
// scrolling or moving a window never asks. Written out only when asked, never per event.
bool TCurrentWorkspace::IsModified() const { return HasUnsavedSwings() || ContentModified(); }

bool TCurrentWorkspace::ContentModified() const {
  return WorkspaceContentText(Document()) != SavedContent();
}

std::string TCurrentWorkspace::SavedContent() const {
  if (savedContent_) return *savedContent_;
  // Nothing read or saved since the workspace was closed: it had no windows.
  TWorkspaceDocument empty = Document();
  empty.Windows.clear();
  empty.SelectedIndex = -1;
  return WorkspaceContentText(empty);
}

bool TCurrentWorkspace::HasUnsavedSwings() const {
  for (TChartChildWindow* w : manager_.ChartWindows())
    if (w->HasUnsavedSwings()) return true;
  return false;
}

bool TCurrentWorkspace::ConfirmSaveWithUnsavedSwings() {
  if (!HasUnsavedSwings()) return true;
  const std::string text = " One or more of the charts in this workspace" + MessageLineBreak +
                           "contain swings that have not been saved." + MessageLineBreak +
                           "Do you want to cancel the current save operation" +
                           MessageLineBreak + "so you can save the swing file(s)?";
  swingsLeftUnsaved_ = ShowMessageDialog(text, mtConfirmation, mbYes | mbNo) == mrNo;
  return swingsLeftUnsaved_;
}

// ---- Flipping ----

void TCurrentWorkspace::EnableFlipping() {
  flipping_ = true;
  IniFile ini(GetVXIniPath());
  ini.WriteBool("Workspace", "Flipping", true);
  ini.UpdateFile();
}

void TCurrentWorkspace::DisableFlipping() {
  flipping_ = false;
  IniFile ini(GetVXIniPath());
  ini.WriteBool("Workspace", "Flipping", false);
  ini.UpdateFile();
}

void TCurrentWorkspace::Flip(bool forward) {
  // A flip asked for while one opens its workspace (a held key, an event let through while
  // reading) would close what that one opened and name the workspace after a file it never
  // opened, which the next save would overwrite: it does nothing.
  if (flipInProgress_) return;
  // After a file that could not be opened the flip goes on from that file; an untitled
  // workspace flips through the files of the current folder.
  const std::string from = HasFile() ? file_ : flipFile_;
  const std::string folder = from.empty() ? CurrentFolder() : FolderOf(from);
  const std::vector<std::string> names = ListWorkspaceFiles(folder);
  if (names.empty()) return;
  const std::string current = NameOf(from);
  if (!Close()) return;
  const int index = FlipIndex(names, current, forward);
  const std::string file = folder + names[static_cast<size_t>(index)];
  flipInProgress_ = true;
  // The workspace is named after the file only once it has been read: a file that does not
  // parse leaves it untitled, so the next save asks for a name instead of writing over it.
  if (!Open(file, true)) {
    flipFile_ = file;
    UpdateCaption();
  }
  EnableFlipping();
  flipInProgress_ = false;
}

}  // namespace vx
