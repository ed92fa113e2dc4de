// The base of every window a workspace holds in the main window's document area (chart window,
// quote list, alert window): a widget shown in a QMdiSubWindow, with a stable id, a user title
// over its own caption, one element per window in a workspace file (common attributes here,
// children by the window), its placement in a section of VX.INI, and an undo history of its
// contents as numbered snapshot files.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/chart/UndoManager.h"

class QMdiArea;
class QMdiSubWindow;

namespace pugi {
class xml_node;
}

namespace vx {

class IScreenManager;
class IShellHost;
struct TWorkspaceWindow;

class TVxMDIBaseForm : public QWidget {
  Q_OBJECT
 public:
  explicit TVxMDIBaseForm(IShellHost* host = nullptr, QWidget* parent = nullptr);
  ~TVxMDIBaseForm() override;

  // ---- Identity and frame ----
  // Unique among the windows of the program run; the workspace tabs keep it.
  uint64_t FormId() const { return formId_; }
  // Shows the window in the area. A window opened while the active child is maximized opens
  // maximized too (the document-area rule). The sub-window frees itself and the window on close.
  QMdiSubWindow* AddToArea(QMdiArea& area);
  // The sub-window that frames the window; nullptr while it stands alone.
  QMdiSubWindow* SubWindow() const;
  // The frame whose placement and state are the window's: the sub-window, else the window.
  QWidget* Frame() const;
  IShellHost& Host() const { return *host_; }

  void SetScreenManager(IScreenManager* manager) { ScreenManager = manager; }
  // The caption: UserTitle when not empty, else DefaultCaption, cut at kMaxTitleLength bytes.
  void UpdateCaption();
  std::string Caption() const;

  // ---- The slots, in their order ----
  virtual void DefaultCaption(std::string& text) const { text.clear(); }
  // The window's placement and titles from its workspace element.
  virtual void ReadWindowDocument(const TWorkspaceWindow& window);
  void ReadWindowXml(const pugi::xml_node& element);
  virtual void RefreshAlerts() {}
  virtual void ReservedHook1() {}
  virtual void ReservedHook2() {}
  virtual bool ReservedFlag() const { return false; }
  virtual int WindowType() const { return -1; }
  // Class-level: the workspace reader asks the class for its element name (see the registry).
  static std::string XmlTag() { return {}; }
  virtual void ReservedHook3() {}
  virtual bool ReservedQuery() const { return true; }
  virtual void RepaintWindow() {}
  // The window's element of a workspace: its name, its attributes (type, status, placement,
  // user title, and what a window adds) and its children.
  TWorkspaceWindow WorkspaceWindow();
  virtual void WriteWindowAttributes(TWorkspaceWindow& window);
  virtual void WriteWindowChildren(TWorkspaceWindow&) {}
  void WriteXml(pugi::xml_node& parent);
  void WriteXmlAttributes(pugi::xml_node& element);
  virtual bool LoadFromDocument(const TWorkspaceWindow& window);
  virtual void WriteUndoState(pugi::xml_node&) {}
  virtual void ReadUndoState(const pugi::xml_node&) {}
  // The element name of this window's class (XmlTag of the class).
  virtual std::string ElementTag() const { return XmlTag(); }

  // ---- Undo ----
  void SaveUndoSnapshot();
  void RestoreUndoSnapshot();
  bool CanUndo() const { return UndoManager && UndoManager->CanUndo(); }

  // ---- Placement in VX.INI ----
  // The frame's state and edges under the section of the root's VX.INI; restoring a section that
  // holds none changes nothing.
  void SavePlacement(const std::string& section) const;
  void RestorePlacement(const std::string& section);
  // Moves the window into its frame area, and shrinks it when larger, so that its title bar and
  // borders show (the area's own placement can put a new window partly outside).
  void KeepInsideArea();

  // 0 normal, 1 minimized, 2 maximized.
  int WindowStatus() const;
  // The frame's place when it is neither minimized nor maximized: where a minimized or maximized
  // window returns to, and what a workspace and VX.INI keep of every window.
  QRect NormalPlace() const;
  // The state the window shows when it is brought to front: a window behind a maximized one is
  // maximized then (the area shows it restored only while it is behind).
  int FrontWindowStatus() const;
  // The size the window takes when it is brought to front maximized while it stands restored
  // behind a maximized window (that window's size); none otherwise.
  std::optional<QSize> FrontSize() const;
  void ApplyWindowStatus(int status);

  std::unique_ptr<TUndoManager> UndoManager;
  IScreenManager* ScreenManager = nullptr;
  std::string UserTitle;

 protected:
  // The window became (or stopped being) the active one of its area or of the desktop.
  virtual void FormActivate();
  virtual void FormDeactivate() {}
  // The close request: false keeps the window open.
  virtual bool FormCloseQuery() { return true; }
  // The window closes (after FormCloseQuery agreed).
  virtual void FormClose();

  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WatchSubWindow(QMdiSubWindow* sub);
  // Puts the frame at Place as a normal window, then shows it in the state (0 normal, 1
  // minimized, 2 maximized): a restore brings it back to Place.
  void PlaceInState(const QRect& place, int status);
  IShellHost* host_;
  uint64_t formId_;
  bool active_ = false;
  // Where the frame stood when it last left the normal state: the sub-window keeps where it
  // returns to to itself.
  QRect normalPlace_;
};

}  // namespace vx
