// The options of the three count tools without their window: price counts, time counts in
// calendar days and time counts in bars share one dialog; a set-up call chooses the list it
// edits, its caption, which switches show and the panel's section and set files.
#pragma once

#include <memory>
#include <string>

#include "core/services/Refusal.h"
#include "core/settings/Vxdesk.h"
#include "tools/ratiosets/RatiosPanelModel.h"

namespace vx {

class TPriceTimeCountsModel {
 public:
  enum class TKind { Price, CalendarDays, Bars };

  TPriceTimeCountsModel();
  void SetupPriceCounts() { Setup(TKind::Price); }
  void SetupCDTimeCounts() { Setup(TKind::CalendarDays); }
  void SetupTDTimeCounts() { Setup(TKind::Bars); }

  TKind Kind = TKind::Price;
  TCountsList Counts;
  TRatiosPanelModel Panel;  // 36 whole-number rows with sets; its set name is CurrentSet
  std::string Caption;
  int HelpContext = 5120;
  bool LongLinesShown = false;  // "Long lines": the time counts
  bool CountByShown = true;     // "Count by:" and "Start at zero": the price counts

  // Writes the list's keys and the panel's rows; refused when the file could not be written (the
  // user was told).
  [[nodiscard]] std::optional<TRefusal> Accept();

 private:
  void Setup(TKind kind);
};

}  // namespace vx
