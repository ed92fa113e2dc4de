// "Add Text": the floating palette of the text tool with its roll-up title bar: the text in a
// memo, its font, word wrap, and "Continue", which makes the text tool for it.
#pragma once

#include <QWidget>

#include "core/services/ToolServices.h"
#include "tools/labels/LabelPalettes.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace vx {

class TVxRollBar;

class TfrmAddText : public QWidget, public IAddTextForm {
  Q_OBJECT
 public:
  explicit TfrmAddText(ILabelPaletteHost& host, QWidget* parent = nullptr);
  ~TfrmAddText() override;

  TAddTextPalette& Model() { return model_; }
  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* FontButton() const { return font_; }
  QCheckBox* WordWrapBox() const { return wordWrap_; }
  QPushButton* ContinueButton() const { return continue_; }
  QPushButton* CloseButton() const { return close_; }

  // ---- IAddTextForm ----
  void ShowAt(int screenX, int screenY) override;
  void Hide() override { hide(); }
  bool IsShown() const override { return isVisible(); }
  void RollDownIfLow() override;
  void SetText(const std::string& text, const TFont& font) override;

  // "&Font": the font dialog from the memo's font; OK sets it.
  void FontClick();
  // "Continue": the text tool, made once the pending events have run.
  void ContinueClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowFont();
  TAddTextPalette model_;
  TVxRollBar* rollBar_;
  QPlainTextEdit* memo_;
  QPushButton *font_, *continue_, *help_, *close_;
  QCheckBox* wordWrap_;
  bool session_ = false;
};

// The text measured as the chart draws it: on a small picture of the screen's pixels per inch.
TTextMeasure ChartTextMeasure(int pixelsPerInch = 96);

}  // namespace vx
