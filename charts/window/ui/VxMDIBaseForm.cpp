#include "charts/window/ui/VxMDIBaseForm.h"

#include <QCloseEvent>
#include <algorithm>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <pugixml.hpp>
#include <sstream>

#include "core/settings/Folders.h"
#include "charts/window/ui/ShellHost.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "core/text/TextHelpers.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

constexpr int kMaxPlacement = 100000;

uint64_t NextFormId() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

TVxMDIBaseForm::TVxMDIBaseForm(IShellHost* host, QWidget* parent)
    : QWidget(parent), host_(host ? host : &DefaultShellHost()), formId_(NextFormId()) {
  UserTitle.clear();
  host_->UpdateCommandStates();
  UndoManager = std::make_unique<TUndoManager>();
  UndoManager->Clear();
}

TVxMDIBaseForm::~TVxMDIBaseForm() = default;

QMdiSubWindow* TVxMDIBaseForm::AddToArea(QMdiArea& area) {
  QMdiSubWindow* active = area.currentSubWindow();
  const bool maximized = active && active->isMaximized();
  // The frame takes the form's own size as its outer size (the area would size it by the form's
  // size hint, a sliver for a form without a layout).
  const QSize outer = size();
  QMdiSubWindow* sub = area.addSubWindow(this);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->resize(outer);
  WatchSubWindow(sub);
  if (maximized)
    sub->showMaximized();
  else
    sub->show();
  return sub;
}

QMdiSubWindow* TVxMDIBaseForm::SubWindow() const {
  return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QWidget* TVxMDIBaseForm::Frame() const {
  if (QMdiSubWindow* sub = SubWindow()) return sub;
  return const_cast<TVxMDIBaseForm*>(this);
}

void TVxMDIBaseForm::WatchSubWindow(QMdiSubWindow* sub) {
  connect(sub, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
            const bool was = oldState.testFlag(Qt::WindowActive);
            const bool is = newState.testFlag(Qt::WindowActive);
            if (is && !was) {
              active_ = true;
              FormActivate();
            } else if (was && !is) {
              active_ = false;
              FormDeactivate();
            }
          });
}

void TVxMDIBaseForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A window standing alone is activated as a desktop window.
  if (event->type() != QEvent::ActivationChange || SubWindow() || !isWindow()) return;
  if (isActiveWindow() && !active_) {
    active_ = true;
    FormActivate();
  } else if (!isActiveWindow() && active_) {
    active_ = false;
    FormDeactivate();
  }
}

std::string TVxMDIBaseForm::Caption() const {
  // Never longer than a title may be: the frame and the tab lay it out whole to elide it.
  if (!UserTitle.empty()) return CutUtf8(UserTitle, kMaxTitleLength);
  std::string text;
  DefaultCaption(text);
  return CutUtf8(text, kMaxTitleLength);
}

void TVxMDIBaseForm::UpdateCaption() { setWindowTitle(QString::fromStdString(Caption())); }

int TVxMDIBaseForm::WindowStatus() const {
  const QWidget* f = Frame();
  if (f->isMinimized()) return 1;
  if (f->isMaximized()) return 2;
  return 0;
}

std::optional<QSize> TVxMDIBaseForm::FrontSize() const {
  QMdiSubWindow* sub = SubWindow();
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || WindowStatus() != 0 || area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation))
    return std::nullopt;
  QMdiSubWindow* front = area->currentSubWindow();
  if (!front || front == sub || !front->isMaximized() || !front->widget()) return std::nullopt;
  return front->widget()->size();
}

int TVxMDIBaseForm::FrontWindowStatus() const { return FrontSize() ? 2 : WindowStatus(); }

void TVxMDIBaseForm::ApplyWindowStatus(int status) {
  QWidget* f = Frame();
  switch (status) {
    case 1:
      f->showMinimized();
      break;
    case 2:
      f->showMaximized();
      break;
    default:
      if (f->isMinimized() || f->isMaximized()) f->showNormal();
      break;
  }
}

void TVxMDIBaseForm::ReadWindowDocument(const TWorkspaceWindow& window) {
  // Edges and sizes past what any screen holds are taken at that limit (the rectangle's sums
  // would overflow).
  auto limited = [](int value) { return std::clamp(value, -kMaxPlacement, kMaxPlacement); };
  const int left = limited(window.Left.value_or(0));
  const int top = limited(window.Top.value_or(0));
  const int w = limited(window.Width.value_or(width()));
  const int h = limited(window.Height.value_or(height()));
  const int status = window.WindowStatus;
  UserTitle = window.UserTitle;
  QWidget* f = Frame();
  // A window that opened maximized (its area's active child is maximized) stays so; its edges
  // are those of the area then.
  if (f->isMaximized()) return;
  QRect g = f->geometry();
  if (left >= 0) g.moveLeft(left);
  if (top >= 0) g.moveTop(top);
  if (w >= 0) g.setWidth(w);
  if (h >= 0) g.setHeight(h);
  f->setGeometry(g);
  ApplyWindowStatus(status & 0xFF);
}

