// A thin caption bar of its own for small floating tool forms: the form loses its window frame
// (a frameless tool window) and the bar at its top shows the form's icon, a title and up to three
// buttons (minimise, roll up, close), moves the form when dragged and rolls it up to the height of
// the bar and down again. Its colours are the palette's active or inactive caption colours.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/ui/RollBarLayout.h"

class QMenu;

namespace vx {

class TRollBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBarHeight = 13;

  // The bar on top of Owner (its parent), 13 pixels high. Owner becomes a frameless tool window
  // whose contents start below the bar.
  explicit TRollBar(QWidget* owner);
  ~TRollBar() override;

  QString Caption() const { return caption_; }
  void SetCaption(const QString& text);
  bool ShowClose() const { return showClose_; }
  void SetShowClose(bool v);
  bool ShowRollUp() const { return showRollUp_; }
  void SetShowRollUp(bool v);
  bool ShowMinimize() const { return showMinimize_; }
  void SetShowMinimize(bool v);
  bool ShowIcon() const { return showIcon_; }
  void SetShowIcon(bool v);
  bool AnimateRollup = false;
  unsigned short AnimateSteps = 0;
  // Opens under the icon.
  QPointer<QMenu> PopupMenu;
  // Limits of the owner's size; 0 or less: none. Applied at once.
  int MinWidth() const { return minWidth_; }
  int MaxWidth() const { return maxWidth_; }
  int MinHeight() const { return minHeight_; }
  int MaxHeight() const { return maxHeight_; }
  void SetMinWidth(int v);
  void SetMaxWidth(int v);
  void SetMinHeight(int v);
  void SetMaxHeight(int v);
  bool IsRolledUp() const { return rolledUp_; }
  bool AllowRollUp = true;
  // Around a roll made by the roll-up button.
  std::function<void()> OnBeforeRollup, OnAfterRollup;

  // Rolls the owner up to the bar (saving its height and limits) or down again.
  void ToggleRollUp();
  TRollBarLayout Buttons() const;
  // The bar as it paints, active or not.
  QImage Picture(bool active);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TButton { None, Minimize, RollUp, Close };
  void Paint(QPainter& p, bool active);
  void DrawButton(QPainter& p, const TBarRect& r, TButton which, bool pressed);
  // The form has been shown the first time: caption and limits take their defaults.
  void Loaded();
  void ApplyLimits();
  void PlaceOnOwner();
  int OwnerHeight() const;
  void SetOwnerHeight(int h);

  QPointer<QWidget> owner_;
  QString caption_;
  bool showClose_ = true, showRollUp_ = true, showMinimize_ = true, showIcon_ = true;
  int minWidth_ = 0, maxWidth_ = 0, minHeight_ = 0, maxHeight_ = 0;
  bool rolledUp_ = false, loaded_ = false;
  int savedHeight_ = 0, savedMinHeight_ = 0, savedMaxHeight_ = 0;
  bool savedMin_ = false;
  TButton pressed_ = TButton::None;
};

// The bar the program's floating tool windows make: close and roll-up shown, no icon, no
// minimise, no animation, an empty caption that the form sets.
class TVxRollBar : public TRollBar {
  Q_OBJECT
 public:
  explicit TVxRollBar(QWidget* owner);
};

}  // namespace vx
