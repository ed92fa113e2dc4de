/*
 * Keeps a list of pane widgets and a tab bar in step: a pane's place in panes_ is also its tab's
 * index, so both are changed together when a pane is added or closed. Changes of mode, size or
 * visibility go through Relayout, by which the window lays itself out again, and LayoutPanes
 * applies the computed rectangles. Reading XML makes a pane for a child element and gives it an
 * analysis; when making the analysis throws, the pane holds a copy of the element for writing
 * back.
 */
#include "charts/window/ui/TimeStudyManager.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <algorithm>
#include <pugixml.hpp>

#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/TimeStudyLayout.h"
#include "charts/window/ui/SwingWindows.h"
#include "core/services/IndicatorServices.h"
#include "core/services/MessagePrompt.h"
#include "core/text/XmlRead.h"
#include "core/text/XmlUtils.h"

namespace vx {

const char* const kUnableToOpenTimeStudyWindow = "Unable to open time study window.";
const char* const kUnableToOpenNewTimeStudyWindow =
    "Unable to open a new window. Close an existing time study window and try again.";
const char* const kUnableToRunIndicator = "Unable to run indicator ";

namespace {

// An element kept as it was read: a rhythm-zone report's until the reports exist, written back
// without its "timeBand" (the pane writes its own), or an analysis's that could not be made,
// written back whole (its pane holds no band). It draws nothing and gives no range.
class TKeptAnalysis : public TVxAnalysis {
 public:
  // The element is copied into doc_, so it stays readable after the document it came from is gone.
  // name_ keeps the spelling as read: for a "storchRsi" element GetElementName answers that, not
  // the "vxOscillator" it is looked up by.
  TKeptAnalysis(IAnalysisView& view, const pugi::xml_node& element, bool withBand = false)
      : TVxAnalysis(view), withBand_(withBand) {
    doc_.append_copy(element);
    name_ = element.name();
    TakeWhole(element);
  }
  void GetElementName(std::string& name) const override { name = name_; }
  // Fills a node that already exists. TTimeStudyManager::WriteXml then has the pane write its band
  // into the analysis's element, so a kept band copied as well could stand there twice.
  void WriteXml(pugi::xml_node node) const override {
    const pugi::xml_node kept = doc_.first_child();
    for (pugi::xml_attribute a : kept.attributes()) node.append_copy(a);
    for (pugi::xml_node child : kept.children())
      if (withBand_ || std::string(child.name()) != "timeBand") node.append_copy(child);
  }
  void Draw(TCanvas&) override {}
  void Calculate() override {}
  void DrawLegend(int32_t, TCanvas&, int32_t&) override {}

