#include "core/tests/SavedGlobals.h"

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/VxGlobals.h"
#include "core/dates/MktHours.h"

namespace vx {

TSavedGlobals::TSavedGlobals()
    : prompt_(SetMessagePrompt(nullptr)),
      root_(GetRootFolder()),
      liveBarCount_(LiveBarCount),
      snapWeight_(SnapWeight),
      showLastPrice_(ShowLastPrice),
      popUpAlerts_(PopUpAlerts),
      timerVisible_(TimerVisible),
      useSnap_(UseSnap),
      showIndicatorValues_(ShowIndicatorValues),
      showChartIndicatorValues_(ShowChartIndicatorValues),
      connectionStatusForm_(ConnectionStatusForm),
      connectionStatusFactory_(SetConnectionStatusFormFactory({})) {
  // Taking the prompt and the factory out is the way to read them: they go straight back.
  SetMessagePrompt(prompt_);
  SetConnectionStatusFormFactory(connectionStatusFactory_);
}

TSavedGlobals::~TSavedGlobals() {
  SetMessagePrompt(prompt_);
  SetRootFolder(root_);
  LiveBarCount = liveBarCount_;
  SnapWeight = snapWeight_;
  ShowLastPrice = showLastPrice_;
  PopUpAlerts = popUpAlerts_;
  TimerVisible = timerVisible_;
  UseSnap = useSnap_;
  ShowIndicatorValues = showIndicatorValues_;
  ShowChartIndicatorValues = showChartIndicatorValues_;
  ConnectionStatusForm = connectionStatusForm_;
  SetConnectionStatusFormFactory(connectionStatusFactory_);
  vx::SetMarketHoursFile("");
}

}  // namespace vx
