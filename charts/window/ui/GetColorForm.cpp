/*
 * Builds a small fixed-size window around one colour button that holds the chosen colour. The
 * caller sets a colour, runs the dialog and reads the colour back; the dialog keeps no copy, so
 * the button shows a new pick even when Cancel follows. Only the dialog's result tells whether to
 * use it.
 */
#include "charts/window/ui/GetColorForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/ui/Win95ColorButton.h"

namespace vx {

TGetColorForm::TGetColorForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Color"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* label = new QLabel(QStringLiteral("Color"), this);
  ColorButton = new TWin95ColorButton(this);
  ColorButton->setObjectName(QStringLiteral("ColorButton"));
  ColorButton->setFixedSize(70, 26);
  // White stands until the caller sets a colour.
  ColorButton->SetColor(0xFFFFFF);
  // The colour dialog opens with its custom colour part shown.
  ColorButton->SetColorDlgOptions(QColorDialog::DontUseNativeDialog);
  ColorButton->SetButtonCaption(QStringLiteral("&More..."));
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  // Without auto-default Cancel does not take over as the default button when it gets the focus,
  // so Enter still means OK.
  CancelButton->setAutoDefault(false);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(ColorButton, 0, 1);
  layout->addWidget(OKButton, 1, 0);
  layout->addWidget(CancelButton, 1, 1);
  // Comes last, since the size hint depends on the finished layout.
  setFixedSize(sizeHint());
}

void TGetColorForm::SetColor(TColor color) { ColorButton->SetColor(color); }

TColor TGetColorForm::GetColor() const { return ColorButton->Color(); }

}  // namespace vx
