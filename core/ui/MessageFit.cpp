#include "core/ui/MessageFit.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace vx {

namespace {

// The classic box: the frame at 8, 8 and the buttons 8 below it.
constexpr int ClassicWidth = 427;
constexpr int ClassicBevelHeight = 88;
constexpr int Margin = 8;  // around the frame, and between the frame and the text
constexpr int ButtonHeight = 25;
constexpr int BelowButtons = 12;
constexpr int BelowBevelWithoutButtons = 5;
constexpr int ClassicTextWidth = ClassicWidth - 4 * Margin;  // 395
// The text fits the classic frame with a few points to spare above and below.
constexpr int ClassicTextHeight = ClassicBevelHeight - Margin;
// The pinned lines stand this far from the scrolled ones.
constexpr int Gap = 4;
// Lines are wrapped at about this many characters when the box grows, as a page is set.
constexpr int ReadableCharacters = 100;

int TextHeight(const QFontMetrics& Fm, const QString& Text, int Width) {
  if (Text.isEmpty()) return 0;
  return Fm.boundingRect(QRect(0, 0, Width, 1 << 24), Qt::AlignLeft | Qt::TextWordWrap, Text)
      .height();
}

int WidestLine(const QFontMetrics& Fm, const QString& Text) {
  int widest = 0;
  for (const QString& line : Text.split(QChar('\n')))
    widest = std::max(widest, Fm.horizontalAdvance(line));
  return widest;
}

const QChar ZeroWidthSpace(0x200B);

QStringList Words(const QString& Text) {
  static const QRegularExpression between(QStringLiteral("[\\s\\x{200B}]+"));
  return Text.split(between, Qt::SkipEmptyParts);
}

int WidestWord(const QFontMetrics& Fm, const QString& Text) {
  int widest = 0;
  for (const QString& word : Words(Text)) widest = std::max(widest, Fm.horizontalAdvance(word));
  return widest;
}

// A word wider than Width (a value of thousands of letters) has nowhere to wrap: it may wrap
// after any of its letters.
QString Breakable(const QString& Text, const QFontMetrics& Fm, int Width) {
  QString out = Text;
  for (const QString& word : Words(Text)) {
    if (Fm.horizontalAdvance(word) <= Width) continue;
    QString broken;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, word);
    qsizetype from = 0;
    while (letters.toNextBoundary() != -1) {
      broken += word.mid(from, letters.position() - from) + ZeroWidthSpace;
      from = letters.position();
    }
    broken.chop(1);
    out.replace(word, broken);
  }
  return out;
}

}  // namespace

QString MessageDisplayText(QString Text) {
  Text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  Text.remove(QChar('\r'));
  return Text;
}

TMessageFit FitMessage(const QString& Text, const QFontMetrics& Fm, QSize MaxClient, bool ButtonRow,
                       int ScrollBarWidth) {
  TMessageFit fit;
  const int belowBevel =
      ButtonRow ? Margin + ButtonHeight + BelowButtons : BelowBevelWithoutButtons;
  // The room the text has: the screen's, less the frame, its margins and the button row.
  const int maxTextWidth =
      std::max(ClassicTextWidth, MaxClient.width() - 4 * Margin - ScrollBarWidth);
  const int maxTextHeight =
      std::max(4 * Fm.lineSpacing(), MaxClient.height() - 3 * Margin - belowBevel);
  const QString text = Breakable(Text, Fm, maxTextWidth);
  fit.Body = text;
  // As wide as its longest line, wrapped only where the frame is too narrow.
  const QRect classic = Fm.boundingRect(QRect(0, 0, ClassicTextWidth, 1 << 24),
                                        Qt::AlignCenter | Qt::TextWordWrap, text);
  if (classic.height() <= ClassicTextHeight && classic.width() <= ClassicTextWidth) {
    fit.Classic = true;
    fit.Bevel = QRect(Margin, Margin, ClassicWidth - 2 * Margin, ClassicBevelHeight);
    fit.Client = QSize(ClassicWidth, Margin + ClassicBevelHeight + belowBevel);
    fit.BodySize = QSize(classic.width() + 2, classic.height());
    // Centred, halves taken towards zero.
    fit.BodyRect = QRect(QPoint(fit.Bevel.x() + (fit.Bevel.width() - fit.BodySize.width()) / 2,
                                fit.Bevel.y() + (fit.Bevel.height() - fit.BodySize.height()) / 2),
                         fit.BodySize);
    fit.ButtonTop = fit.Bevel.bottom() + 1 + Margin;
    return fit;
  }
  fit.Classic = false;
  const int readable =
      std::clamp(Fm.averageCharWidth() * ReadableCharacters, ClassicTextWidth, maxTextWidth);
  int width = std::clamp(WidestLine(Fm, text) + 2, ClassicTextWidth, readable);
  // A path is read whole on one line where the screen allows.
  width = std::max(width, std::min(WidestWord(Fm, text) + 2, maxTextWidth));
  const int height = TextHeight(Fm, text, width);
  const QPoint textAt(2 * Margin, 2 * Margin);
  if (height <= maxTextHeight) {
    fit.BodySize = QSize(width, height);
    fit.BodyRect = QRect(textAt, fit.BodySize);
    fit.Bevel = QRect(Margin, Margin, width + 2 * Margin, height + 2 * Margin);
  } else {
    fit.Scrolls = true;
    QStringList lines = text.split(QChar('\n'));
    if (lines.size() >= 3) {
      const int head = TextHeight(Fm, lines.first(), width);
      const int tail = TextHeight(Fm, lines.last(), width);
      // Pinned only while the list keeps the larger part of the room.
      if (head + tail <= maxTextHeight / 2) {
        fit.Head = lines.takeFirst();
        fit.Tail = lines.takeLast();
        fit.Body = lines.join(QChar('\n'));
      }
    }
    const int headHeight = fit.Head.isEmpty() ? 0 : TextHeight(Fm, fit.Head, width) + Gap;
    const int tailHeight = fit.Tail.isEmpty() ? 0 : TextHeight(Fm, fit.Tail, width) + Gap;
    const int areaWidth = width + ScrollBarWidth;
    fit.HeadRect = QRect(textAt, QSize(width, std::max(0, headHeight - Gap)));
    fit.BodyRect = QRect(textAt + QPoint(0, headHeight),
                         QSize(areaWidth, maxTextHeight - headHeight - tailHeight));
    fit.TailRect = QRect(QPoint(textAt.x(), fit.BodyRect.bottom() + 1 + Gap),
                         QSize(width, std::max(0, tailHeight - Gap)));
    fit.BodySize = QSize(width, TextHeight(Fm, fit.Body, width));
    fit.Bevel = QRect(Margin, Margin, areaWidth + 2 * Margin, maxTextHeight + 2 * Margin);
  }
  fit.Client = QSize(fit.Bevel.width() + 2 * Margin, Margin + fit.Bevel.height() + belowBevel);
  fit.ButtonTop = fit.Bevel.bottom() + 1 + Margin;
  return fit;
}

}  // namespace vx
