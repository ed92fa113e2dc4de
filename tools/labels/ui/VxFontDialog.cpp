/*
 * Turns a TFont into a form of widgets and the widgets back into a TFont, with a live preview of
 * the result. The constructor copies the given font into the widgets and keeps no copy of it, so
 * from then on the widgets are the only state. Every connected change signal leads to
 * ShowSample(), which asks Font() for the current values and draws the sample with them. A caller
 * reads the same Font() once the dialog was accepted, so the preview and the result come from one
 * source.
 */
#include "tools/labels/ui/VxFontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ui/Win95ColorButton.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/canvas/QtColors.h"

namespace vx {

TVxFontDialog::TVxFontDialog(const TFont& font, QWidget* parent) : QDialog(parent) {
  setObjectName("FontDialog");
  setWindowTitle("Font");
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  family_ = new QFontComboBox(this);
  family_->setObjectName("FontFamily");
  family_->setCurrentFont(QtFontOf(font));
  size_ = new QComboBox(this);
  size_->setObjectName("FontSize");
  for (int s = kMinSize; s <= kMaxSize; ++s) size_->addItem(QString::number(s), s);
  // The items run up from kMinSize in steps of one, so a size's index is the size less kMinSize:
  // 10 selects index 2, and 20 is clamped to 14 and selects index 6. A font outside the range
  // therefore comes back from Font() with the clamped size even when the user changes nothing.
  size_->setCurrentIndex(std::clamp(font.Size, kMinSize, kMaxSize) - kMinSize);
  bold_ = new QCheckBox("Bold", this);
  bold_->setObjectName("FontBold");
  bold_->setChecked(font.Bold);
  italic_ = new QCheckBox("Italic", this);
  italic_->setObjectName("FontItalic");
  italic_->setChecked(font.Italic);
  grid->addWidget(new QLabel("Font:", this), 0, 0);
  grid->addWidget(family_, 0, 1, 1, 2);
  grid->addWidget(new QLabel("Size:", this), 1, 0);
  grid->addWidget(size_, 1, 1);
  grid->addWidget(bold_, 2, 1);
  grid->addWidget(italic_, 2, 2);
  column->addLayout(grid);

  auto* effects = new QGroupBox("Effects", this);
  auto* effectsRow = new QHBoxLayout(effects);
  underline_ = new QCheckBox("Underline", this);
  underline_->setObjectName("FontUnderline");
  underline_->setChecked(font.Underline);
  strikeOut_ = new QCheckBox("Strikeout", this);
  strikeOut_->setObjectName("FontStrikeOut");
  strikeOut_->setChecked(font.StrikeOut);
  color_ = new TWin95ColorButton(this);
  color_->setObjectName("FontColor");
  color_->SetButtonCaption("&More...");
  color_->SetColor(font.Color);
  color_->setMinimumSize(40, 22);
  effectsRow->addWidget(underline_);
  effectsRow->addWidget(strikeOut_);
  effectsRow->addWidget(new QLabel("Color:", this));
  effectsRow->addWidget(color_);
  column->addWidget(effects);

  sample_ = new QLabel("AaBbYyZz", this);
  sample_->setObjectName("FontSample");
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setMinimumHeight(40);
  sample_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  column->addWidget(sample_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("OKBtn");
  ok_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelBtn");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The signals are connected after the widgets got their first values, because Font() reads all
  // of them and must not run while some are still unmade. Filling them thus draws nothing, and the
  // first sample needs the direct call at the end.
  auto update = [this] { ShowSample(); };
  connect(family_, &QFontComboBox::currentFontChanged, this, update);
  connect(size_, &QComboBox::currentIndexChanged, this, update);
  for (QCheckBox* c : {bold_, italic_, underline_, strikeOut_})
    connect(c, &QCheckBox::toggled, this, update);
  connect(color_, &TWin95ColorButton::OnColorChange, this, update);
  ShowSample();
}

// The size is read from the item's data, not its text. Fields of TFont that are not assigned here
// keep their defaults, not the values of the font the dialog was opened with.
TFont TVxFontDialog::Font() const {
  TFont f;
  f.Name = family_->currentFont().family().toStdString();
  f.Size = size_->currentData().toInt();
  f.Bold = bold_->isChecked();
  f.Italic = italic_->isChecked();
  f.Underline = underline_->isChecked();
  f.StrikeOut = strikeOut_->isChecked();
  f.Color = color_->Color();
  return f;
}

void TVxFontDialog::ShowSample() {
  const TFont f = Font();
  sample_->setFont(QtFontOf(f));
  // QFont carries no colour, so the colour goes through the palette, where a QLabel takes its text
  // from WindowText. This is a copy and has no effect until it is set back.
  QPalette p = sample_->palette();
  p.setColor(QPalette::WindowText, QColorOfColor(f.Color));
  sample_->setPalette(p);
}

}  // namespace vx
