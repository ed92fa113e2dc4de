/*
 * Turns clicks on the tool dock and the Fibonacci price panel into the one current drawing tool. A
 * click finds its row in a constant table, checks that the button is enabled, records it as down,
 * and then shows a floating window, switches a mode or replaces the tool through MakeTool. A right
 * press runs the option dialog first. The tool itself lives in CurrentLineTool(), outside the
 * class, while down_, fibDown_ and chosen_ record which button is down and what it made.
 * toolFormMode_ and fibPriceMode_ mark a floating window's session, which holds the dock buttons
 * off until EndToolFormSession.
 */
#include "charts/tooldock/ToolButtons.h"

#include "tools/EraseTool.h"
#include "tools/LineTool.h"
#include "tools/ParallelTool.h"
#include "core/services/MessagePrompt.h"
#include "objects/PaneObjects.h"
#include "core/services/ToolServices.h"
#include "core/settings/Vxdesk.h"
#include "core/settings/Vxrstate.h"

namespace vx {

const char* const kEraseAllQuestion = "Do you want to erase ALL lines, labels and text now?";

namespace {

using B = TToolButton;
using K = TToolKind;
using D = TToolDialog;
// One value serves both optional columns of the table, the tool and the dialog.
constexpr std::nullopt_t none = std::nullopt;

// Rows must stand in the order of TToolButton, because ToolButtonInfo and the section arrays index
// by the enum's number: TrendLine is 12 and so must be the thirteenth row. A row moved or left out
// would give the buttons after it another button's tool and dialog.
const std::array<TToolButtonInfo, kToolButtonCount> kButtons = {{
    {B::FibPrice, "xcmdFibPrice", "End Of Wave Price", none, none, "", "", true, false},
    {B::PctPrice, "xcmdPctPrice", "No Set", K::PricePct, D::PricePercent, "PPR", "PricePctRatios",
     true, false},
    {B::PriceCounts, "xcmdPriceCounts", "No Set", K::PriceCounts, D::PriceCounts, "PC",
     "PriceCounts", true, true},
    {B::TimeCounts, "xcmdTimeCounts", "Time counts*", K::TimeCounts, D::TimeCounts, "TDC",
     "TDTimeCounts", true, false},
    {B::FibTime2, "xcmdFibTime2", "No Set", K::FibTime2, D::Time2Ratios, "F2R", "Time2Ratios",
     true, true},
    {B::FibTime3, "xcmdFibTime3", "No Set", K::FibTime3, D::Time3Ratios, "F3R", "Time3Ratios",
     true, true},
    {B::PivotLabels, "xcmdPivotLabels", "Label pivots", none, none, "", "", true, false},
    {B::Dates, "xcmdDates", "Date labels*", K::BarLabels, D::BarLabels, "", "", true, false},
    {B::AddText, "xcmdAddText", "Add text", none, none, "", "", false, false},
    {B::Arrow, "xcmdArrow", "Default mouse mode", none, none, "", "", true, false},
    {B::CycleAccordion, "CycleAccordionToolButton", "Cycle Accordion", K::CycleAccordion,
     D::CycleAccordion, "", "", true, false},
    {B::PriceLineFlyout, "PriceLineFlyoutButton", "O H L C P levels and Vertical lines", none,
     none, "", "", true, false},
    {B::TrendLine, "xcmdTrendLine", "Trend line*", K::Trend, D::TrendType, "", "", true, false},
    {B::ParallelLine, "xcmdParallelLine", "Parallel line*", K::Parallel, D::ParallelColor, "", "",
     true, false},
    {B::AndrewsLine, "xcmdAndrewsLine", "No Set", K::Andrews, D::Andrews, "al", "AndrewsOptions",
     true, false},
    {B::BabsonLine, "xcmdBabsonLine", "No Set", K::Babson, D::Babson, "bl", "BabsonOptions", true,
     false},
    {B::GannAngles, "xcmdGannAngles", "No Set", K::GannAngles, D::Gann, "ga", "GannOptions", true,
     true},
    {B::PTSquares, "xcmdPTSquares", "Price Time Squares*", K::PTSquare, D::PTSquare, "", "", true,
     false},
    {B::RegressionLines, "xcmdRegressionLines", "Regression line*", K::Regression, D::Regression,
     "", "", true, false},
    {B::CrossHair, "xcmdCrossHair", "Cross hairs", none, none, "", "", true, false},
    {B::Box, "BoxButton", "Draw Box", K::PTBox, none, "", "", true, false},
    {B::EraserFlyout, "EraserFlyoutButton", "Eraser tools", K::EraseOne, none, "", "", true,
     false},
    {B::RetAngles, "xcmdRetAngles", "No Set", K::RetAngles, D::RetAngles, "ra", "RetAngleRatios",
     false, true},
    {B::DateFileCounts, "cmdDateFileCounts", "Date counts", K::DateFile, D::DateCounts, "", "",
     true, false},
}};

// Where the panel's buttons are laid out: their set files' extension and section.
const char* const kFibLayoutSections[kFibPanelButtonCount] = {
    "AutoFibPriceRetRatios", "AutoFibPriceRetRatios", "AutoFibPriceAppRatios",
    "AutoFibPriceAppRatios", "FibPriceExpRatios",     "FibPriceExpRatios",
    "AnyNonBlank"};

// The enums number from 0 without gaps, so the cast is an array index. There is no range check.
size_t Index(TToolButton b) { return static_cast<size_t>(b); }
size_t Index(TFibPanelButton b) { return static_cast<size_t>(b); }

// Pairs the up and down buttons that share a ratio section; FastFibTime has no pair and comes back
// unchanged.
TFibPanelButton Partner(TFibPanelButton b) {
  switch (b) {
    case TFibPanelButton::RetUp:
      return TFibPanelButton::RetDown;
    case TFibPanelButton::RetDown:
      return TFibPanelButton::RetUp;
    case TFibPanelButton::AppUp:
      return TFibPanelButton::AppDown;
    case TFibPanelButton::AppDown:
      return TFibPanelButton::AppUp;
    case TFibPanelButton::ExpUp:
      return TFibPanelButton::ExpDown;
    case TFibPanelButton::ExpDown:
      return TFibPanelButton::ExpUp;
    default:
      return b;
  }
}

}  // namespace

const std::array<TToolButtonInfo, kToolButtonCount>& ToolButtonTable() { return kButtons; }

const TToolButtonInfo& ToolButtonInfo(TToolButton button) { return kButtons[Index(button)]; }

// The position in the list is the choice number, so a new kind belongs at the end. Choice 4, the
// starting value of flyoutChoice_, gives PriceLine.
std::optional<TToolKind> FlyoutTool(int choice) {
  static const TToolKind kinds[] = {K::OpenLine,   K::HighLine, K::LowLine,    K::CloseLine,
                                    K::PriceLine,  K::TimeLine, K::Trend,      K::Parallel,
                                    K::Andrews,    K::Babson,   K::GannAngles, K::RetAngles,
                                    K::Regression};
  // Outside 0 to 12 there is no kind; MakeTool then still ends the old tool and sets the drawing
  // mode, but makes nothing.
  if (choice < 0 || choice >= static_cast<int>(std::size(kinds))) return std::nullopt;
  return kinds[choice];
}

// The sections and extensions are copied out of the constant tables because some of them change
// later, with the chart's day counting, the auto-Fib tick or a right press on the panel.
TToolButtons::TToolButtons(IToolButtonsHost& host) : host_(host) {
  for (const TToolButtonInfo& info : kButtons) {
    sections_[Index(info.Button)] = info.Section;
    extensions_[Index(info.Button)] = info.Extension;
  }
  for (size_t i = 0; i < fibSections_.size(); ++i) fibSections_[i] = kFibLayoutSections[i];
}

// ---- States ----

bool TToolButtons::Available(TToolButton button) const {
  const TToolButtonInfo& info = ToolButtonInfo(button);
  // A button without a tool kind needs no factory; the others stay off until their kind has one.
  return !info.Tool || factories_.Has(*info.Tool);
}

bool TToolButtons::IsEnabled(TToolButton button) const {
  // Click, Press, RightPress and both menu choices test this first, so the code behind them can
  // count on an active pane at that point.
  if (toolFormMode_ || !Pane() || !Available(button)) return false;
  return button != B::DateFileCounts || !host_.ActiveChartIsIntraday();
}

bool TToolButtons::IsFibEnabled(TFibPanelButton button) const {
  // The Fib price palette's own session leaves the panel on: its RET, APP and EXP buttons are
  // the palette's (the palette shows only the end-of-wave ones), in its projection mode too.
  if ((toolFormMode_ && !fibPriceMode_) || !Pane()) return false;
  // FastFibTime is the one panel button that makes its tool through a factory here; the other six
  // hand their clicks to the palette.
  return button != TFibPanelButton::FastFibTime || factories_.Has(K::AutoFibTime);
}

std::string TToolButtons::Hint(TToolButton button) const {
  const std::string& section = sections_[Index(button)];
  // Until SetTimeCountsSection has run, the time-counts section is only the table's starting
  // value, so the fixed hint "Time counts*" is shown instead of a set name.
  if (section.empty() || (button == B::TimeCounts && !timeCountsSet_))
    return ToolButtonInfo(button).Hint;
  return ReadCurrentSetName(section);
}

const std::string& TToolButtons::Section(TToolButton button) const {
  return sections_[Index(button)];
}

const std::string& TToolButtons::Extension(TToolButton button) const {
  return extensions_[Index(button)];
}

const std::string& TToolButtons::FibSection(TFibPanelButton button) const {
  return fibSections_[Index(button)];
}

std::string TToolButtons::FibHint(TFibPanelButton button) const {
  return ReadCurrentSetName(FibSection(button));
}

TToolButtons::THints TToolButtons::Hints() const {
  // The dock's sections take places 0 to 23 of one list and the panel's 24 to 30, so FastFibTime,
  // number 6, is read back from place 30. This relies on one name coming back for each section, in
  // the same order.
  constexpr size_t dock = kToolButtonCount;
  // A section left empty keeps its place, so the later ones do not shift, and it marks the button
  // that shows its fixed hint.
  std::vector<std::string> sections(dock);
  for (size_t i = 0; i < dock; ++i)
    if (static_cast<TToolButton>(i) != B::TimeCounts || timeCountsSet_) sections[i] = sections_[i];
  sections.insert(sections.end(), fibSections_.begin(), fibSections_.end());
  const std::vector<std::string> sets = ReadCurrentSetNames(sections);
  THints hints;
  for (size_t i = 0; i < dock; ++i)
    hints.Dock[i] =
        sections[i].empty() ? ToolButtonInfo(static_cast<TToolButton>(i)).Hint : sets[i];
  std::copy(sets.begin() + dock, sets.end(), hints.Fib.begin());
  return hints;
}

// ---- Making and ending tools ----

void TToolButtons::SetupForNewTool() {
  // A zoom under way ends: the pane's zoom cursor and mode give way to the new tool's.
  host_.FreeZoomTool();
  // The chart menu stays suppressed while the tool is in use; Arrow and EndToolFormSession bring
  // it back.
  host_.SuppressChartPopup();
  // ToggleCrosshair is a switch, so without the test this would turn the cross-hair on when it was
  // off.
  if (host_.CrosshairMode()) host_.ToggleCrosshair();
  // A caller that shows a floating window must do so after this setup, or the window would be
  // hidden again.
  HideToolForms();
  host_.SetArrowCursor();
}

void TToolButtons::ReleaseFibPriceButtons() { fibDown_.reset(); }

void TToolButtons::EndCurrentTool() {
  IToolPane* pane = Pane();
  if (!pane) return;
  ReleaseFibPriceButtons();
  if (host_.CrosshairMode()) host_.ToggleCrosshair();
  TVxState& state = pane->State();
  // Read before the mode is reset below: a mode other than the arrow needs a chart refresh at the
  // end even when no tool object existed.
  const TMouseMode mode = state.MouseMode;
  const bool hadMode = mode != mmArrow;
  // The pick modes of the small date windows outlive the tool.
  if (mode != mmCompareSwings && mode != mmTimeBetweenDates && mode != mmFuturePastDates)
    state.MouseMode = mmArrow;
  // Must be asked before EndCurrentLineTool, which removes the tool.
  const bool freed = CurrentLineTool() != nullptr;
  EndCurrentLineTool();
  host_.FreeZoomTool();
  // A caller that wants its button to stay down must set down_ again after this call, as the
  // PTSquares dialog does.
  down_ = B::Arrow;
  chosen_.reset();
  host_.SetTrainingButtonDown(false);
  host_.SetArrowCursor();
  if (freed || hadMode) host_.RefreshActiveChart();
}

// Callers set down_ first, because it is stored with the kind in chosen_.
bool TToolButtons::MakeTool(std::optional<TToolKind> kind, bool releaseFibButtons) {
  IToolPane* pane = Pane();
  if (!pane) return false;
  if (releaseFibButtons) ReleaseFibPriceButtons();
  SetupForNewTool();
  // The old tool ends before the new one is created, so two tools never stand on a pane together.
  EndCurrentLineTool();
  if (kind) CurrentLineTool() = factories_.Create(*kind, *pane);
  pane->State().MouseMode = mmDrawingTool;
  // Remembers what EnterChart needs to make the tool again on another chart: a click on TrendLine
  // stores TrendLine with Trend. Without a kind, or with the arrow down, there is nothing to
  // repeat.
  if (kind && down_ && *down_ != B::Arrow)
    chosen_ = TChosenTool{*down_, *kind};
  else
    chosen_.reset();
  return true;
}

void TToolButtons::EnterChart(bool ready) {
  IToolPane* pane = Pane();
  const TLineTool* tool = CurrentLineTool().get();
  // A tool belongs to the chart view it was made for, so the same address means the chart entered
  // already has it and nothing changes.
  if (!pane || !tool || tool->View == &pane->Objects().ChartView) return;
  // The tool made again here ends the one on the chart left, which gives its pane the arrow.
  if (ready && chosen_ && down_ == chosen_->Button && IsEnabled(chosen_->Button)) {
    // The kind is passed by value, so MakeTool can overwrite chosen_ while it works. A panel
    // button that is down stays down, since changing charts is not a click.
    MakeTool(chosen_->Kind, false);
    return;
  }
  EndCurrentTool();
}

// ---- The left dock ----

void TToolButtons::Click(TToolButton button) {
  if (!IsEnabled(button)) return;
  const TToolButtonInfo& info = ToolButtonInfo(button);
  // Set before the switch, because MakeTool reads it; the Arrow and CrossHair cases may change it
  // again.
  down_ = button;
  TToolWindows& windows = host_.ToolWindows();
  switch (button) {
    case B::FibPrice:
      ReleaseFibPriceButtons();
      SetupForNewTool();
      // Without a palette the button still goes down and the other windows are hidden, but nothing
      // is shown.
      if (IFibPricePalette* palette = windows.FibPrice) {
        palette->RollDownIfLow();
        palette->ShowEndOfWaveMode();
        ShowAtClientOrigin(*palette);
      }
      break;
    case B::PivotLabels:
      ReleaseFibPriceButtons();
      SetupForNewTool();
      if (windows.PivotLabels) ShowAtClientOrigin(*windows.PivotLabels);
      break;
    case B::AddText:
      // The panel's down button is kept here, in line with the false in this button's table row.
      SetupForNewTool();
      if (windows.AddText) ShowAtClientOrigin(*windows.AddText);
      break;
    case B::Arrow:
      Arrow();
      break;
    case B::CrossHair: {
      ReleaseFibPriceButtons();
      // Read before the switch: a click that turns the cross-hair off leaves the arrow down, one
      // that turns it on leaves this button down.
      const bool wasOn = host_.CrosshairMode();
      host_.ToggleCrosshair();
      if (wasOn) down_ = B::Arrow;
      break;
    }
    case B::PriceLineFlyout:
      // The press made the tool.
      ReleaseFibPriceButtons();
      break;
    // Press makes the eraser and ChooseEraserItem handles the menu, so the click only marks the
    // button as down.
    case B::EraserFlyout:
      break;
    case B::DateFileCounts:
      RunButtonDialog(button);
      break;
    default:
      MakeTool(info.Tool, info.ReleasesFibButtons);
      break;
  }
}

void TToolButtons::Press(TToolButton button) {
  if (!IsEnabled(button)) return;
  if (button == B::PriceLineFlyout) {
    down_ = button;
    // Repeats the last menu choice, so the button keeps making the same kind of line until another
    // is chosen.
    MakeTool(FlyoutTool(flyoutChoice_));
  } else if (button == B::EraserFlyout) {
    down_ = button;
    MakeTool(K::EraseOne);
  }
}

void TToolButtons::RightPress(TToolButton button) {
  if (!IsEnabled(button)) return;
  if (button == B::PriceLineFlyout || button == B::EraserFlyout) return;  // their menus
  const TToolButtonInfo& info = ToolButtonInfo(button);
  // A dialog that is not registered counts as none, so the right press acts as a left click.
  if (!info.Dialog || !dialogs_.Has(*info.Dialog)) {
    Click(button);
    return;
  }
  RunButtonDialog(button);
}

TToolDialogRequest TToolButtons::Request() const {
  TToolDialogRequest r;
  r.Owner = host_.DialogOwner();
  IToolPane* pane = Pane();
  // Without a pane the counts fall back to trading days and the periodicity keeps its default.
  r.Counts = pane && pane->Objects().IsCalendarDays() ? TCountsMode::CalendarDays
                                                      : TCountsMode::TradingDays;
  if (pane) r.Periodicity = pane->Objects().Periodicity();
  r.HasPrimarySwings = host_.ActiveChartHasPrimarySwings();
  return r;
}

void TToolButtons::RunButtonDialog(TToolButton button) {
  const TToolButtonInfo& info = ToolButtonInfo(button);
  if (!info.Dialog) return;
  down_ = button;
  TToolDialogRequest request = Request();
  // The price-counts dialog works in price, whichever day counting the chart uses.
  if (button == B::PriceCounts) request.Counts = TCountsMode::Price;
  switch (button) {
    case B::ParallelLine: {
      const TToolDialogResult r = dialogs_.Run(*info.Dialog, request);
      // The old tool stays until the dialog closes and then ends whatever the answer; an accepted
      // answer makes a new one through Click.
      EndCurrentTool();
      if (r == TToolDialogResult::Accepted) Click(button);
      return;
    }
    case B::PTSquares: {
      EndCurrentTool();
      // EndCurrentTool has just put the arrow down, so the button is set again to show as down
      // while the dialog is open.
      down_ = button;
      const TToolDialogResult r = dialogs_.Run(*info.Dialog, request);
      host_.ProcessPendingEvents();
      if (r == TToolDialogResult::Accepted)
        Click(button);
      else
        EndCurrentTool();
      return;
    }
    case B::Dates: {
      TPivotLabelChoice pivots;
      // The choice is a local that the request only points to, so it must outlive Run; it is read
      // below for the LabelPivots answer.
      request.PivotLabels = &pivots;
      const TToolDialogResult r = dialogs_.Run(*info.Dialog, request);
      if (r == TToolDialogResult::Accepted) {
        Click(button);
      } else {
        // LabelPivots ends the tool just as a cancel does; the labels are then placed at once, if
        // lows or highs were ticked and the chart has primary swings.
        EndCurrentTool();
        if (r == TToolDialogResult::LabelPivots && (pivots.Lows || pivots.Highs) &&
            host_.ActiveChartHasPrimarySwings())
          host_.LabelPivotsNow(pivots.Lows, pivots.Highs);
      }
      return;
    }
    case B::DateFileCounts:
      // Calls MakeTool and not Click, since a click on this button opens the dialog and would ask
      // again without end.
      if (dialogs_.Run(*info.Dialog, request) == TToolDialogResult::Accepted)
        MakeTool(info.Tool);
      else
        EndCurrentTool();
      return;
    default:
      if (dialogs_.Run(*info.Dialog, request) == TToolDialogResult::Accepted)
        Click(button);
      else
        EndCurrentTool();
      return;
  }
}

void TToolButtons::SelectionChange(TToolButton button) {
  // Only five rows carry the flag: PriceCounts, FibTime2, FibTime3, GannAngles and RetAngles. For
  // the rest a new set does not touch the current tool.
  if (ToolButtonInfo(button).NewSetMakesTool) Click(button);
}

void TToolButtons::ChoosePriceLineItem(int choice) {
  if (!IsEnabled(B::PriceLineFlyout)) return;
  // Kept so that the next Press makes this kind again.
  flyoutChoice_ = choice;
  down_ = B::PriceLineFlyout;
  MakeTool(FlyoutTool(choice));
}

void TToolButtons::ChooseEraserItem(int tag) {
  if (!IsEnabled(B::EraserFlyout)) return;
  down_ = B::EraserFlyout;
  if (tag == 1) {
    MakeTool(K::EraseOne);
  } else if (tag == 2) {
    MakeTool(K::EraseGroup);
  } else if (tag == 3) {
    SetupForNewTool();
    if (ShowMessageDialog(kEraseAllQuestion, mtConfirmation, mbYes | mbNo | mbSafeDefault) == mrYes) {
      // The pane is asked for after the question has been answered, so the erasing works on the
      // chart active at that moment.
      if (IToolPane* pane = Pane()) {
        // The current tool goes first: it may hold an object of the chart (a copy being placed).
        CurrentLineTool().reset();
        TEraseTool(*pane, emAll).EraseAll();
        host_.RearrangeActiveChart();
      }
    }
    // Runs after yes and no alike: it puts the arrow back and restores the chart menu that
    // SetupForNewTool suppressed.
    Arrow();
  }
}

void TToolButtons::Arrow() {
  EndCurrentTool();
  // EndCurrentTool does not restore the menu itself, so callers that end a tool for good go
  // through Arrow.
  host_.RestoreChartPopup();
}

void TToolButtons::AddText(const std::string& text, const TFont& font) {
  // The form gets its text before the click shows it.
  if (IAddTextForm* form = host_.ToolWindows().AddText) form->SetText(text, font);
  Click(B::AddText);
}

void TToolButtons::ParallelTo(const TLine& line) {
  IToolPane* pane = Pane();
  if (!pane) return;
  SetupForNewTool();
  // These are MakeTool's steps, with the tool coming from CreateCopy instead of a factory.
  EndCurrentLineTool();
  chosen_.reset();  // the copy is placed on this chart only
  CurrentLineTool() = TParallelTool::CreateCopy(*pane, line);
  pane->State().MouseMode = mmDrawingTool;
}

// ---- The Fibonacci price panel ----

void TToolButtons::FibClick(TFibPanelButton button) {
  if (!IsFibEnabled(button)) return;
  fibDown_ = button;
  // With the arrow down the stored choice no longer matches, so EnterChart ends a panel tool on a
  // chart change instead of making it again.
  down_ = B::Arrow;
  SetupForNewTool();
  if (button == TFibPanelButton::FastFibTime) {
    EndCurrentLineTool();
    if (IToolPane* pane = Pane()) {
      CurrentLineTool() = factories_.Create(K::AutoFibTime, *pane);
      pane->State().MouseMode = mmDrawingTool;
    }
    return;
  }
  if (IFibPricePalette* palette = host_.ToolWindows().FibPrice) {
    // The settings are loaded before the click is passed on, so the palette handles it with the
    // stored values.
    palette->LoadSettings();
    palette->PanelButtonClick(static_cast<int>(button));
  }
}

void TToolButtons::FibRightPress(TFibPanelButton button) {
  if (!IsFibEnabled(button)) return;
  if (button == TFibPanelButton::FastFibTime) {
    // The dialog's answer is not used here: it makes no tool and ends none.
    if (dialogs_.Has(D::FastFibTime))
      dialogs_.Run(D::FastFibTime, Request());
    else
      FibClick(button);
    return;
  }
  if (IFibPricePalette* palette = host_.ToolWindows().FibPrice) {
    palette->PanelButtonMouseDown(static_cast<int>(button));
    // Copied after the palette has handled the press. A right press on RetUp, for example, gives
    // RetDown the same section, and both then show the same set name.
    fibSections_[Index(Partner(button))] = fibSections_[Index(button)];
  }
}

void TToolButtons::SetAutoFib(bool ticked) {
  autoFib_ = ticked;
  SetFibPriceRatioSections();
}

void TToolButtons::SetFibPriceRatioSections() {
  using F = TFibPanelButton;
  // The down buttons are set first and the up buttons copy them, so a pair always gets one
  // section. With the tick on, both RET buttons read "AutoFibPriceRETRatios". The EXP buttons are
  // not touched.
  fibSections_[Index(F::AppDown)] = autoFib_ ? "AutoFibPriceAPPRatios" : "FibPriceAPPRatios";
  fibSections_[Index(F::RetDown)] = autoFib_ ? "AutoFibPriceRETRatios" : "FibPriceRETRatios";
  fibSections_[Index(F::AppUp)] = fibSections_[Index(F::AppDown)];
  fibSections_[Index(F::RetUp)] = fibSections_[Index(F::RetDown)];
}

// ---- The right dock ----

void TToolButtons::TrainingCutoff() {
  IToolPane* pane = Pane();
  if (!pane) return;
  EndCurrentTool();
  // Must follow EndCurrentTool, which releases this same button.
  host_.SetTrainingButtonDown(true);
  host_.SuppressChartPopup();
  CurrentLineTool() = factories_.Create(K::TrainingCutoff, *pane);
  pane->State().MouseMode = mmDrawingTool;
}

void TToolButtons::ZoomIn() {
  IToolPane* pane = Pane();
  if (!pane) return;
  host_.SuppressChartPopup();
  // The current drawing tool is not ended here: the host holds the zoom tool apart from it, and
  // only the mode and the down button change.
  down_ = B::Arrow;
  host_.MakeZoomTool();
  pane->SetCursor(crZoom);
  pane->State().MouseMode = mmZoom;
}

void TToolButtons::SetTimeCountsSection(bool calendarDays) {
  // Section and extension change together, so that the set files offered fit the section they are
  // copied into: calendar days use "CDTimeCounts" with "CDC".
  sections_[Index(B::TimeCounts)] = calendarDays ? "CDTimeCounts" : "TDTimeCounts";
  extensions_[Index(B::TimeCounts)] = calendarDays ? "CDC" : "TDC";
  timeCountsSet_ = true;
}

// ---- Floating tool windows ----

void TToolButtons::ShowAtClientOrigin(IToolWindow& window) {
  int x = 0, y = 0;
  host_.ClientOrigin(x, y);
  window.ShowAt(x, y);
}

void TToolButtons::BeginToolFormSession() {
  host_.SuppressChartPopup();
  toolFormMode_ = true;
  host_.SetSessionLocks(true);
}

void TToolButtons::EndToolFormSession() {
  fibPriceMode_ = false;
  host_.SetSessionLocks(false);
  // Cleared before UpdateCommandStates below, which does nothing while a session lasts.
  toolFormMode_ = false;
  host_.RestoreChartPopup();
  UpdateCommandStates();
}

void TToolButtons::UpdateCommandStates() {
  // Calls during a session are dropped, not queued; EndToolFormSession makes one call to catch up.
  if (!toolFormMode_) host_.UpdateCommandStates();
}

void TToolButtons::HideToolForms() {
  TToolWindows& w = host_.ToolWindows();
  if (w.PivotLabels) w.PivotLabels->Hide();
  // In its own session the palette stays, because making a tool from it runs through here and
  // would otherwise hide it.
  if (w.FibPrice && !fibPriceMode_) w.FibPrice->Hide();
  if (w.AddText) w.AddText->Hide();
  // Closed through CloseForm, and only when shown, where the windows above are simply hidden.
  if (w.TimeBetweenDates && w.TimeBetweenDates->IsShown()) w.TimeBetweenDates->CloseForm();
  host_.CloseCompareSwingsForm();
  if (w.FuturePastDates && w.FuturePastDates->IsShown()) w.FuturePastDates->CloseForm();
}

void TToolButtons::ShowFibPriceForm(bool start) {
  IFibPricePalette* palette = host_.ToolWindows().FibPrice;
  if (!palette) {
    // No palette yet: the chart is only prepared (a session would have no end).
    HideToolForms();
    host_.SetArrowCursor();
    return;
  }
  // The palette's own session: its panel buttons stay on through it.
  fibPriceMode_ = true;
  // The session starts with fibPriceMode_ already set, so the HideToolForms call that follows
  // leaves the palette alone and the panel buttons stay enabled.
  BeginToolFormSession();
  HideToolForms();
  host_.SetArrowCursor();
  palette->RollDownIfLow();
  palette->ShowCustomPriceProjectionMode();
  if (start) palette->StartCustomPriceProjection();
  ShowAtClientOrigin(*palette);
}

}  // namespace vx
