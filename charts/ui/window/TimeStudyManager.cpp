/*
 * Keeps a chart window's time-study panes in one vector, whose order gives the pane numbers, the
 * tab indexes and the places in the stack. Adding, closing, hiding, showing or resizing panes
 * changes that state first and then calls Relayout, through which the window is to lay the panes
 * out again. Reading XML adds its panes by the same path as a user's new pane, so the limit of
 * nine and the tabs hold there too. The print walk keeps its position in walk_ and must be started
 * before CurrentPane is asked.
 */
#include "TimeStudyManager.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "ChartBox.h"
#include "ChartBoxAnalysisView.h"
#include "MessagePrompt.h"
#include "TimeStudyBox.h"
#include "Vxini.h"
#include "XmlUtils.h"

namespace vx {

const char* const kUnableToOpenTimeStudyWindow = "Unable to open time study window.";
const char* const kUnableToOpenNewTimeStudyWindow =
    "Unable to open a new window. Close an existing time study window and try again.";

namespace {

// A pane's element kept as it was read, written back without its "timeBand" (the pane writes
// its own). It draws nothing and gives no range.
class TKeptAnalysis : public TVxAnalysis {
 public:
  TKeptAnalysis(IAnalysisView& view, const pugi::xml_node& element) : TVxAnalysis(view) {
    // A deep copy, so the element stays usable after the document it was read from is gone.
    doc_.append_copy(element);
    name_ = element.name();
  }
  void GetElementName(std::string& name) const override { name = name_; }
  void WriteXml(pugi::xml_node node) const override {
    // The copy's document node is only a container; its first child is the pane's element itself.
    const pugi::xml_node kept = doc_.first_child();
    for (pugi::xml_attribute a : kept.attributes()) node.append_copy(a);
    for (pugi::xml_node child : kept.children())
      if (std::string(child.name()) != "timeBand") node.append_copy(child);
  }
  void Draw(TCanvas&) override {}
  void Calculate() override {}
  void DrawLegend(int32_t, TCanvas&, int32_t&) override {}

