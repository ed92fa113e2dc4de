// The floating tool windows the main window makes when it starts, as the program's services
// hold them (the interfaces are in ToolServices.h); nullptr until made, and for parts made
// without a main window.
#pragma once

namespace vx {

class IFibPricePalette;
class IPivotLabelsForm;
class IAddTextForm;
class ITimeBetweenDatesForm;
class IFuturePastDatesForm;
class IRunReportForm;
class ITimeBandWindow;
class ICPPGridForm;

struct TToolWindows {
  IFibPricePalette* FibPrice = nullptr;
  IPivotLabelsForm* PivotLabels = nullptr;
  IAddTextForm* AddText = nullptr;
  ITimeBetweenDatesForm* TimeBetweenDates = nullptr;
  IFuturePastDatesForm* FuturePastDates = nullptr;
  IRunReportForm* RunReport = nullptr;
  ITimeBandWindow* TradeBnd = nullptr;
  ICPPGridForm* CPPGrid = nullptr;
};

}  // namespace vx
