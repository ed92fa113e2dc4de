#include "charts/shell/ui/ScreenManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTabBar>
#include <QToolButton>
#include <filesystem>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "core/text/ComUtils.h"
#include "core/text/TextHelpers.h"
#include "core/settings/Folders.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/MessagePrompt.h"
#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/window/ui/frmOpenChart.h"
#include "charts/window/ui/Printing.h"
#include "core/services/Prompts.h"
#include "charts/workspaces/ScreenManagerRules.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/VxMDIBaseForm.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "charts/shell/ui/AlertGridForm.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "platform/ini/IniFile.h"
#include "charts/workspaces/ui/ManageWorkspacesForm.h"
#include "core/ui/ModalDialog.h"
#include "charts/live/ui/QuoteListForm.h"
#include "charts/shell/ui/progressForm.h"

namespace vx {

namespace {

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

TVxMDIBaseForm* WindowOf(QMdiSubWindow* sub) {
  return sub ? qobject_cast<TVxMDIBaseForm*>(sub->widget()) : nullptr;
}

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

QString TabText(const std::string& caption) {
  // A tab shows "&" as it stands, not as a mnemonic.
  return QString::fromStdString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TScreenManager::TScreenManager(TVexorMainForm& main, QTabBar& tabs) : main_(main), tabs_(tabs) {
  workspaceFile_.clear();
  const IniFile ini(GetVXIniPath());
  lastBarDisplay_ = ini.ReadBool("Workspace", "Last bar display", true);
  flipping_ = ini.ReadBool("Workspace", "Flipping", false);
  if (flipping_) EnableFlipping();
  UpdateCaption();
}

TScreenManager::~TScreenManager() = default;

// ---- State ----

void TScreenManager::ClearWorkspaceName() { workspaceFile_.clear(); }

bool TScreenManager::HasWindows() const { return !main_.MdiArea->subWindowList().isEmpty(); }

void TScreenManager::UpdateCaption() {
  groupName_ = WorkspaceGroupName(workspaceFile_);
  main_.setWindowTitle(QString::fromStdString(WorkspaceCaption(workspaceFile_)));
}

void TScreenManager::UpdateMainCommands() { main_.UpdateCommandStates(); }

// ---- Tabs ----

void TScreenManager::AddWindowTab(TVxMDIBaseForm& window) {
  const int index = tabs_.addTab(TabText(window.Caption()));
  tabs_.setTabData(index, QVariant::fromValue<qulonglong>(window.FormId()));
  tabs_.setCurrentIndex(index);
  tabs_.setVisible(tabs_.count() > 1);
  main_.SeparatorPanel->setVisible(tabs_.isVisible());
}

void TScreenManager::UpdateWindowTab(TVxMDIBaseForm& window) {
  for (int i = 0; i < tabs_.count(); ++i)
    if (tabs_.tabData(i).toULongLong() == window.FormId())
      tabs_.setTabText(i, TabText(window.Caption()));
}

void TScreenManager::SelectWindowTab(TVxMDIBaseForm& window) {
  for (int i = 0; i < tabs_.count(); ++i)
    if (tabs_.tabData(i).toULongLong() == window.FormId()) {
      tabs_.setCurrentIndex(i);
      return;
    }
}

void TScreenManager::RemoveWindowTab(TVxMDIBaseForm& window) {
  for (int i = 0; i < tabs_.count(); ++i)
    if (tabs_.tabData(i).toULongLong() == window.FormId()) {
      tabs_.removeTab(i);
      break;
    }
  tabs_.setVisible(tabs_.count() > 1);
  main_.SeparatorPanel->setVisible(tabs_.isVisible());
  UpdateMainCommands();
  if (TChartChildWindow* active = ActiveChart()) main_.SyncChartButtons(*active);
}

TVxMDIBaseForm* TScreenManager::FindWindowByHandle(uint64_t handle) const {
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (TVxMDIBaseForm* w = WindowOf(sub); w && w->FormId() == handle) return w;
  return nullptr;
}

void TScreenManager::BringWindowToFront(uint64_t handle) {
  TVxMDIBaseForm* w = FindWindowByHandle(handle);
  if (!w || !w->SubWindow()) return;
  main_.MdiArea->setActiveSubWindow(w->SubWindow());
  w->SubWindow()->raise();
}

void TScreenManager::SetWindowTitle(uint64_t handle, const std::string& title) {
  TVxMDIBaseForm* w = FindWindowByHandle(handle);
  if (!w) return;
  w->UserTitle = CutUtf8(title, kMaxTitleLength);
  w->UpdateCaption();
}

std::vector<TVxMDIBaseForm*> TScreenManager::TabWindows() const {
  std::vector<TVxMDIBaseForm*> windows;
  for (int i = 0; i < tabs_.count(); ++i)
    if (TVxMDIBaseForm* w = FindWindowByHandle(tabs_.tabData(i).toULongLong()))
      windows.push_back(w);
  return windows;
}

void TScreenManager::ApplyLastBarDisplay() {
  for (TChartChildWindow* w : ChartWindows()) w->SetTopPanelVisible(lastBarDisplay_);
}

// ---- Opening windows ----

void TScreenManager::Adopt(TVxMDIBaseForm& window) {
  window.SetScreenManager(this);
  window.AddToArea(*main_.MdiArea);
}

void TScreenManager::CloseWindow(TVxMDIBaseForm& window) {
  if (QMdiSubWindow* sub = window.SubWindow())
    sub->close();
  else
    window.close();
}

TChartChildWindow* TScreenManager::NewChartWindow() {
  auto* window = new TChartChildWindow(&main_);
  Adopt(*window);
  return window;
}

void TScreenManager::OpenChartDialog() {
  TChartChildWindow::TOpenRequest request;
  if (!ChooseChartToOpen(&main_, request)) return;
  request.Live = false;
  if (!request.Spread.IsSpread) request.Spread = {};
  TChartChildWindow* window = NewChartWindow();
  if (!window->OpenChart(request)) {
    CloseWindow(*window);
    return;
  }
  AddWindowTab(*window);
  UpdateCaption();
}

bool TScreenManager::OpenLiveChart(const std::string& symbol, const std::string& interval,
                                   bool allSessions) {
  TChartChildWindow::TOpenRequest request;
  request.Live = true;
  request.Symbol = symbol;
  request.Interval = interval;
  request.AllSessions = allSessions;
  request.Periodicity = interval == "Daily"     ? 'D'
                        : interval == "Weekly"  ? 'W'
                        : interval == "Monthly" ? 'M'
                                                : 'I';
  TChartChildWindow* window = NewChartWindow();
  if (!window->OpenChart(request)) {
    CloseWindow(*window);
    return false;
  }
  AddWindowTab(*window);
  UpdateCaption();
  AddRecentListItem("Symbols", symbol);
  AddRecentListItem("Intervals", interval);
  return true;
}

bool TScreenManager::OpenChartNumber(int chartNumber, int degree) {
  TChartRec row;
  try {
    row = TChartRec::CreateByKey(chartNumber);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  TChartChildWindow::TOpenRequest request;
  request.ChartNumber = chartNumber;
  request.ChartName = row.Name;
  request.Vendor = row.Vendor;
  request.Periodicity = row.Type;
  TChartChildWindow* window = NewChartWindow();
  if (!window->OpenChart(request)) {
    CloseWindow(*window);
    return false;
  }
  if (degree != 0) window->ShowAtrDegree(degree);
  AddWindowTab(*window);
  UpdateCaption();
  return true;
}

bool TScreenManager::OpenChartFromDocument(const TWorkspaceWindow& element, bool liveAllowed) {
  TChartChildWindow* window = NewChartWindow();
  std::string error;
  if (window->LoadChart(element, liveAllowed, error)) {
    // A place saved in a larger window area, or on another screen, is brought inside this one.
    window->KeepInsideArea();
    AddWindowTab(*window);
    return true;
  }
  CloseWindow(*window);
  ShowMessageBox("Unable to open chart: " + error);
  return false;
}

template <class T>
T* TScreenManager::FindWindowOf() const {
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (auto* w = qobject_cast<T*>(sub->widget())) return w;
  return nullptr;
}

template <class T>
TVxMDIBaseForm* TScreenManager::ToggleWindow() {
  if (T* open = FindWindowOf<T>()) {
    CloseWindow(*open);
    return nullptr;
  }
  auto* window = new T(&main_);
  Adopt(*window);
  window->KeepInsideArea();
  AddWindowTab(*window);
  return window;
}

TVxMDIBaseForm* TScreenManager::ToggleAlertWindow() {
  if (TAlertGridForm* open = FindWindowOf<TAlertGridForm>()) {
    CloseWindow(*open);
    return nullptr;
  }
  auto* window = new TAlertGridForm(&main_);
  window->SetAlerts(main_.AlertList().WindowModel(), this);
  Adopt(*window);
  window->Setup();
  window->KeepInsideArea();
  AddWindowTab(*window);
  return window;
}

TVxMDIBaseForm* TScreenManager::ToggleQuoteListWindow() {
  if (TQuoteListForm* open = FindWindowOf<TQuoteListForm>()) {
    CloseWindow(*open);
    return nullptr;
  }
  auto* window = new TQuoteListForm(&main_);
  window->SetQuoteRecords(main_.QuoteRecords(), this);
  Adopt(*window);
  window->Setup();
  window->KeepInsideArea();
  AddWindowTab(*window);
  return window;
}

// ---- Workspace files ----

TWorkspaceDocument TScreenManager::WorkspaceDocument() {
  TWorkspaceDocument doc;
  doc.LastBars = lastBarDisplay_;
  doc.Pdl = IsPdlDown();
  doc.Dpl = IsDplDown();
  doc.SelectedIndex = tabs_.currentIndex();
  for (TVxMDIBaseForm* w : TabWindows()) doc.Windows.push_back(w->WorkspaceWindow());
  return doc;
}

void TScreenManager::SaveWorkspace(const std::string& fileName) {
  // Throws, leaving the old file and the windows modified.
  SaveWorkspaceDocument(WorkspaceDocument(), fileName);
  for (TChartChildWindow* w : ChartWindows()) w->MarkSaved();
  workspaceFile_ = AbsoluteFile(fileName);
  flipFile_.clear();
  IniFile ini(GetVXIniPath());
  ini.WriteString("Open", "DefaultWorkspace", StoredPath(workspaceFile_));
  ini.UpdateFile();
  UpdateCaption();
}

bool TScreenManager::OpenWorkspace(const std::string& fileName, bool liveAllowed) {
  std::error_code ec;
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec)) return false;
  Hourglass hourglass;
  TWorkspaceDocument doc;
  if (!ReadWorkspaceFile(fileName, doc)) {
    ShowMessageBox("Unable to open \"" + fileName + "\"");
    return false;
  }
  if (doc.HasWorkspace) ReadWorkspace(doc, liveAllowed);
  workspaceFile_ = AbsoluteFile(fileName);
  flipFile_.clear();
  UpdateCaption();
  // Over the windows it opened: what the reading cut.
  for (const std::string& warning : doc.Warnings) ShowMessageBox(warning);
  return true;
}

void TScreenManager::ReadWorkspace(const TWorkspaceDocument& doc, bool liveAllowed) {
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
    for (const TWorkspaceWindow& window : doc.Windows) {
      if (progress) {
        progress->StepIt();
        ++LastProgressSteps;
      }
      if (window.Tag == kChartElement) {
        OpenChartFromDocument(window, liveAllowed);
      } else if (window.Tag == kAlertGridElement || window.Tag == kQuoteListElement) {
        TVxMDIBaseForm* w = window.Tag == kAlertGridElement ? ToggleAlertWindow()
                                                            : ToggleQuoteListWindow();
        if (w) {
          w->LoadFromDocument(window);
          w->KeepInsideArea();
          UpdateWindowTab(*w);
        }
      }
    }
    const int selected = doc.SelectedIndex;
    if (selected >= 0 && selected < tabs_.count()) {
      tabs_.setCurrentIndex(selected);
      BringWindowToFront(tabs_.tabData(selected).toULongLong());
    }
    // After the selection, whose window would set the buttons by its chart.
    SetPdlDown(doc.Pdl);
    SetDplDown(doc.Dpl);
  }
  // The window tabs that came with the windows took room from the area: every frame is put
  // inside what is left.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (TVxMDIBaseForm* w : TabWindows()) w->KeepInsideArea();
  progress.reset();
  UpdateOpenChartMarks();
}

// ---- Workspace commands ----

void TScreenManager::SaveWorkspaceCommand() {
  if (!HasWorkspaceFile()) {
    SaveWorkspaceAs();
    return;
  }
  if (!ConfirmSaveWithUnsavedSwings()) return;
  try {
    SaveWorkspace(workspaceFile_);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  UpdateMainCommands();
}

void TScreenManager::SaveWorkspaceAs() {
  if (!ConfirmSaveWithUnsavedSwings()) return;
  TManageWorkspacesForm dialog(&main_);
  dialog.SetSaveMode();
  dialog.SetFolder(HasWorkspaceFile() ? FolderOf(workspaceFile_) : GetGroupsFolder());
  if (HasWorkspaceFile()) dialog.SelectWorkspace(NameOf(workspaceFile_));
  if (ExecModal(dialog) == QDialog::Accepted) {
    const std::string file = dialog.GetSaveFileName();
    try {
      if (!file.empty()) SaveWorkspace(file);
    } catch (const std::exception& e) {
      ShowMessageBox(e.what());
    }
  }
  UpdateMainCommands();
}

void TScreenManager::NewWorkspace() {
  if (CloseWorkspace()) OpenChartDialog();
}

std::unique_ptr<TManageWorkspacesForm> TScreenManager::CreateWorkspaceDialog() {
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

void TScreenManager::OpenWorkspaceDialog() {
  // The file is chosen before the open workspace closes: a cancelled dialog leaves it as it was.
  auto dialog = CreateWorkspaceDialog();
  dialog->SetOpenMode();
  const std::string file =
      ExecModal(*dialog) == QDialog::Accepted ? dialog->GetChosenWorkspace() : std::string();
  dialog.reset();
  if (file.empty()) {
    UpdateMainCommands();
    return;
  }
  // The file is read before the open workspace closes: a file that is no workspace leaves the
  // workspace open as it was. (It is read again once closed: closing may have saved it.)
  TWorkspaceDocument doc;
  bool read = false;
  {
    Hourglass hourglass;
    read = ReadWorkspaceFile(file, doc);
  }
  if (!read) {
    ShowMessageBox("Unable to open \"" + file + "\"");
    // Not to be opened again at the next start.
    IniFile ini(GetVXIniPath());
    if (ResolvedPath(ini.ReadString("Open", "DefaultWorkspace", "")) == file) {
      ini.WriteString("Open", "DefaultWorkspace", "");
      ini.UpdateFile();
    }
  } else if (CloseWorkspace()) {
    const bool opened = OpenWorkspace(file, true);
    IniFile ini(GetVXIniPath());
    ini.WriteString("Open", "DefaultWorkspace", opened ? StoredPath(workspaceFile_) : "");
    ini.UpdateFile();
  }
  UpdateMainCommands();
}

bool TScreenManager::ChooseGroupFolder(std::string& folder) {
  auto dialog = CreateWorkspaceDialog();
  dialog->SetGroupsMode();
  folder = ExecModal(*dialog) == QDialog::Accepted ? dialog->GetShownFolder() : std::string();
  return !folder.empty();
}

std::string TScreenManager::ChooseGroupFolder() {
  std::string folder;
  ChooseGroupFolder(folder);
  return folder;
}

void TScreenManager::DeleteWorkspaceDialog() {
  TManageWorkspacesForm dialog(&main_);
  dialog.SetDeleteMode();
  dialog.SetFolder(GetGroupsFolder());
  ExecModal(dialog);
}

bool TScreenManager::CloseWorkspace() {
  const bool closed = QuerySaveModified();
  if (closed) {
    const QList<QMdiSubWindow*> subs = main_.MdiArea->subWindowList();
    for (qsizetype i = subs.size(); i-- > 0;) subs[i]->close();
    ClearWorkspaceName();
  }
  UpdateCaption();
  UpdateMainCommands();
  return closed && !HasWindows();
}

bool TScreenManager::QuerySaveModified() {
  if (!IsWorkspaceModified()) return true;
  switch (AskSaveWorkspaceFirst()) {
    case mrYes:
      SaveWorkspaceCommand();
      return !IsWorkspaceModified();
    case mrNo:
      return true;
    default:
      return false;
  }
}

bool TScreenManager::IsWorkspaceModified() const {
  for (TChartChildWindow* w : ChartWindows())
    if (w->IsModified()) return true;
  return false;
}

bool TScreenManager::HasUnsavedSwings() const {
  for (TChartChildWindow* w : ChartWindows())
    if (w->HasUnsavedSwings()) return true;
  return false;
}

bool TScreenManager::ConfirmSaveWithUnsavedSwings() {
  if (!HasUnsavedSwings()) return true;
  const std::string text = " One or more of the charts in this workspace" + MessageLineBreak +
                           "contain swings that have not been saved." + MessageLineBreak +
                           "Do you want to cancel the current save operation" +
                           MessageLineBreak + "so you can save the swing file(s)?";
  return ShowMessageDialog(text, mtConfirmation, mbYes | mbNo) == mrNo;
}

void TScreenManager::OpenDefaultWorkspace(bool liveAllowed) {
  const std::string file =
      ResolvedPath(IniFile(GetVXIniPath()).ReadString("Open", "DefaultWorkspace", ""));
  if (!file.empty()) OpenWorkspace(file, liveAllowed);
}

// ---- Flipping ----

void TScreenManager::EnableFlipping() {
  flipping_ = true;
  IniFile ini(GetVXIniPath());
  ini.WriteBool("Workspace", "Flipping", true);
  ini.UpdateFile();
}

void TScreenManager::DisableFlipping() {
  flipping_ = false;
  IniFile ini(GetVXIniPath());
  ini.WriteBool("Workspace", "Flipping", false);
  ini.UpdateFile();
}

void TScreenManager::FlipWorkspace(bool forward) {
  // A flip asked for while one opens its workspace (a held key, an event let through while
  // reading) would close what that one opened and name the workspace after a file it never
  // opened, which the next save would overwrite: it does nothing.
  if (flipInProgress_) return;
  // After a file that could not be opened the flip goes on from that file; an untitled
  // workspace flips through the files of the current folder.
  const std::string from = HasWorkspaceFile() ? workspaceFile_ : flipFile_;
  const std::string folder = from.empty() ? CurrentFolder() : FolderOf(from);
  const std::vector<std::string> names = ListWorkspaceFiles(folder);
  if (names.empty()) return;
  const std::string current = NameOf(from);
  if (!CloseWorkspace()) return;
  const int index = FlipIndex(names, current, forward);
  const std::string file = folder + names[static_cast<size_t>(index)];
  flipInProgress_ = true;
  // The workspace is named after the file only once it has been read: a file that does not
  // parse leaves it untitled, so the next save asks for a name instead of writing over it.
  if (!OpenWorkspace(file, true)) {
    flipFile_ = file;
    UpdateCaption();
  }
  EnableFlipping();
  flipInProgress_ = false;
}

bool TScreenManager::CanBackup(std::string& message) const {
  if (!HasWindows()) return true;
  message = "Please close workspace first.";
  return false;
}

// ---- Queries ----

TChartChildWindow* TScreenManager::ActiveChart() const {
  QMdiSubWindow* sub = main_.MdiArea->currentSubWindow();
  return sub ? qobject_cast<TChartChildWindow*>(sub->widget()) : nullptr;
}

std::vector<TChartChildWindow*> TScreenManager::ChartWindows() const {
  std::vector<TChartChildWindow*> windows;
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (auto* w = qobject_cast<TChartChildWindow*>(sub->widget())) windows.push_back(w);
  return windows;
}

void TScreenManager::ListCharts(std::vector<TChart*>& list) const {
  list.clear();
  for (TChartChildWindow* w : ChartWindows()) list.push_back(w->ChartOf());
}

void TScreenManager::BringChartToFront(const TChart* chart) {
  for (TChartChildWindow* w : ChartWindows())
    if (w->ChartOf() == chart && w->SubWindow()) {
      main_.MdiArea->setActiveSubWindow(w->SubWindow());
      w->SubWindow()->raise();
    }
}

bool TScreenManager::RouteLiveBar(const std::string& symbolKey, const TBar& bar,
                                  std::string* refusal) {
  bool taken = false;
  std::string why;
  for (TChartChildWindow* w : ChartWindows()) {
    std::string one;
    taken = w->ApplyFeedBar(symbolKey, bar, &one) || taken;
    if (why.empty()) why = one;
  }
  if (refusal) *refusal = taken ? std::string() : why;
  return taken;
}

bool TScreenManager::IsChartOpen(const std::string& symbol, const std::string& interval) const {
  for (TChartChildWindow* w : ChartWindows())
    if (w->ChartDisplayName() == symbol && w->ChartIntervalText() == interval) return true;
  return false;
}

bool TScreenManager::IsWindowIdOpen(const std::string& id) const {
  for (TChartChildWindow* w : ChartWindows())
    if (w->WindowId == id) return true;
  return false;
}

bool TScreenManager::ActivateWindowById(const std::string& id) {
  bool found = false;
  for (TChartChildWindow* w : ChartWindows()) {
    if (w->WindowId != id) continue;
    QMdiSubWindow* sub = w->SubWindow();
    if (!sub || sub->isHidden()) break;
    if (sub->isMinimized()) sub->showNormal();
    main_.MdiArea->setActiveSubWindow(sub);
    sub->raise();
    found = true;
  }
  return found;
}

void TScreenManager::RefreshAlertViews() {
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (TVxMDIBaseForm* w = WindowOf(sub)) w->RefreshAlerts();
}

void TScreenManager::UpdateOpenChartMarks() {
  // The alert window marks the full-chart alerts whose chart is open.
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (auto* grid = qobject_cast<TAlertGridForm*>(WindowOf(sub))) grid->RefreshTriggered();
  UpdateMainCommands();
}

void TScreenManager::ReloadSymbolHistory() { main_.ReloadSymbolHistory(); }

void TScreenManager::SetToolbarSymbol(const std::string& symbol) {
  main_.SetToolbarSymbol(symbol);
}

void TScreenManager::FlashAlertButton() { main_.FlashAlertButton(); }

bool TScreenManager::IsPdlDown() const { return main_.PreviousDayProjectionButton->isChecked(); }
bool TScreenManager::IsDplDown() const { return main_.DailyPivotLevelsButton->isChecked(); }
void TScreenManager::SetPdlDown(bool down) { main_.PreviousDayProjectionButton->setChecked(down); }
void TScreenManager::SetDplDown(bool down) { main_.DailyPivotLevelsButton->setChecked(down); }

void TScreenManager::ClearActiveChartBox() { main_.SetActiveChartBox(nullptr); }

void TScreenManager::DisableInactiveWindows() {
  QMdiSubWindow* active = main_.MdiArea->currentSubWindow();
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (sub != active) sub->setEnabled(false);
}

void TScreenManager::EnableAllWindows() {
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList()) sub->setEnabled(true);
}

void TScreenManager::UndoActiveWindow() {
  if (TVxMDIBaseForm* w = WindowOf(main_.MdiArea->currentSubWindow())) w->RestoreUndoSnapshot();
}

bool TScreenManager::CanUndoActiveWindow() const {
  TVxMDIBaseForm* w = WindowOf(main_.MdiArea->currentSubWindow());
  return w && w->CanUndo();
}

// ---- Forwarded commands ----

void TScreenManager::RelayoutActiveChart() {
  if (TChartChildWindow* w = ActiveChart()) w->ArrangePanes();
}

void TScreenManager::RefitActiveChart() {
  if (TChartChildWindow* w = ActiveChart()) {
    w->RefitView();
    w->ArrangePanes();
  }
}

void TScreenManager::PaintActiveChart() {
  if (TChartChildWindow* w = ActiveChart()) w->RepaintChart();
}

void TScreenManager::PaintAllCharts() {
  for (TChartChildWindow* w : ChartWindows()) w->RepaintChart();
}

void TScreenManager::RepaintChartWindows() {
  for (TChartChildWindow* w : ChartWindows()) w->RepaintWindow();
}

void TScreenManager::RefreshChartFonts() {
  for (TChartChildWindow* w : ChartWindows()) w->ApplyFonts();
}

void TScreenManager::ToggleLastBarDisplay() {
  lastBarDisplay_ = !lastBarDisplay_;
  ApplyLastBarDisplay();
  IniFile ini(GetVXIniPath());
  ini.WriteBool("Workspace", "Last Bar Display", lastBarDisplay_);
  ini.UpdateFile();
}

void TScreenManager::ShowBarValues(int bar) {
  if (TChartChildWindow* w = ActiveChart()) w->ShowValuesAtBar(bar);
}

void TScreenManager::ToggleActiveChartCrosshair() {
  if (TChartChildWindow* w = ActiveChart()) w->ToggleCrosshair();
}

void TScreenManager::SuppressActiveChartPopup() {
  if (TChartChildWindow* w = ActiveChart()) w->SuppressPopup();
}

void TScreenManager::RestoreActiveChartPopup() {
  if (TChartChildWindow* w = ActiveChart()) w->PostRestorePopup();
}

bool TScreenManager::ActiveChartHasIndicatorPanes() const {
  TChartChildWindow* w = ActiveChart();
  return w && w->TimeStudyManager->HasIndicatorPanes();
}

bool TScreenManager::IsActiveChartTraining() const {
  TChartChildWindow* w = ActiveChart();
  return w && w->ChartBox && w->ChartBox->IsTraining;
}

void TScreenManager::AddTrainingBar() {
  if (TChartChildWindow* w = ActiveChart(); w && w->IsTraining()) w->TrainingForward();
}

void TScreenManager::RemoveTrainingBar() {
  if (TChartChildWindow* w = ActiveChart(); w && w->IsTraining()) w->TrainingBack();
}

void TScreenManager::UnloadPrimarySwings() {
  if (TChartChildWindow* w = ActiveChart()) w->UnloadPrimarySwings();
}

void TScreenManager::UnloadReferenceSwings() {
  if (TChartChildWindow* w = ActiveChart()) w->UnloadReferenceSwings();
}

void TScreenManager::ShowTimeRhythmZones(int paneNumber) {
  if (TChartChildWindow* w = ActiveChart()) w->ShowTimeRhythmZones(paneNumber);
}

void TScreenManager::ShowPriceRhythmZones() {
  if (TChartChildWindow* w = ActiveChart()) w->ShowPriceRhythmZones();
}

void TScreenManager::UpdateAllCharts() {
  for (TChartChildWindow* w : ChartWindows()) w->AutoUpdateFromFile();
}

// ---- Tiling ----

QRect TScreenManager::GetWorkArea() const {
  int width = main_.centralWidget()->width() - 4;
  int height = main_.centralWidget()->height() - 4;
  if (main_.DocRight->isVisible()) width -= main_.DocRight->width();
  if (main_.DocLeft->isVisible()) width -= main_.DocLeft->width();
  for (const QWidget* w : {main_.TopControlBar, main_.panStatus,
                           static_cast<QWidget*>(main_.ChartsTabControl), main_.SeparatorPanel})
    if (w->isVisible()) height -= w->height();
  return QRect(0, 0, std::max(0, width), std::max(0, height));
}

void TScreenManager::TileGrid() {
  const QList<QMdiSubWindow*> subs = main_.MdiArea->subWindowList();
  const QRect area = GetWorkArea();
  const std::vector<TTileCell> cells =
      TileGridCells(static_cast<int>(subs.size()), area.width(), area.height());
  for (size_t i = 0; i < cells.size(); ++i) {
    QMdiSubWindow* sub = subs[static_cast<qsizetype>(i)];
    sub->showNormal();
    sub->setGeometry(cells[i].Left, cells[i].Top, cells[i].Width, cells[i].Height);
  }
}

// The platform's horizontal tiling: full-width windows stacked from the top.
void TScreenManager::TileStandard() {
  const QList<QMdiSubWindow*> subs = main_.MdiArea->subWindowList();
  if (subs.isEmpty()) return;
  const QRect area = main_.MdiArea->viewport()->rect();
  const int n = static_cast<int>(subs.size());
  const int h = area.height() / n;
  for (int i = 0; i < n; ++i) {
    subs[i]->showNormal();
    subs[i]->setGeometry(0, h * i, area.width(), i == n - 1 ? area.height() - h * i : h);
  }
}

void TScreenManager::Cascade() { main_.MdiArea->cascadeSubWindows(); }

// Minimised windows in a row along the bottom of the area.
void TScreenManager::ArrangeIcons() {
  const QRect area = main_.MdiArea->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList()) {
    if (!sub->isMinimized()) continue;
    const QSize s = sub->size();
    if (x > 0 && x + s.width() > area.width()) x = 0;
    sub->move(x, area.height() - s.height());
    x += s.width();
  }
}

// ---- Printing ----

QPrinter& CurrentPrinter() { return ProgramPrinter(); }

void TScreenManager::ReadPrintMargins(bool landscape, int& l, int& t, int& r, int& b) const {
  const IniFile ini(GetVXIniPath());
  const char* section = PrintMarginsSection(landscape);
  l = ini.ReadInteger(section, "Left", 7);
  t = ini.ReadInteger(section, "Top", 7);
  r = ini.ReadInteger(section, "Right", 7);
  b = ini.ReadInteger(section, "Bottom", 7);
}

void TScreenManager::PrintActiveChart() {
  TChartChildWindow* chart = ActiveChart();
  if (!chart) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  try {
    QPrinter& printer = CurrentPrinter();
    TPrintMargins m;
    ReadPrintMargins(printer.pageLayout().orientation() == QPageLayout::Landscape, m.Left, m.Top,
                     m.Right, m.Bottom);
    // The page as the printer's canvas has it: its printable area, in device pixels.
    const TPageRect r = PrintPageRect(printer.logicalDpiX(), printer.logicalDpiY(),
                                      printer.width(), printer.height(), m);
    if (!chart->PrintChart(printer, r.Left, r.Top, r.Right, r.Bottom))
      ShowMessageBox("Unable to print.");
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  PaintAllCharts();
  QGuiApplication::restoreOverrideCursor();
  QCoreApplication::processEvents();
}

namespace {

// VX.INI [Print] "Orientation" (0 portrait, 1 landscape) on the printer, a dialog, and on OK the
// printer's orientation written back; true on OK.
bool OrientedPrinterDialog(QPrinter& printer, bool (*dialog)(QPrinter&)) {
  const int orientation = ReadVXIniInteger("Print", "Orientation", 0);
  printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!dialog(printer)) return false;
  WriteVXIniInteger("Print", "Orientation",
                    printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
  return true;
}

}  // namespace

void TScreenManager::PrintChartCommand() {
  if (ActiveChart() && OrientedPrinterDialog(CurrentPrinter(), RunPrintDialog)) PrintActiveChart();
}

void TScreenManager::PrintSetupCommand() {
  OrientedPrinterDialog(CurrentPrinter(), RunPrintSetupDialog);
}

void TScreenManager::ViewBarsOfActiveChart() {
  if (TVxChartBox* box = main_.ActiveChartBox()) ShowBarList(*box, &main_);
}

}  // namespace vx
