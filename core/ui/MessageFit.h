#pragma once
// How a message window is laid out around its text. A text the classic small box holds keeps
// it, the text centred in the frame. A longer one widens the box to its lines (up to a readable
// width, or to its widest word, a path, up to the screen) and heightens it to the text, up to the
// screen. Beyond that the lines between the first and the last scroll: the program's messages
// name their file in their first line and say where it was kept in their last, and both stay in
// sight above and below the list. The button row always lies below the frame.
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QString>

namespace vx {

struct TMessageFit {
  // The classic box: 427 x 141 with the buttons, 427 x 101 without.
  bool Classic = true;
  // The text is split into Head, Body and Tail and the body scrolls.
  bool Scrolls = false;
  QSize Client;
  QRect Bevel;
  // The whole text, or the lines between the first and the last when it scrolls.
  QString Body;
  QString Head, Tail;  // empty unless it scrolls
  // In the window: the body's label, or the area its label scrolls in; the pinned lines.
  QRect BodyRect, HeadRect, TailRect;
  // The body label's own size (taller than BodyRect when it scrolls).
  QSize BodySize;
  // The top of the button row.
  int ButtonTop = 0;
};

// Messages join their lines with LF CR: the text as the window shows it, with plain line breaks.
QString MessageDisplayText(QString Text);

// The layout of Text (as MessageDisplayText gives it) in the font of Metrics, for a window whose
// client area may be at most MaxClient, with or without a row of buttons.
TMessageFit FitMessage(const QString& Text, const QFontMetrics& Metrics, QSize MaxClient,
                       bool ButtonRow, int ScrollBarWidth);

}  // namespace vx
