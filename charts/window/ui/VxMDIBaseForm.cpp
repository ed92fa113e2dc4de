#include "charts/window/ui/VxMDIBaseForm.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "charts/window/ui/ShellHost.h"
#include "charts/workspaces/WindowArrangement.h"
#include "charts/workspaces/WorkspaceDocument.h"
#include "charts/workspaces/WorkspaceReader.h"
#include "charts/workspaces/WorkspaceWriter.h"
#include "core/settings/Folders.h"
#include "core/text/TextHelpers.h"
#include "core/text/XmlUtils.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

constexpr int kMaxPlacement = 100000;

// The states in which the area, not the window, decides where the frame stands.
constexpr Qt::WindowStates kPlacedStates = Qt::WindowMinimized | Qt::WindowMaximized;

uint64_t NextFormId() {
  static uint64_t last = 0;
  return ++last;
}

QRect KeptInside(const QRect& place, const QSize& room) {
  const TTileCell kept = vx::KeptInside({place.left(), place.top(), place.width(), place.height()},
                                        room.width(), room.height());
  return {kept.Left, kept.Top, kept.Width, kept.Height};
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
  sub->installEventFilter(this);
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

bool TVxMDIBaseForm::eventFilter(QObject* watched, QEvent* event) {
  // A sub-window leaving the normal state is told before it takes the minimized or maximized
  // place: where it stands then is where it returns to. (Its geometry is no guide afterwards: a
  // resize by the area clears the maximized flag for a moment.)
  if (watched == SubWindow() && event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (!change->isOverride() && !(change->oldState() & kPlacedStates))
      normalPlace_ = SubWindow()->geometry();
  }
  return QWidget::eventFilter(watched, event);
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

QRect TVxMDIBaseForm::NormalPlace() const {
  const QWidget* f = Frame();
  if (WindowStatus() == 0) return f->geometry();
  if (f == this && isWindow() && normalGeometry().isValid()) return normalGeometry();
  return normalPlace_.isValid() ? normalPlace_ : f->geometry();
}

void TVxMDIBaseForm::PlaceInState(const QRect& place, int status) {
  QWidget* f = Frame();
  if (f->isMinimized() || f->isMaximized()) f->showNormal();
  f->setGeometry(place);
  ApplyWindowStatus(status);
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
  QWidget* f = Frame();
  QRect g = NormalPlace();
  // A missing size is the window's client size; one that opened maximized (its area's active
  // child is maximized) keeps the size it returns to instead of taking the whole area's.
  const bool opened = f->isMaximized();
  const int left = limited(window.Left.value_or(0));
  const int top = limited(window.Top.value_or(0));
  const int w = limited(window.Width.value_or(opened ? g.width() : width()));
  const int h = limited(window.Height.value_or(opened ? g.height() : height()));
  // That window stays maximized unless it was minimized; it returns to its own place all the
  // same.
  int status = window.WindowStatus & 0xFF;
  if (opened && status != 1) status = 2;
  UserTitle = window.UserTitle;
  if (left >= 0) g.moveLeft(left);
  if (top >= 0) g.moveTop(top);
  if (w >= 0) g.setWidth(w);
  if (h >= 0) g.setHeight(h);
  // Only a normal window is brought inside the area later: the place a minimized or maximized
  // one returns to is brought in now.
  if (status != 0 && f != this && f->parentWidget() && !f->parentWidget()->rect().isEmpty())
    g = KeptInside(g, f->parentWidget()->size());
  PlaceInState(g, status);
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
  const QRect g = NormalPlace();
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
  const QRect g = NormalPlace();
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
  const int state = ini.ReadInteger(section, "State", 0);
  QRect g = NormalPlace();
  const int left = ini.ReadInteger(section, "Left", -1), top = ini.ReadInteger(section, "Top", -1);
  const int w = ini.ReadInteger(section, "Width", -1), h = ini.ReadInteger(section, "Height", -1);
  if (left >= 0) g.moveLeft(left);
  if (top >= 0) g.moveTop(top);
  if (w > 0) g.setWidth(w);
  if (h > 0) g.setHeight(h);
  PlaceInState(g, state);
}

void TVxMDIBaseForm::KeepInsideArea() {
  QWidget* f = Frame();
  QWidget* area = f == this ? nullptr : f->parentWidget();
  if (!area || f->isMaximized() || f->isMinimized()) return;
  if (area->rect().isEmpty()) return;
  const QRect g = KeptInside(f->geometry(), area->size());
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
