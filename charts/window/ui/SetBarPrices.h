// "Set What-If Bar Prices": the open, high, low and close of the chart's provisional bar in
// four price edits with the chart's denominator. Every change that makes a bar (four prices a
// chart shows, low <= open, close <= high) goes into it and the chart window recalculates at
// once; "Ok" with prices that make none says which price is wrong and stays; "Remove Bar" asks
// the window to take the bar away.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "charts/window/WhatIfPrices.h"

class QLabel;
class QPushButton;
namespace vx {

class TBar;
class TPriceEdit;


class TSetBarPricesForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 2300;
  explicit TSetBarPricesForm(QWidget* parent = nullptr);
  ~TSetBarPricesForm() override;

  // The bar edited (the chart's last real bar, the provisional one), the chart's price
  // denominator, and what recalculates the chart (the window's FocusAfterChange).
  void SetBar(TBar& bar, int denominator, std::function<void()> afterChange);
  bool RemoveRequested() const { return prices_ && prices_->Remove; }

  QLabel *OpenLabel, *HighLabel, *LowLabel, *CloseLabel;
  TPriceEdit *OpenPriceEdit, *HighPriceEdit, *LowPriceEdit, *ClosePriceEdit;
  QLabel* denomLabel;
  QPushButton *RemoveButton, *cmdOK, *cmdHelp;

  void LoadPrices();
  // The edits into the bar; false (with a message naming the field, whose whole part gets the
  // focus) when they make no bar.
  bool ApplyPrices();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TWhatIfPrices::TTypedPrices Edited() const;
  void PriceChange();
  std::unique_ptr<TWhatIfPrices> prices_;
  int denominator_ = 100;
};

}  // namespace vx
