#pragma once
// The program's own window messages as posted Qt events. A posted event runs after the event
// being handled now (the popup menu is put back only after the right-button release that ended a
// tool). Opening a chart by number (the fourth) is a direct call, not an event.
#include <QEvent>

namespace vx {

enum TVxEventType : int {
  evRestorePopup = QEvent::User + 1,  // chart window: put the chart's popup menu back
  evReloadKeepDates = QEvent::User + 2,  // chart window: reload, keeping the visible dates
  evStartupDone = QEvent::User + 3,  // main window: start-up work after every form exists
  // QEvent::User + 4 (open a chart by number) is a direct call of the main window.
  evLiveReload = QEvent::User + 5,  // chart window: live data, reload
  evLiveTick = QEvent::User + 6,  // chart window: live data, take the last bar anew
  evQuoteStatus = QEvent::User + 7,  // main window: the quote connection's status changed
};

// Posts an event of that type to the receiver (it runs from the event loop).
void PostVxEvent(QObject* Receiver, TVxEventType Type);

}  // namespace vx
