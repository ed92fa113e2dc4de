#pragma once
// A workspace file as plain data: the workspace's own attributes and its windows in tab order
// (chart windows with their price pane, the quote list, the alert window), and a chart template.
// One reader (WorkspaceReader.h) makes them from files, one writer (WorkspaceWriter.h) makes the
// files from them: the main window saves through it and the workspace builders build with it.
// What other parts of the program read and write themselves (chart objects, swings, wave bands,
// indicator panes and overlays, the price histogram column) is carried as its element, as it
// was read or written.
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/BarListOptions.h"
#include "core/chart/Mktdata.h"
#include "core/settings/Vxrstate.h"
#include "core/text/XmlRead.h"

namespace vx {

// The longest window title a workspace keeps: a longer one is cut there as the file is read,
// and a caption is never laid out longer.
inline constexpr size_t kMaxTitleLength = 1024;

// The element names of the windows.
inline constexpr const char* kChartElement = "chart";
inline constexpr const char* kQuoteListElement = "quoteList";
inline constexpr const char* kAlertGridElement = "alertGrid";

// An element carried whole. It keeps the document it lies in alive, or borrows the element of a
// document its caller keeps (a null owner): the windows' own readers of a single element.
class TXmlElement {
 public:
  TXmlElement() = default;
  TXmlElement(std::shared_ptr<const pugi::xml_document> owner, pugi::xml_node node);
  // The first element Write appends to the parent it is handed; none when it appends none.
  static TXmlElement Written(const std::function<void(pugi::xml_node)>& write);
  // An element Name whose attributes and children Fill adds.
  static TXmlElement Made(const char* name, const std::function<void(pugi::xml_node)>& fill);

  explicit operator bool() const { return static_cast<bool>(node_); }
  pugi::xml_node Node() const { return node_; }

 private:
  std::shared_ptr<const pugi::xml_document> owner_;
  pugi::xml_node node_;
};

// The price pane of a chart window ("chartbox"). A missing attribute reads as the value given
// here.
struct TWorkspaceChartBox {
  // The bars shown and the margins, grid and scale.
  int FirstVisibleBar = 0, LastVisibleBar = 0, TopMargin = 7, BottomMargin = 4;
  bool Grid = false, FreezeScale = false;
  float FreezeScaleMin = 0, FreezeScaleMax = 0;
  // What is loaded: a stored chart by its number, or a live chart by symbol and interval.
  bool Live = false;
  int ChartNumber = 0;
  // "chartNumber" as the file holds it (empty when it holds none): a text that is no number
  // names no chart, and the window that cannot open then says which text it was.
  std::string ChartNumberText;
  std::string ChartType;  // its periodicity's character; empty when not given
  std::string Symbol, Interval;
  bool AllSessions = false;
  double FirstBar = 0;  // the first loaded day; 0 loads the last bars
  int BarCount = -1;
  bool IsTraining = false;
  int TrainingLastBar = 0;
  TSpreadSpec Spread;
  std::string SwingsKind = "atr";  // "atr"; any other text is manual swings
  bool LogScale = false;
  std::optional<TTickBarOptions> GenTick;  // its read defaults: day, bars per day 1, 90 %
  TXmlElement WaveBands, Swings, LineSet;
};

// The chart window's update timer ("update").
struct TWorkspaceUpdate {
  bool AutoUpdate = false;
  int Frequency = 1, Interval = 1;
};

// What a chart window adds to the window's attributes, and its children.
struct TWorkspaceChart {
  std::string Notes;
  std::optional<std::string> Id;
  std::optional<TWorkspaceChartBox> ChartBox;  // a chart without one has nothing to show
  TXmlElement TimeStudies, Indicators, Cpp;
  std::optional<TWorkspaceUpdate> Update;
  std::optional<TVxStateElement> State;
  // The builders' alone: a chart template's elements as its file holds them, written as they
  // stand in place of a state.
  std::string TemplateBody;
  // Children the program does not know (a misspelt "Update", one a later version adds): nothing
  // reads them, and they are written back after the others as they stand.
  std::vector<TXmlElement> Other;
};

// One window. A placement attribute that is not set is neither written nor read.
struct TWorkspaceWindow {
  std::string Tag;  // kChartElement, kQuoteListElement, kAlertGridElement; any other opens nothing
  int WindowType = 0, WindowStatus = 0;
  std::optional<int> Left, Top, Width, Height;
  std::string UserTitle;
  std::optional<TWorkspaceChart> Chart;  // the chart window's part
  // The element as the file holds it, for a window the program does not know: it opens nothing
  // and is written back as it stands.
  TXmlElement Verbatim;
  // The element the window was read from (none for a window the program made): a window that
  // cannot open now is carried to the next save as this element.
  TXmlElement AsRead;
};

struct TWorkspaceDocument {
  bool LastBars = true, Pdl = false, Dpl = false;
  int SelectedIndex = -1;  // the window brought to the front, by its place among Windows
  std::vector<TWorkspaceWindow> Windows;
  // Text between the windows: nothing opens from it, but reading counts it as a step.
  int OtherNodes = 0;
  // What the program does not take of the file, each with its line ("line 7: ..."): carried
  // through to the next save as it stands, and told once.
  std::vector<std::string> NotTaken;
  // The file as read, with the marks of its readers: the windows' own readers take the rest of
  // it as the windows open, and what none of them took is then left out (TXmlRead::LeftOut).
  std::shared_ptr<const TXmlRead> Source;
};

// A window of the workspace's file that did not open (one the program does not know, or one
// that cannot open now), carried to the next save as it was read, and its place among the
// file's windows.
struct TCarriedWindow {
  size_t Index = 0;
  TWorkspaceWindow Window;
};

// Doc's windows are the open ones in tab order and its SelectedIndex the selected tab: the
// carried windows (in the order of their places) go back to their places among them, as far as
// the windows reach, and SelectedIndex becomes the selected window's place among them all.
void PlaceCarriedWindows(TWorkspaceDocument& Doc, const std::vector<TCarriedWindow>& Carried);

// A chart template ("*.tpl"): the panes, overlays and state a chart takes on.
struct TChartTemplate {
  TXmlElement TimeStudies, Indicators;
  std::optional<TVxStateElement> State;
  // The file as read, with the marks of the readers that apply it: what they leave out (an
  // element that is nothing a template holds among it) is not applied.
  std::shared_ptr<const TXmlRead> Source;
};

}  // namespace vx