 private:
  pugi::xml_document doc_;
  std::string name_;
};

}  // namespace

// Without a price pane there is no view_, and ReadXml then cannot keep elements that
// AnalysisFromElement does not build.
TTimeStudyManager::TTimeStudyManager(QWidget* window, QMenu* paneMenu, QTabBar* tabs,
                                     TVxChartBox* chartBox, int sizeIndex)
    : SizeIndex(sizeIndex),
      window_(window),
      paneMenu_(paneMenu),
      tabs_(tabs),
      chartBox_(chartBox),
      view_(chartBox ? std::make_unique<TChartBoxAnalysisView>(*chartBox) : nullptr) {}

TTimeStudyManager::~TTimeStudyManager() {
  // Deleted directly rather than by ClosePane, so neither the tabs nor Relayout are touched while
  // the window goes down. The body runs before view_ is destroyed, so no kept analysis outlives
  // the view it was given. The manager must go before the window deletes its children, or these
  // pointers would dangle.
  for (TVxTimeStudyBox* pane : panes_) delete pane;
}

int TTimeStudyManager::PaneHeight() const {
  static const char* const keys[] = {"Tiny", "Small", "Medium", "Large", "XLarge"};
  static const int defaults[] = {20, 40, 50, 65, 75};
  // A size index outside the table counts as 50 units. With 50 units on a screen 1080 high the
  // pane is 50 * 1.8 = 90 pixels; without a screen the factor is 1.
  const int units = SizeIndex >= 0 && SizeIndex <= 4
                        ? ReadVXIniInteger("Time Window Size", keys[SizeIndex], defaults[SizeIndex])
                        : 50;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int screenHeight = screen ? screen->size().height() : 600;
  return std::max(1, static_cast<int>(std::nearbyint(units * (screenHeight / 600.0))));
}

int TTimeStudyManager::LayoutPanes(int height, int width, int clientHeight) {
  if (panes_.empty() || Hidden) return 0;
  // Dividing by one more than the pane count leaves a share for the price pane. With nine panes in
  // a height of 800 each gets at most 80, so panes of 90 shrink to 80 and take 720 together.
  const int h = std::min(PaneHeight(), std::max(1, height / (PaneCount() + 1)));
  for (int i = 0; i < PaneCount(); ++i)
    panes_[size_t(i)]->setGeometry(0, clientHeight - (i + 1) * h, width, h);
  return PaneCount() * h;
}

void TTimeStudyManager::DoRelayout() {
  if (Relayout) Relayout();
}

TVxTimeStudyBox* TTimeStudyManager::AddPane() {
  if (PaneCount() >= kMaxPanes) return nullptr;
  // Hidden is one flag for all panes, so the others must come back before a visible one joins
  // them.
  if (Hidden) ShowAll();
  auto* pane = new TVxTimeStudyBox(window_);
  if (chartBox_) pane->LinkTo(*chartBox_);
  pane->setMouseTracking(true);
  // These callbacks hold the manager's address, so a pane must not outlive it.
  pane->PaneNumberSource = [this](const TVxTimeStudyBox* p) { return PaneNumber(p); };
  pane->OnCaption = [this](TVxTimeStudyBox* p, const std::string& text) {
    SetPaneCaption(p, text);
  };
  if (paneMenu_) {
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(pane, &QWidget::customContextMenuRequested, pane, [this, pane](QPoint at) {
      // The menu is checked at each request, so items added after the pane was made still count.
      if (!paneMenu_->actions().isEmpty()) paneMenu_->popup(pane->mapToGlobal(at));
    });
  }
  pane->lower();
  pane->show();
  // The pane joins the list before its tab is added, so a handler of the tab change already finds
  // a pane for the new index.
  panes_.push_back(pane);
  if (tabs_) tabs_->setCurrentIndex(tabs_->addTab(QStringLiteral("New")));
  DoRelayout();
  return pane;
}

TVxTimeStudyBox* TTimeStudyManager::GetPane(int n) {
  if (n == 0) {
    TVxTimeStudyBox* pane = AddPane();
    if (!pane) CurrentMessagePrompt().MessageBox(kUnableToOpenNewTimeStudyWindow);
    return pane;
  }
  if (n < 1 || n > PaneCount()) {
    CurrentMessagePrompt().MessageBox(kUnableToOpenTimeStudyWindow);
    return nullptr;
  }
  return panes_[size_t(n - 1)];
}

void TTimeStudyManager::ClosePane(TVxTimeStudyBox* pane) {
  const int n = PaneNumber(pane);
  if (n < 1) return;
  // The pane leaves the list and loses its tab before it is deleted, so Relayout never meets a
  // dead pointer. Later panes move down one number. Closing a pane that is no longer listed does
  // nothing, because PaneNumber only compares addresses.
  panes_.erase(panes_.begin() + (n - 1));
  if (tabs_ && n - 1 < tabs_->count()) tabs_->removeTab(n - 1);
  delete pane;
  DoRelayout();
}

void TTimeStudyManager::CloseAllPanes() {
  // ShowAll also clears Hidden, so an emptied manager is not left in the hidden state. Closing
  // from the back keeps the numbers of the remaining panes unchanged.
  if (Hidden) ShowAll();
  while (!panes_.empty()) ClosePane(panes_.back());
}

int TTimeStudyManager::PaneNumber(const TVxTimeStudyBox* pane) const {
  const auto it = std::find(panes_.begin(), panes_.end(), pane);
  return it == panes_.end() ? -1 : static_cast<int>(it - panes_.begin()) + 1;
}

bool TTimeStudyManager::HasIndicatorPanes() const {
  return std::any_of(panes_.begin(), panes_.end(), [](const TVxTimeStudyBox* p) {
    // A kept element also fills Analysis, so only the type tells it from an indicator's own.
    return p->Analysis && !dynamic_cast<const TKeptAnalysis*>(p->Analysis.get());
  });
}

void TTimeStudyManager::SetPaneSize(int sizeIndex) {
  SizeIndex = sizeIndex;
  DoRelayout();
}

void TTimeStudyManager::HideAll() {
  for (TVxTimeStudyBox* p : panes_) p->hide();
  Hidden = true;
  DoRelayout();
}

void TTimeStudyManager::ShowAll() {
  for (TVxTimeStudyBox* p : panes_) p->show();
  Hidden = false;
  DoRelayout();
}

void TTimeStudyManager::SetPaneCaption(TVxTimeStudyBox* pane, const std::string& text) {
  const int n = PaneNumber(pane);
  if (n >= 1 && tabs_ && n - 1 < tabs_->count())
    tabs_->setTabText(n - 1, QString::fromStdString(text));
}

void TTimeStudyManager::RepaintPanes() {
  for (TVxTimeStudyBox* p : panes_) p->InvalidateContent();
}

void TTimeStudyManager::RecalculatePanes() {
  for (TVxTimeStudyBox* p : panes_) {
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
      p->update();
    }
}

void TTimeStudyManager::HideCrosshairs() {
  for (TVxTimeStudyBox* p : panes_)
    if (!p->isHidden()) p->HideCrosshair();
}

int TTimeStudyManager::VisiblePaneSlots() const {
  if (Hidden || panes_.empty()) return 0;
  return Tabbed ? 1 : PaneCount();
}

void TTimeStudyManager::StartPaneIteration() {
  // The stacked walk goes from the topmost pane down: three panes give indexes 2, 1, 0 and then
  // -1, which ends it. The tabbed walk visits just the selected pane, and ends at once when no
  // valid tab is selected.
  if (Hidden || panes_.empty())
    walk_ = -1;
  else if (Tabbed)
    walk_ = tabs_ && tabs_->currentIndex() >= 0 && tabs_->currentIndex() < PaneCount()
                ? tabs_->currentIndex()
                : -1;
  else
    walk_ = PaneCount() - 1;
}

TVXGraphBox* TTimeStudyManager::CurrentPane() const {
  // The upper bound also covers panes closed since the walk started.
  return walk_ >= 0 && walk_ < PaneCount() ? panes_[size_t(walk_)] : nullptr;
}

void TTimeStudyManager::NextPane() {
  walk_ = Tabbed || walk_ < 0 ? -1 : walk_ - 1;
}

void TTimeStudyManager::WriteXml(pugi::xml_node& parent) const {
  pugi::xml_node e = parent.append_child("timeStudies");
  e.append_attribute("timeStudySize") = SizeIndex;
  e.append_attribute("selectedIndex") = tabs_ ? tabs_->currentIndex() : -1;
  for (const TVxTimeStudyBox* p : panes_) {
    // A pane without an analysis has no element to write, so it will not come back on reading.
    if (!p->Analysis) continue;
    pugi::xml_node child = p->Analysis->WriteXmlElement(e);
    // The band goes inside the element the analysis has just written, which is why a kept element
    // leaves out its old one.
    p->WriteTimeBand(child);
  }
}

void TTimeStudyManager::ReadXml(const pugi::xml_node& element) {
  // The size is set before any pane is made, so each relayout below already uses it; a missing
  // attribute gives 0, Tiny.
  SetPaneSize(GetAttrInt(element, "timeStudySize", 0));
  const int selected = GetAttrInt(element, "selectedIndex", -1);
  for (pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    TVxTimeStudyBox* pane = GetPane(0);
    // At the limit GetPane has already shown its message; stopping here shows it once instead of
    // for each remaining child.
    if (!pane) break;
    std::unique_ptr<TVxAnalysis> analysis;
    if (AnalysisFromElement) analysis = AnalysisFromElement(child, *pane);
    if (!analysis && view_) analysis = std::make_unique<TKeptAnalysis>(*view_, child);
    pane->Analysis = std::move(analysis);
    TTimeBand band;
    if (chartBox_ && chartBox_->HasPrimarySwings && chartBox_->HasPrimarySwings() &&
        ReadTimeBandXml(child, band))
      pane->SetTimeBand(band);
  }
  // Selected last, because each added pane selects its own tab.
  if (tabs_ && selected >= 0 && selected < tabs_->count()) tabs_->setCurrentIndex(selected);
}

}  // namespace vx
