/*
 * Fills a read-only memo with the text of KeyShortcutsText and sizes the dialog from that text.
 * The same fixed-pitch font serves for showing and for measuring, so the width found fits what is
 * drawn.
 */
#include "tools/lists/ui/frmKeyShortcuts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/FixedPitchFonts.h"
#include "tools/lists/KeyShortcuts.h"

namespace vx {

TfrmKeyShortcuts::TfrmKeyShortcuts(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmKeyShortcuts"));
  setWindowTitle(QStringLiteral("Keyboard Shortcut Keys"));
  VX3Memo = new QPlainTextEdit(this);
  VX3Memo->setObjectName(QStringLiteral("VX3Memo"));
  VX3Memo->setReadOnly(true);
  // A wrapped line would continue under the keys and break the two columns.
  VX3Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The list is set in columns of spaces.
  const QFont fixed = FixedPitchFont();
  VX3Memo->setFont(fixed);
  const QString text = QString::fromStdString(KeyShortcutsText());
  VX3Memo->setPlainText(text);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  CloseButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(VX3Memo, 1);
  layout->addLayout(buttons);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

  // Wide enough for the longest line, high enough for about thirty.
  const QFontMetrics m(fixed);
  int widest = 0;
  // Every line is measured, as the heading need not be the longest.
  for (const QString& line : text.split('\n')) widest = std::max(widest, m.horizontalAdvance(line));
  // The added 60 and 80 make room for what surrounds the text, such as margins and the button row.
  resize(widest + 60, m.lineSpacing() * 30 + 80);
}

}  // namespace vx
