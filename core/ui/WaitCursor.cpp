/*
 * Qt stacks override cursors, so each constructor's push needs its destructor's pop.
 */
#include "core/ui/WaitCursor.h"

#include <QGuiApplication>

namespace vx {

TWaitCursor::TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace vx