void TVxMDIBaseForm::ReadWindowXml(const pugi::xml_node& element) {
  ReadWindowDocument(ReadWindowElement(element));
}

TWorkspaceWindow TVxMDIBaseForm::WorkspaceWindow() {
  TWorkspaceWindow window;
  window.Tag = ElementTag();
  WriteWindowAttributes(window);
  WriteWindowChildren(window);
  return window;
}

void TVxMDIBaseForm::WriteWindowAttributes(TWorkspaceWindow& window) {
  const QRect g = Frame()->geometry();
  window.WindowType = WindowType();
  window.WindowStatus = FrontWindowStatus();
  window.Left = g.left();
  window.Top = g.top();
  window.Width = g.width();
  window.Height = g.height();
  window.UserTitle = UserTitle;
}

void TVxMDIBaseForm::WriteXml(pugi::xml_node& parent) {
  AppendWindowElement(parent, WorkspaceWindow());
}

void TVxMDIBaseForm::WriteXmlAttributes(pugi::xml_node& element) {
  TWorkspaceWindow window;
  WriteWindowAttributes(window);
  AppendWindowAttributes(element, window);
}

bool TVxMDIBaseForm::LoadFromDocument(const TWorkspaceWindow& window) {
  ReadWindowDocument(window);
  UpdateCaption();
  return true;
}

void TVxMDIBaseForm::SaveUndoSnapshot() {
  auto doc = NewXmlDocument();
  pugi::xml_node root = doc->append_child("VX4UNDO");
  WriteUndoState(root);
  const std::string path = UndoManager->PushFileName();
  if (path.empty()) return;  // no private folder for the copies
  try {
    // A scratch copy: the program deletes it at its next start, so nothing waits for the disk.
    std::ostringstream out;
    doc->save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    WriteScratchFile(path, out.str());
  } catch (const std::exception&) {
    UndoManager->PopFileName();  // no copy: nothing to undo to
  }
  host_->UpdateActions();  // Undo is there now
}

void TVxMDIBaseForm::RestoreUndoSnapshot() {
  const std::string path = UndoManager->PopFileName();
  if (path.empty()) return;
  host_->UpdateActions();  // one copy fewer: Undo may be gone
  pugi::xml_document doc;
  if (!doc.load_file(path.c_str())) return;
  pugi::xml_node root = doc.document_element();
  if (root) ReadUndoState(root);
}

void TVxMDIBaseForm::SavePlacement(const std::string& section) const {
  const QWidget* f = Frame();
  const QRect g = f->geometry();
  IniFile ini(GetVXIniPath());
  ini.WriteInteger(section, "State", WindowStatus());
  ini.WriteInteger(section, "Left", g.left());
  ini.WriteInteger(section, "Top", g.top());
  ini.WriteInteger(section, "Width", g.width());
  ini.WriteInteger(section, "Height", g.height());
  ini.UpdateFile();
}

void TVxMDIBaseForm::RestorePlacement(const std::string& section) {
  const IniFile ini(GetVXIniPath());
  if (!ini.SectionExists(section)) return;
  QWidget* f = Frame();
  const int state = ini.ReadInteger(section, "State", 0);
  QRect g = f->geometry();
  const int left = ini.ReadInteger(section, "Left", -1), top = ini.ReadInteger(section, "Top", -1);
  const int w = ini.ReadInteger(section, "Width", -1), h = ini.ReadInteger(section, "Height", -1);
  if (left >= 0) g.moveLeft(left);
  if (top >= 0) g.moveTop(top);
  if (w > 0) g.setWidth(w);
  if (h > 0) g.setHeight(h);
  if (!f->isMaximized()) f->setGeometry(g);
  ApplyWindowStatus(state);
}

void TVxMDIBaseForm::KeepInsideArea() {
  QWidget* f = Frame();
  QWidget* area = f == this ? nullptr : f->parentWidget();
  if (!area || f->isMaximized() || f->isMinimized()) return;
  const QRect room = area->rect();
  if (room.isEmpty()) return;
  QRect g = f->geometry();
  g.setWidth(std::min(g.width(), room.width()));
  g.setHeight(std::min(g.height(), room.height()));
  if (g.right() > room.right()) g.moveRight(room.right());
  if (g.bottom() > room.bottom()) g.moveBottom(room.bottom());
  if (g.left() < 0) g.moveLeft(0);
  if (g.top() < 0) g.moveTop(0);
  if (g != f->geometry()) f->setGeometry(g);
}

void TVxMDIBaseForm::FormActivate() {
  if (ScreenManager) ScreenManager->SelectTab(*this);
}

void TVxMDIBaseForm::FormClose() {
  if (ScreenManager) ScreenManager->RemoveTab(*this);
}

void TVxMDIBaseForm::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

}  // namespace vx
