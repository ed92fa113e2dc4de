// The picture of a dock button: Draw paints it on a transparent, antialiased 24 x 24 pixmap.
#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace vx {

constexpr int kButtonPictureSize = 24;

template <class Draw>
QIcon ButtonPicture(Draw draw) {
  QPixmap pix(kButtonPictureSize, kButtonPictureSize);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing, true);
  draw(p);
  p.end();
  return QIcon(pix);
}

}  // namespace vx