 private:
  pugi::xml_document doc_;
  std::string name_;
  bool withBand_;
};

// The window's own screen comes first, so panes are sized for the monitor it is on, then the
// primary screen. With no screen at all, 600 gives the pane height something to be computed from.
int ScreenHeightOf(const QWidget* window) {
  const QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->size().height() : 600;
}

}  // namespace

TTimeStudyManager::TTimeStudyManager(QWidget* window, QMenu* paneMenu, QTabBar* tabs,
                                     TVxChartBox* chartBox, int sizeIndex)
    : SizeIndex(sizeIndex),
      window_(window),
      paneMenu_(paneMenu),
      tabs_(tabs),
      chartBox_(chartBox),
      view_(chartBox ? std::make_unique<TChartBoxAnalysisView>(*chartBox) : nullptr) {
  paneHeight_ = TimeStudyPaneHeight(SizeIndex, ScreenHeightOf(window_));
  // The connection's context is the tab bar, which this object does not own, so Qt would not end
  // it with the manager. The handler uses this, hence the disconnect in the destructor.
  if (tabs_)
    tabClicks_ = QObject::connect(tabs_, &QTabBar::currentChanged, tabs_, [this](int) {
      if (tabbed_) BringSelectedToFront();
    });
  UpdateTabSet();
}

TTimeStudyManager::~TTimeStudyManager() {
  // Disconnected first, so no tab change can reach BringSelectedToFront while panes_ holds deleted
  // pointers. The panes are also children of the window: the manager must go before the window
  // deletes its children, or they would be deleted twice.
  QObject::disconnect(tabClicks_);
  for (TVxTimeStudyBox* pane : panes_) delete pane;
}

// Needs a chart box: without one view_ is null and there is nothing to refer to.
IAnalysisView& TTimeStudyManager::View() { return *view_; }

// ---- Panes ----

TVxTimeStudyBox* TTimeStudyManager::GetPane(int n) {
  if (n == 0) {
    TVxTimeStudyBox* pane = AddPane();
    if (!pane) CurrentMessagePrompt().MessageBox(kUnableToOpenNewTimeStudyWindow);
    return pane;
  }
  // With three panes, 3 answers panes_[2], while 4 or -1 gets the message and nullptr.
  if (n < 1 || n > PaneCount()) {
    CurrentMessagePrompt().MessageBox(kUnableToOpenTimeStudyWindow);
    return nullptr;
  }
  return panes_[size_t(n - 1)];
}

TVxTimeStudyBox* TTimeStudyManager::AddPane() {
  if (PaneCount() >= kMaxPanes) return nullptr;
  // Hidden panes come back first; otherwise the new pane would be shown while Hidden still says
  // that none are.
  if (Hidden) ShowAll();
  auto* pane = new TVxTimeStudyBox(window_);
  if (chartBox_) pane->LinkTo(*chartBox_);
  pane->setMouseTracking(true);
  // The callbacks below hold this, so a pane must not outlive the manager.
  pane->PaneNumberSource = [this](const TVxTimeStudyBox* p) { return PaneNumber(p); };
  pane->OnCaption = [this](TVxTimeStudyBox* p, const std::string& text) {
    SetPaneCaption(p, text);
  };
  // ShowProperties is tested when the pane asks, not here, so the window may set it after panes
  // exist.
  pane->OnShowProperties = [this](TVxTimeStudyBox* p, const std::string& name) {
    if (ShowProperties) ShowProperties(p, name);
  };
  pane->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(pane, &QWidget::customContextMenuRequested, pane, [this, pane](QPoint at) {
    const QPoint global = pane->mapToGlobal(at);
    if (OpenPaneMenu)
      OpenPaneMenu(pane, global);
    else if (paneMenu_ && !paneMenu_->actions().isEmpty())
      paneMenu_->popup(global);
  });
  const int width = chartBox_ ? chartBox_->width() : (window_ ? window_->width() : 0);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: a tab bar at top 0 with
  // height 24 has bottom 23, and the pane starts at 24.
  const int top = tabs_ ? tabs_->geometry().bottom() + 1 : 0;
  pane->setGeometry(0, top, width, paneHeight_);
  pane->lower();
  pane->show();
  // The pane joins the list before its tab is added; both go to the end, so they get the same
  // index.
  panes_.push_back(pane);
  if (tabs_) {
    const QSignalBlocker quiet(tabs_);  // the new pane is brought forward below
    tabs_->setCurrentIndex(tabs_->addTab(QStringLiteral("New")));
  }
  if (tabbed_) BringSelectedToFront();
  UpdateTabSet();
  DoRelayout();
  return pane;
}

void TTimeStudyManager::ClosePane(TVxTimeStudyBox* pane) {
  const int n = PaneNumber(pane);
  if (n < 1) return;
  // The order matters. The pane leaves the list before its tab goes, because removeTab can change
  // the current tab and run BringSelectedToFront at once, which needs matching indexes. Closing
  // the second of three panes erases index 1 on both sides, and the third becomes number 2. The
  // widget is deleted last, when the list no longer points to it.
  panes_.erase(panes_.begin() + (n - 1));
  if (tabs_ && n - 1 < tabs_->count()) tabs_->removeTab(n - 1);
  delete pane;
  if (tabbed_) BringSelectedToFront();
  UpdateTabSet();
  DoRelayout();
}

void TTimeStudyManager::CloseAllPanes() {
  if (Hidden) ShowAll();
  while (!panes_.empty()) ClosePane(panes_.back());
}

int TTimeStudyManager::PaneNumber(const TVxTimeStudyBox* pane) const {
  const auto it = std::find(panes_.begin(), panes_.end(), pane);
  return it == panes_.end() ? -1 : static_cast<int>(it - panes_.begin()) + 1;
}

TVxTimeStudyBox* TTimeStudyManager::Pane(int index) const {
  return index >= 0 && index < PaneCount() ? panes_[size_t(index)] : nullptr;
}

const TIndicatorServices& TTimeStudyManager::Indicators() const {
  // Without a chart box the lookup goes through NoServices(), so callers always get a reference
  // and test the single functions for being set.
  return IndicatorsOf(chartBox_ ? chartBox_->Services() : NoServices());
}

bool TTimeStudyManager::HasIndicatorPanes() const {
  // When the function is unset the answer is false, and panes without an analysis are passed over.
  const auto& isIndicator = Indicators().IsIndicator;
  return isIndicator && std::any_of(panes_.begin(), panes_.end(), [&](const TVxTimeStudyBox* p) {
           return p->Analysis && isIndicator(*p->Analysis);
         });
}

bool TTimeStudyManager::ShowsHistogram(int histogramNumber) const {
  const auto& shows = Indicators().ShowsHistogram;
  return shows && std::any_of(panes_.begin(), panes_.end(), [&](const TVxTimeStudyBox* p) {
           return p->Analysis && shows(*p->Analysis, histogramNumber);
         });
}

void TTimeStudyManager::SetPaneCaption(TVxTimeStudyBox* pane, const std::string& text) {
  // A pane that is not in the list gives -1 and is ignored, so it cannot rename another pane's
  // tab.
  const int n = PaneNumber(pane);
  if (n >= 1 && tabs_ && n - 1 < tabs_->count())
    tabs_->setTabText(n - 1, QString::fromStdString(text));
}

// ---- Layout ----

void TTimeStudyManager::DoRelayout() {
  if (Relayout) Relayout();
}

void TTimeStudyManager::UpdateTabSet() {
  if (tabs_) tabs_->setVisible(tabbed_ && !panes_.empty() && !Hidden);
}

int TTimeStudyManager::LayoutPanes(int availableHeight, int width, int bottom) {
  TTimeStudyPlacing in;
  in.Count = PaneCount();
  in.Hidden = Hidden;
  in.Tabbed = tabbed_;
  in.PaneHeight = paneHeight_;
  in.TabSetHeight = tabs_ ? tabs_->sizeHint().height() : 0;
  in.AvailableHeight = availableHeight;
  in.Width = width;
  in.Bottom = bottom;
  const TTimeStudyPlaces places = PlaceTimeStudyPanes(in);
  if (places.TabSetShown && tabs_) {
    const TPaneRect& r = places.TabSet;
    tabs_->setGeometry(r.Left, r.Top, r.Width, r.Height);
  }
  // Entry i places pane i, so the computed list must not be longer than panes_. If it is shorter,
  // the remaining panes keep their geometry.
  for (size_t i = 0; i < places.Panes.size(); ++i) {
    const TPaneRect& r = places.Panes[i];
    panes_[i]->setGeometry(r.Left, r.Top, r.Width, r.Height);
  }
  return places.UsedHeight;
}

void TTimeStudyManager::SetTabbed() {
  // Set before ShowAll, whose tab bar update and relayout both read the mode.
  tabbed_ = true;
  ShowAll();
  BringSelectedToFront();
  UpdateTabSet();
  RepaintPanes();
}

void TTimeStudyManager::SetStacked() {
  tabbed_ = false;
  ShowAll();
  UpdateTabSet();
  RepaintPanes();
}

void TTimeStudyManager::BringSelectedToFront() {
  // Without a tab bar the last pane counts as selected. A tab bar with no current tab gives -1,
  // for which Pane answers nullptr, and nothing is raised.
  const int selected = tabs_ ? tabs_->currentIndex() : PaneCount() - 1;
  for (int i = 0; i < PaneCount(); ++i)
    if (i != selected) panes_[size_t(i)]->lower();
  if (TVxTimeStudyBox* front = Pane(selected)) front->raise();
}

void TTimeStudyManager::SetPaneSize(int sizeIndex) {
  SizeIndex = sizeIndex;
  paneHeight_ = TimeStudyPaneHeight(SizeIndex, ScreenHeightOf(window_));
  // Only the height changes here; the width is left to LayoutPanes.
  for (TVxTimeStudyBox* p : panes_) p->resize(p->width(), paneHeight_);
  DoRelayout();
}

void TTimeStudyManager::HideAll() {
  for (TVxTimeStudyBox* p : panes_) p->hide();
  // Must change before the two calls below: UpdateTabSet reads it to hide the tab bar, and
  // LayoutPanes passes it on when the window lays out again.
  Hidden = true;
  UpdateTabSet();
  DoRelayout();
}

void TTimeStudyManager::ShowAll() {
  for (TVxTimeStudyBox* p : panes_) p->show();
  Hidden = false;
  UpdateTabSet();
  DoRelayout();
}

int TTimeStudyManager::VisiblePaneSlots() const {
  // The vx:: is needed: inside the class the plain name finds this member, which takes no
  // arguments, and not the free function.
  return vx::VisiblePaneSlots(PaneCount(), Hidden, tabbed_);
}

// ---- Painting, crosshairs, legends ----

void TTimeStudyManager::RepaintPanes() {
  for (TVxTimeStudyBox* p : panes_) p->InvalidateContent();
}

void TTimeStudyManager::RecalculatePanes() {
  for (TVxTimeStudyBox* p : panes_) {
    // The band is checked before Calculate, so the analysis does not work with one that no longer
    // fits the bars.
    p->ValidateTimeBand();
    if (p->Analysis) p->Analysis->Calculate();
    p->InvalidateContent();
  }
}

void TTimeStudyManager::ShowValuesAtBar(int bar) {
  for (TVxTimeStudyBox* p : panes_) p->ShowValuesAtBar(bar);
}

void TTimeStudyManager::MoveCrosshairs(int x, int y) {
  for (TVxTimeStudyBox* p : panes_)
    if (!p->isHidden()) p->MoveCrosshair(x, y);
}

void TTimeStudyManager::ResetCrosshairs() {
  for (TVxTimeStudyBox* p : panes_)
    if (!p->isHidden()) {
      p->CrosshairDrawn = false;
      p->CrosshairPending = true;
      p->UpdateOverlays();
    }
}

void TTimeStudyManager::HideCrosshairs() {
  for (TVxTimeStudyBox* p : panes_)
    if (!p->isHidden()) p->HideCrosshair();
}

// ---- The walk ----

void TTimeStudyManager::StartPaneIteration() {
  // walk_ is a 0-based index, and a negative value ends the walk. Stacked, three panes are visited
  // as 2, 1, 0; tabbed, only the current tab's pane is. Call this before CurrentPane or NextPane,
  // since walk_ otherwise keeps its value from the last walk.
  walk_ = FirstPaneOfWalk(PaneCount(), Hidden, tabbed_, tabs_ ? tabs_->currentIndex() : -1);
}

void TTimeStudyManager::NextPane() { walk_ = NextPaneOfWalk(walk_, tabbed_); }

TVxGraphBox* TTimeStudyManager::CurrentPane() const { return Pane(walk_); }

// ---- The "timeStudies" element ----

void TTimeStudyManager::WriteXml(pugi::xml_node& parent) const {
  pugi::xml_node e = parent.append_child("timeStudies");
  e.append_attribute("timeStudySize") = SizeIndex;
  e.append_attribute("selectedIndex") = tabs_ ? tabs_->currentIndex() : -1;
  for (const TVxTimeStudyBox* p : panes_) {
    if (!p->Analysis) continue;
    pugi::xml_node child = p->Analysis->WriteXmlElement(e);
    p->WriteTimeBand(child);
  }
}

void TTimeStudyManager::ReadXml(const pugi::xml_node& element) {
  if (!view_) return;  // no price pane to draw over
  // Set before any pane is made, so that AddPane gives each new one this height.
  SetPaneSize(GetAttrInt(element, "timeStudySize", 0));
  const int selected = GetAttrInt(element, "selectedIndex", -1);
  for (pugi::xml_node child : element.children()) {
    // Comments and text between the elements are also nodes in pugixml, and each would otherwise
    // get a pane.
    if (child.type() != pugi::node_element) continue;
    TVxTimeStudyBox* pane = GetPane(0);
    if (!pane) break;  // nine panes: the message was shown
    ReadPane(child, *pane);
  }
  // Applied last, because each AddPane selects its own new tab and the wanted tab may not exist
  // earlier. An index outside the tabs, -1 included, leaves the selection as it is.
  if (tabs_ && selected >= 0 && selected < tabs_->count()) tabs_->setCurrentIndex(selected);
}

void TTimeStudyManager::ReadPane(const pugi::xml_node& child, TVxTimeStudyBox& pane) {
  const std::string read = child.name();
  // Both spellings lead to the same analysis. Only the lookup name changes; the child itself is
  // passed on as it was read.
  const std::string name = read == "storchRsi" ? "vxOscillator" : read;
  const TIndicatorServices& services = Indicators();
  try {
    if (name == "trz") {
      // The time rhythm zone of the swing studies; kept as read when the program has none.
      IChartSwingWindows* zones = chartBox_ ? chartBox_->Services().SwingStudies : nullptr;
      pane.Analysis = zones ? zones->TimeRhythmZoneFromXml(*view_, child, &pane)
                            : std::make_unique<TKeptAnalysis>(*view_, child);
      SetPaneCaption(&pane, "TRZ");
    } else if (services.PaneAnalysisFromXml) {
      pane.Analysis = services.PaneAnalysisFromXml(name, *view_, child, &pane);
      // An element of no indicator's name (another spelling, one a later version adds) makes
      // no pane: it is left for the message about what the file holds that is not read.
      if (!pane.Analysis) {
        // ClosePane deletes the pane, so the return must follow at once: the code below would use
        // a destroyed object.
        ClosePane(&pane);
        return;
      }
    }
    TTimeBand band;
    // HasPrimarySwings is tested for being set before it is called, and the band is read only when
    // it answers true.
    if (chartBox_ && chartBox_->HasPrimarySwings && chartBox_->HasPrimarySwings() &&
        ReadTimeBandXml(child, band))
      pane.SetTimeBand(band);
    pane.InvalidateContent();
  } catch (const std::exception& e) {
    KeepUnmade(child, pane, name, e.what());
  } catch (...) {
    KeepUnmade(child, pane, name, "");
  }
}

// Reached from both catch blocks, so a failure stays with its own child and ReadXml goes on to the
// next. For the name "trz" and the reason "no table" the message starts "Unable to run indicator
// trz: no table"; with an empty reason the colon is dropped too.
void TTimeStudyManager::KeepUnmade(const pugi::xml_node& child, TVxTimeStudyBox& pane,
                                   const std::string& name, const std::string& why) {
  // What cannot be made now (its table cannot be read) may be made at the next opening: the
  // pane stays, empty, and its element is written back as it was read.
  pane.Analysis = std::make_unique<TKeptAnalysis>(*view_, child, true);
  SetPaneCaption(&pane, name + " (not loaded)");
  pane.InvalidateContent();
  CurrentMessagePrompt().MessageBox(
      kUnableToRunIndicator + name + (why.empty() ? "" : ": " + why) +
      "\r\nIts pane stays empty and is written back as it was read when the workspace is "
      "saved.");
}

}  // namespace vx
