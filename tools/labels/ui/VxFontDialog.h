// The font dialog of the text palette: a family, a size from 8 to 14 points, bold and italic,
// and the effects colour, underline and strike-out, with a sample.
#pragma once

#include <QDialog>

#include "platform/canvas/Canvas.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;

namespace vx {

class TWin95ColorButton;

class TVxFontDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMinSize = 8, kMaxSize = 14;
  TVxFontDialog(const TFont& font, QWidget* parent = nullptr);
  TFont Font() const;

  QFontComboBox* FamilyBox() const { return family_; }
  QComboBox* SizeBox() const { return size_; }
  QCheckBox* UnderlineBox() const { return underline_; }
  QCheckBox* StrikeOutBox() const { return strikeOut_; }
  TWin95ColorButton* ColorButton() const { return color_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  void ShowSample();
  QFontComboBox* family_;
  QComboBox* size_;
  QCheckBox *bold_, *italic_, *underline_, *strikeOut_;
  TWin95ColorButton* color_;
  QLabel* sample_;
  QPushButton* ok_;
};

}  // namespace vx
