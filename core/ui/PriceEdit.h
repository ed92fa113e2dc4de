// A price entered as a whole part and a fraction (decimal digits or ticks of a denominator),
// each with spin buttons.
#pragma once

#include <QFrame>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/TypedPrice.h"

class QLabel;
class QLineEdit;
namespace vx {

class TSpinButton;

class TPriceEdit : public QFrame {
  Q_OBJECT
  Q_PROPERTY(int wholeValue READ wholeValue WRITE SetwholeValue)
  Q_PROPERTY(int MaxWhole READ MaxWhole WRITE SetMaxWhole)
  Q_PROPERTY(int FractionValue READ FractionValue WRITE SetFractionValue)
  Q_PROPERTY(bool SpinWithCarry READ SpinWithCarry WRITE SetSpinWithCarry)
  Q_PROPERTY(int Denominator READ Denominator WRITE SetDenominator)
  Q_PROPERTY(double Value READ GetValue WRITE SetValue)

 public:
  explicit TPriceEdit(QWidget* parent = nullptr);

  int32_t wholeValue() const { return whole_; }
  // Clamped to 0 and, when MaxWhole > 0, to MaxWhole; emits OnChange.
  void SetwholeValue(int32_t value);
  int32_t MaxWhole() const { return maxWhole_; }
  void SetMaxWhole(int32_t value);  // clamps the whole part without redrawing or notifying
  int32_t FractionValue() const { return fraction_; }
  // Clamped to 0 .. Denominator - 1; emits OnChange.
  void SetFractionValue(int32_t value);
  bool SpinWithCarry() const { return spinWithCarry_; }
  void SetSpinWithCarry(bool on) { spinWithCarry_ = on; }
  int32_t Denominator() const { return denominator_; }
  // Keeps the value; a multiple of 10 shows decimal digits, any other denominator ticks.
  void SetDenominator(int32_t denominator);
  double GetValue() const;
  void SetValue(double value);
  // The price the boxes hold as the user left them, read by the rule of every typed price: the
  // message naming Field when the whole part's box is empty, holds no number or makes no price a
  // chart shows (a whole part of more digits than wholeValue takes among them). Value reads such
  // a whole part as 0; this is what a reader that saves the price takes.
  TTypedPrice Typed(std::string_view field) const;
  // "2874.56", "101'16": the price as the two boxes show it.
  std::string ShownText() const;

  int32_t MaxFraction() const { return maxFraction_; }
  bool DecimalMode() const { return decimalMode_; }
  QString Hint() const { return hint_; }

  // The spin steps (the spin buttons' actions).
  void SpinWhole(bool up);
  void SpinFraction(bool up);

  QLineEdit* WholeBox() const { return wholeBox_; }
  QLineEdit* FractionBox() const { return fractionBox_; }
  QLabel* SeparatorLabel() const { return separator_; }
  TSpinButton* WholeSpin() const { return wholeSpin_; }
  TSpinButton* FractionSpin() const { return fractionSpin_; }

 signals:
  void OnChange();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void TakeFractionText();
  QString FractionText() const;  // as the fraction box shows fraction_
  void ShowFraction();
  void UpdateMode();
  void RenewLayout();

  int32_t whole_ = 0;
  int32_t maxWhole_ = 0;
  int32_t fraction_ = 0;
  int32_t maxFraction_ = 99;
  int32_t denominator_ = 100;
  bool spinWithCarry_ = true;
  bool decimalMode_ = true;
  bool settingWhole_ = false;  // writing the whole box calls back
  QString hint_;

  QLineEdit* wholeBox_;
  TSpinButton* wholeSpin_;
  QLabel* separator_;
  QLineEdit* fractionBox_;
  TSpinButton* fractionSpin_;
};

}  // namespace vx
