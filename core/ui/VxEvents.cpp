/*
 * Queues a numbered event for the receiver; Qt frees it after delivery.
 */
#include "core/ui/VxEvents.h"

#include <QCoreApplication>

namespace vx {

void PostVxEvent(QObject* Receiver, TVxEventType Type) {
  QCoreApplication::postEvent(Receiver, new QEvent(static_cast<QEvent::Type>(Type)));
}

}  // namespace vx
