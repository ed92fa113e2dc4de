// The colour picker of the option dialogs: a button showing the chosen colour as a swatch with a
// small drop-down arrow, which opens a borderless palette of the 20 standard colours (and the
// current colour when it is none of them) with a "More..." button for the desktop's colour
// dialog. Choosing a colour sets the button's colour; OnColorChange fires only on a change.
// Colours are Windows colour integers (0x00BBGGRR).
#pragma once

#include <QAbstractButton>
#include <QColorDialog>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/ColorPaletteModel.h"

namespace vx {

class TWin95Button;

// A flat push button with a raised bevel, clicked also by its caption's accelerator.
class TWin95Button : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TWin95Button(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {40, 20}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
};

class TWin95ColorButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TWin95ColorButton(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {46, 24}; }

  int32_t Color() const { return color_; }
  // A different colour is stored, OnColorChange fires and the swatch is drawn again.
  void SetColor(int32_t color);
  // Entries "ColorA=RRGGBB" (the colour as hexadecimal 0x00BBGGRR) for the colour dialog.
  const std::vector<std::string>& ColorDlgCustomColors() const { return customColors_; }
  void SetColorDlgCustomColors(const std::vector<std::string>& list) { customColors_ = list; }
  QColorDialog::ColorDialogOptions ColorDlgOptions() const { return dialogOptions_; }
  void SetColorDlgOptions(QColorDialog::ColorDialogOptions options) { dialogOptions_ = options; }
  const QString& ButtonCaption() const { return buttonCaption_; }
  void SetButtonCaption(const QString& text) { buttonCaption_ = text; }

  // Opens the palette under the button (the click's own work, before OnClick).
  void Click();

 signals:
  void OnColorChange(TWin95ColorButton* sender);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int32_t color_ = 0xFFFFFF;
  std::vector<std::string> customColors_;
  QColorDialog::ColorDialogOptions dialogOptions_;
  QString buttonCaption_ = "&More...";
};

// The palette the colour button opens; it closes on a choice, Esc or a click elsewhere and is
// freed when closed.
class TPopUpColorBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPopUpColorBox(TWin95ColorButton& owner);
  const TPaletteState& State() const { return state_; }
  TWin95Button* MoreButton() const { return more_; }
  // Places the palette for the button by the screen's edges (global coordinates).
  void PlaceFor(const TWin95ColorButton& button);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void MoreColors();
  void DrawCell(QPainter& p, int cell);

  TWin95ColorButton& owner_;
  TPaletteState state_;
  TWin95Button* more_;
};

// The colour dialog's answer as the program's colour.
QColor QColorOfWinColor(int32_t color);
int32_t WinColorOfQColor(const QColor& color);

}  // namespace vx
