// The left dock of the main window: the drawing-tool buttons, one under the other, with the
// price-line and eraser fly-out menus; and the Fibonacci price panel of the top bar with its Auto
// box. Both only show the tool buttons' states and forward presses and clicks to them; the right
// button reaches a button through an event filter.
#pragma once

#include <QIcon>
#include <QWidget>
#include <array>

#include "charts/tooldock/ToolButtons.h"

class QCheckBox;
class QMenu;
class QToolButton;

namespace vx {

class TToolDock : public QWidget {
  Q_OBJECT
 public:
  TToolDock(TToolButtons& buttons, QWidget* parent = nullptr);

  QToolButton* Button(TToolButton button) const { return buttons_[static_cast<size_t>(button)]; }
  QMenu* PriceLineMenu() const { return priceLineMenu_; }
  QMenu* EraserMenu() const { return eraserMenu_; }
  // Shows the buttons' down, enabled and hint states as the model holds them (the hints given,
  // or read).
  void Refresh();
  void Refresh(const TToolButtons::THints& hints);

 signals:
  // After every command of a button: the main window updates its commands and status.
  void CommandDone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Done();
  void PopUp(QMenu* menu, QToolButton* button, int y);

  TToolButtons& model_;
  std::array<QToolButton*, kToolButtonCount> buttons_{};
  QMenu* priceLineMenu_;
  QMenu* eraserMenu_;
};

class TFibPricePanel : public QWidget {
  Q_OBJECT
 public:
  TFibPricePanel(TToolButtons& buttons, QWidget* parent = nullptr);
  QToolButton* Button(TFibPanelButton button) const {
    return buttons_[static_cast<size_t>(button)];
  }
  QCheckBox* AutoBox() const { return auto_; }
  void Refresh();
  void Refresh(const TToolButtons::THints& hints);

 signals:
  void CommandDone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TToolButtons& model_;
  std::array<QToolButton*, kFibPanelButtonCount> buttons_{};
  QCheckBox* auto_;
};

// The pictures of the buttons and of the price-line fly-out's items (0 to 5).
QIcon ToolButtonIcon(TToolButton button, int flyoutChoice = 4);
QIcon PriceLineItemIcon(int item);

}  // namespace vx
