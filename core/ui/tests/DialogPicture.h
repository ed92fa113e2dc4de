// Tests: a dialog's picture checked where it must show something, then kept in the tests' picture
// folder for a person to look at. The probes: the picture is the dialog's size; every visible
// control outside a scrolled area lies wholly inside it (nothing cut off by the dialog's edge);
// and at the place of each visible label, button and check box with a caption the picture is
// not one flat colour (its caption was drawn there).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/testsupport/Pictures.h"

namespace vx::picturetest {

// Whether the picture's pixels inside Rect differ by more than a faint shade.
inline bool DrawnIn(const QImage& picture, const QRect& rect) {
  const QRect r = rect.intersected(picture.rect());
  if (r.isEmpty()) return false;
  const QColor first = picture.pixelColor(r.topLeft());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (std::abs(c.red() - first.red()) + std::abs(c.green() - first.green()) +
              std::abs(c.blue() - first.blue()) > 90)
        return true;
    }
  return false;
}

// Whether W lies in a scrolled area of the dialog, where being cut off is the point.
inline bool InScrollArea(const QWidget* w, const QWidget* dialog) {
  for (const QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// Shows the dialog, checks its picture as above and keeps it as Name.
inline void CheckAndKeep(QWidget& dialog, const std::string& name) {
  SCOPED_TRACE(name);
  dialog.show();
  QApplication::processEvents();
  const QImage picture = dialog.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size() / picture.devicePixelRatio(), dialog.size());
  const QRect inside(QPoint(0, 0), dialog.size());
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&dialog) || w->isWindow() || InScrollArea(w, &dialog)) continue;
    const QRect at(w->mapTo(&dialog, QPoint(0, 0)), w->size());
    if (at.isEmpty()) continue;
    const std::string what = w->metaObject()->className() + std::string(" ") +
                             w->objectName().toStdString();
    EXPECT_TRUE(inside.contains(at)) << what << " lies outside the dialog";
    QString caption;
    if (auto* label = qobject_cast<QLabel*>(w)) caption = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) caption = button->text();
    if (!caption.trimmed().isEmpty()) {
      EXPECT_TRUE(DrawnIn(picture, at))
          << what << " \"" << caption.toStdString() << "\" shows nothing";
    }
  }
  EXPECT_TRUE(picture.save(QString::fromStdString(PicturePath(name))));
}

}  // namespace vx::picturetest
