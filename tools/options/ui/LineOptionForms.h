// The small option dialogs of the line tools: "Type of Trend Line", "Parallel line color",
// "Regression Line Options" and "Cycle Accordion". Each reads its options when made and writes
// them on OK; Cancel writes nothing.
#pragma once

#include <QDialog>

#include "tools/options/LineOptionModels.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vx {

class TWin95ColorButton;

// OK, Help and Cancel down the right of a dialog (the caller's layout takes them).
class TLineOptionDialog : public QDialog {
  Q_OBJECT
 public:
  TLineOptionDialog(QWidget* parent, const char* name, const char* caption, int helpContext);
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  // The buttons' column beside Body.
  void Place(QLayout* body);
  virtual void OkClick() = 0;
  TWin95ColorButton* MakeColorButton(int32_t color);

 private:
  QPushButton *ok_, *help_, *cancel_;
  int help_context_;
};

class TfrmTrendLineType : public TLineOptionDialog {
  Q_OBJECT
 public:
  explicit TfrmTrendLineType(QWidget* parent = nullptr);
  TTrendLineTypeModel& Model() { return model_; }
  QRadioButton* Choice(TTrendLineTypeModel::TEnd end) const;
  TWin95ColorButton* ColorButton() const { return color_; }

 protected:
  void OkClick() override;
  void showEvent(QShowEvent* event) override;

 private:
  TTrendLineTypeModel model_;
  QRadioButton *segment_, *right_, *both_, *arrow_;
  TWin95ColorButton* color_;
};

class TfrmPLMethod : public TLineOptionDialog {
  Q_OBJECT
 public:
  explicit TfrmPLMethod(QWidget* parent = nullptr);
  TPLMethodModel& Model() { return model_; }
  TWin95ColorButton* ColorButton() const { return color_; }

 protected:
  void OkClick() override;

 private:
  TPLMethodModel model_;
  TWin95ColorButton* color_;
};

class TrlOptions : public TLineOptionDialog {
  Q_OBJECT
 public:
  explicit TrlOptions(QWidget* parent = nullptr);
  TRlOptionsModel& Model() { return model_; }
  QCheckBox* TrendLineBox() const { return trend_; }
  QCheckBox* BandsBox() const { return bands_; }
  QDoubleSpinBox* UpperEdit() const { return upper_; }
  QDoubleSpinBox* LowerEdit() const { return lower_; }
  QComboBox* PriceTypeBox() const { return price_; }
  TWin95ColorButton* ColorButton() const { return color_; }

 protected:
  void OkClick() override;

 private:
  TRlOptionsModel model_;
  QCheckBox *trend_, *bands_, *autoUpdate_;
  QDoubleSpinBox *upper_, *lower_;
  QComboBox* price_;
  TWin95ColorButton* color_;
};

class TCycleAccordionForm : public TLineOptionDialog {
  Q_OBJECT
 public:
  explicit TCycleAccordionForm(QWidget* parent = nullptr);
  TCycleAccordionModel& Model() { return model_; }
  QSpinBox* LineCountEdit() const { return count_; }

 protected:
  void OkClick() override;

 private:
  TCycleAccordionModel model_;
  QSpinBox* count_;
  QCheckBox *longLines_, *labels_, *toEnd_;
  TWin95ColorButton* color_;
};

}  // namespace vx
