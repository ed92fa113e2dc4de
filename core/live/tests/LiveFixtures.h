#pragma once
// What the live chart tests share: a root folder, recorded messages, the market hours of the
// CME block (09:30 to 16:00), an empty holiday list, and a chart window that records what the
// record set posts to it.
#include <vector>

#include "platform/quotes/tests/QuoteFixtures.h"
#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/live/ChartLiveQuoteCom.h"
#include "core/dates/MktHours.h"
#include "core/dates/HolidayList.h"

namespace vx {

struct TRecordingForm : TLiveChartForm {
  std::vector<int> Posted;
  void PostLiveMessage(int message) override { Posted.push_back(message); }
};

// The environment of one live chart test; the globals it sets are put back when it goes.
struct TLiveEnvironment {
  TSavedGlobals Saved;
  TestRoot Root;
  TScriptedPrompt Prompt;
  TLiveEnvironment() {
    vx::SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:ES*,NYB:CT,TST:*"});
    vx::HolidayList().SetLines({});
  }
  ~TLiveEnvironment() {
    SetLiveLoadSleep({});
    vx::ResetMarketHoursLines();
    vx::HolidayList().SetLines({});
  }
};

inline double At(int y, int m, int d, int hh = 0, int mm = 0) {
  return vx::EncodeDate(y, m, d) + (hh * 60 + mm) / 1440.0;
}

}  // namespace vx
