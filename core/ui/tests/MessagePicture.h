// Tests: a message window (TVxMessageBox, TVxMessageDialogForm) checked as a user reads it, then
// its picture kept in the tests' picture folder for a person to look at. The probes: the window
// lies on its screen; every label shows its text as plain text; each label lies inside the frame,
// is tall enough for all its wrapped lines and has something drawn where it stands; the buttons
// lie below the frame, clear of every label; and each of the texts that must be read lies in a
// label that is in sight without scrolling.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <string>
#include <vector>

#include "core/ui/tests/DialogPicture.h"
#include "platform/testsupport/Pictures.h"

namespace vx::messagetest {

// The window's rectangle of W (a scrolled label stands for the area it scrolls in).
inline QRect InWindow(const QWidget* w, const QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

inline void CheckMessageWindow(QDialog& box, const std::vector<std::string>& mustShow,
                               const std::string& pictureName) {
  SCOPED_TRACE(pictureName);
  QApplication::processEvents();
  ASSERT_TRUE(box.isVisible());
  const QRect screen = box.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(box.frameGeometry()))
      << "the window " << box.width() << " x " << box.height() << " leaves the screen";
  const auto* bevel = box.findChild<QFrame*>(QStringLiteral("Bevel1"));
  ASSERT_NE(bevel, nullptr);
  const QRect frame = InWindow(bevel, &box);
  EXPECT_TRUE(box.rect().contains(frame));
  const auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("MessageScroll"));
  const QImage picture = box.grab().toImage();
  ASSERT_FALSE(picture.isNull());

  std::vector<QRect> buttons;
  for (const QPushButton* b : box.findChildren<QPushButton*>())
    if (b->isVisibleTo(&box)) {
      const QRect at = InWindow(b, &box);
      buttons.push_back(at);
      EXPECT_GT(at.top(), frame.bottom()) << b->text().toStdString() << " stands in the frame";
      EXPECT_TRUE(box.rect().contains(at));
    }
  std::vector<std::string> inSight;
  for (const QLabel* label : box.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&box)) continue;
    const std::string text = label->text().toStdString();
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << text;
    const bool scrolled = scroll && scroll->isAncestorOf(label);
    const QRect at = scrolled ? InWindow(scroll, &box) : InWindow(label, &box);
    EXPECT_TRUE(frame.contains(at)) << "outside the frame: " << text;
    for (const QRect& b : buttons) EXPECT_FALSE(b.intersects(at)) << "a button covers: " << text;
    // All of its lines fit it (a scrolled label is scrolled through them).
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text;
    if (scrolled) continue;
    EXPECT_TRUE(picturetest::DrawnIn(picture, at)) << "nothing drawn of: " << text;
    // Where a word had nowhere to wrap, it may wrap after any letter.
    inSight.push_back(label->text().remove(QChar(0x200B)).toStdString());
  }
  for (const std::string& s : mustShow) {
    bool found = false;
    for (const std::string& text : inSight) found = found || text.find(s) != std::string::npos;
    EXPECT_TRUE(found) << "not in sight: " << s;
  }
  EXPECT_TRUE(picture.save(QString::fromStdString(PicturePath(pictureName))));
}

}  // namespace vx::messagetest
