/*
 * Builds the left dock and the Fibonacci price panel as two views on one shared TToolButtons
 * model. A click, set choice or menu item calls the model, then Refresh copies the down, enabled
 * and hint states back to the widgets, and CommandDone usually tells the owner. Right presses, and
 * the presses of fly-out buttons, are caught earlier in the event filters. The widgets decide
 * nothing themselves: whatever Qt toggles on a click is overwritten from the model. Hints are
 * fetched once per refresh and can be passed in, so several widgets can share one read.
 */
#include "charts/tooldock/ui/ToolDock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ui/DockColumnLayout.h"
#include "tools/ratiosets/ui/SelectSetSpeedButton.h"

namespace vx {

namespace {

constexpr int kButtonSize = 28;

// Buttons with a set corner pick a set of their extension for their section.
QToolButton* MakeButton(QWidget* parent, const QString& name, const std::string& extension = {},
                        const std::string& section = {}, bool fibTime = false) {
  QToolButton* b;
  // The class is fixed here: a button made without an extension stays a plain one, and
  // FollowSection later passes over it even if the model gives it an extension.
  if (fibTime || !extension.empty()) {
    auto* s = fibTime ? new TSelectFibTimeSpeedButton(parent) : new TSelectSetSpeedButton(parent);
    s->SetExtension(extension);
    s->SetIniSection(section);
    b = s;
  } else {
    b = new QToolButton(parent);
  }
  b->setObjectName(name);
  // Qt toggles a checkable button on each click, so a Refresh must follow to show what the model
  // really holds.
  b->setCheckable(true);
  b->setAutoRaise(true);
  b->setFixedSize(kButtonSize, kButtonSize);
  b->setIconSize(QSize(24, 24));
  return b;
}

// A press other than the left one on a set button's corner opens its set list.
bool InSetCornerOf(QToolButton* b, QMouseEvent* e) {
  // The cast gives null for a plain button, which therefore has no corner.
  auto* set = qobject_cast<TSelectSetSpeedButton*>(b);
  const QPoint at = e->position().toPoint();
  return set && e->button() != Qt::LeftButton && set->InCorner(at.x(), at.y());
}

// A set button follows its section and extension (the time counts' change with the chart).
void FollowSection(QToolButton* b, const std::string& extension, const std::string& section) {
  auto* set = qobject_cast<TSelectSetSpeedButton*>(b);
  if (!set) return;
  set->SetExtension(extension);
  // Refresh runs after every command, so the section is set only when it differs.
  if (set->IniSection() != section) set->SetIniSection(section);
}

const char* const kEraserHints[] = {"Erase a single line", "Erase a group of lines",
                                    "Erase ALL lines"};

}  // namespace

// ---- The left dock ----

TToolDock::TToolDock(TToolButtons& buttons, QWidget* parent) : QWidget(parent), model_(buttons) {
  setObjectName("DocLeft");
  // A low main window puts the buttons in more columns side by side.
  auto* column = new TDockColumnLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(1);
  // Table order is the order in the column, while the enum value is the index in buttons_.
  for (const TToolButtonInfo& info : ToolButtonTable()) {
    QToolButton* b = MakeButton(this, info.Name, model_.Extension(info.Button),
                                model_.Section(info.Button));
    buttons_[static_cast<size_t>(info.Button)] = b;
    if (auto* set = qobject_cast<TSelectSetSpeedButton*>(b)) {
      // A copy for the lambdas, which run long after the loop variable is gone.
      const TToolButton which = info.Button;
      connect(set, &TSelectSetSpeedButton::OnSelectionChange, this, [this, which] {
        model_.SelectionChange(which);
        Done();
      });
    }
    b->setIcon(ToolButtonIcon(info.Button, model_.FlyoutChoice()));
    // The filter sees a press before the button does, which lets right presses and fly-outs be
    // handled without subclassing the button.
    b->installEventFilter(this);
    const TToolButton which = info.Button;
    connect(b, &QToolButton::clicked, this, [this, which] {
      model_.Click(which);
      Done();
    });
    column->addWidget(b);
  }
  // The eraser's button is kept out of the layout; its menu stays reachable.
  Button(TToolButton::EraserFlyout)->hide();

  priceLineMenu_ = new QMenu(this);
  priceLineMenu_->setObjectName("PriceLineFlyout");
  static const char* const kItemNames[] = {"OpenLineItem",  "HighLineItem",  "LowLineItem",
                                           "CloseLineItem", "PriceLineItem", "VerticalLineItem"};
  // The items are pictures only; the pointer resting on one names its tool.
  static const char* const kItemHints[] = {"Open line",  "High line",  "Low line",
                                           "Close line", "Price line", "Time (vertical) line"};
  priceLineMenu_->setToolTipsVisible(true);
  // Names and hints have six entries each and are indexed by the item number passed to the model,
  // so the count must not exceed six. Item 1, for example, is the high line in both.
  for (int item = 0; item < kPriceLineFlyoutItems; ++item) {
    QAction* a = priceLineMenu_->addAction(PriceLineItemIcon(item), QString());
    a->setObjectName(kItemNames[item]);
    a->setToolTip(kItemHints[item]);
    connect(a, &QAction::triggered, this, [this, item] {
      model_.ChoosePriceLineItem(item);
      // Refresh does not touch icons, so the fly-out button's picture is changed here to match the
      // choice.
      Button(TToolButton::PriceLineFlyout)->setIcon(PriceLineItemIcon(item));
      Done();
    });
  }
  eraserMenu_ = new QMenu(this);
  eraserMenu_->setObjectName("EraserFlyout");
  static const char* const kEraserNames[] = {"EraseSingleMenuItem", "EraseGroupMenuItem",
                                             "EraseAllMenuItem"};
  // The model numbers eraser items from 1, so the arrays are read at tag - 1: tag 3 is "Erase ALL
  // lines".
  for (int tag = 1; tag <= 3; ++tag) {
    QAction* a =
        eraserMenu_->addAction(ToolButtonIcon(TToolButton::EraserFlyout), kEraserHints[tag - 1]);
    a->setObjectName(kEraserNames[tag - 1]);
    a->setToolTip(kEraserHints[tag - 1]);
    connect(a, &QAction::triggered, this, [this, tag] {
      model_.ChooseEraserItem(tag);
      Done();
    });
  }
  // Must come last, because it goes through every table entry and needs each button to exist.
  Refresh();
}

void TToolDock::Refresh() { Refresh(model_.Hints()); }

void TToolDock::Refresh(const TToolButtons::THints& hints) {
  for (const TToolButtonInfo& info : ToolButtonTable()) {
    QToolButton* b = Button(info.Button);
    FollowSection(b, model_.Extension(info.Button), model_.Section(info.Button));
    // Setting the check from code does not emit clicked, so a refresh cannot trigger a command.
    b->setChecked(model_.IsDown(info.Button));
    b->setEnabled(model_.IsEnabled(info.Button));
    b->setToolTip(QString::fromStdString(hints.Dock[static_cast<size_t>(info.Button)]));
  }
}

void TToolDock::showEvent(QShowEvent* event) {
  // Brings the buttons up to date with changes made while the dock was hidden.
  Refresh();
  QWidget::showEvent(event);
}

void TToolDock::Done() {
  Refresh();
  emit CommandDone();
}

void TToolDock::PopUp(QMenu* menu, QToolButton* button, int y) {
  // Opens level with the press, 30 pixels from the button's left edge and so 2 beyond its 28 pixel
  // width. popup returns at once; the choice arrives later through the action's signal.
  menu->popup(button->mapToGlobal(QPoint(30, y)));
}

bool TToolDock::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
  for (const TToolButtonInfo& info : ToolButtonTable()) {
    QToolButton* b = Button(info.Button);
    // A press on a disabled button finds no match and goes on to Qt's own handling.
    if (watched != b || !b->isEnabled()) continue;
    auto* e = static_cast<QMouseEvent*>(event);
    // Left to the button, which opens its set list itself; the model hears of it only if a set is
    // chosen.
    if (InSetCornerOf(b, e)) return QWidget::eventFilter(watched, event);
    const bool flyout = info.Button == TToolButton::PriceLineFlyout ||
                        info.Button == TToolButton::EraserFlyout;
    if (e->button() == Qt::RightButton) {
      if (info.Button == TToolButton::PriceLineFlyout)
        PopUp(priceLineMenu_, b, static_cast<int>(e->position().y()));
      else if (info.Button == TToolButton::EraserFlyout)
        PopUp(eraserMenu_, b, static_cast<int>(e->position().y()));
      else
        model_.RightPress(info.Button);
      Done();
      // Swallows the press so that the button does not handle it too.
      return true;
    }
    // A fly-out button makes its tool on the press; the click that follows releases the Fib
    // price panel's buttons.
    if (flyout) {
      model_.Press(info.Button);
      // Only a refresh here: CommandDone comes with the click that follows.
      Refresh();
    }
    break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- The Fibonacci price panel ----

TFibPricePanel::TFibPricePanel(TToolButtons& buttons, QWidget* parent)
    : QWidget(parent), model_(buttons) {
  setObjectName("Panel2");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(1);
  static const char* const kNames[] = {"cmdRETup", "cmdRETdn", "cmdAPPup", "cmdAPPdn",
                                       "cmdEXPup", "cmdEXPdn", "FastFibTButton"};
  static const char* const kCaptions[] = {"RET", "RET", "APP", "APP", "EXP", "EXP", "FT"};
  static const char* const kExtensions[] = {"RET", "RET", "APP", "APP", "EXP", "EXP", "fft"};
  // The arrays above follow the order of TFibPanelButton, so a new button needs an entry in each
  // at the same place.
  for (int i = 0; i < kFibPanelButtonCount; ++i) {
    const auto button = static_cast<TFibPanelButton>(i);
    QToolButton* b = MakeButton(this, kNames[i], kExtensions[i], model_.FibSection(button),
                                button == TFibPanelButton::FastFibTime);
    b->setFixedSize(36, 24);
    // The first six are up and down pairs: 2 is APP with an up arrow, 3 is APP with a down arrow,
    // and 6, "FT", has none.
    const bool up = i % 2 == 0 && i < 6;
    b->setText(i < 6 ? QString(kCaptions[i]) + (up ? QChar(0x2191) : QChar(0x2193))
                     : QString(kCaptions[i]));
    b->installEventFilter(this);
    const auto which = static_cast<TFibPanelButton>(i);
    connect(b, &QToolButton::clicked, this, [this, which] {
      model_.FibClick(which);
      Refresh();
      emit CommandDone();
    });
    // The cast holds because every button here has an extension, so MakeButton made a set button.
    // An empty extension would break it, here and in Refresh.
    connect(static_cast<TSelectSetSpeedButton*>(b), &TSelectSetSpeedButton::OnSelectionChange,
            this, [this, which] {
              model_.FibSelectionChange(which);
              Refresh();
              emit CommandDone();
            });
    buttons_[static_cast<size_t>(i)] = b;
    row->addWidget(b);
  }
  auto_ = new QCheckBox("Auto", this);
  auto_->setObjectName("AutoFibCheckBox");
  // Listens to clicked rather than toggled, so that setChecked in Refresh does not call the model
  // again.
  connect(auto_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetAutoFib(on);
    Refresh();
  });
  row->addWidget(auto_);
  row->addStretch(1);
  Refresh();
}

void TFibPricePanel::Refresh() { Refresh(model_.Hints()); }

void TFibPricePanel::Refresh(const TToolButtons::THints& hints) {
  for (int i = 0; i < kFibPanelButtonCount; ++i) {
    const auto which = static_cast<TFibPanelButton>(i);
    QToolButton* b = buttons_[static_cast<size_t>(i)];
    // The fast Fib time button keeps the section it was built with. The others may change theirs
    // with the Auto box, while their extension is simply handed back unchanged.
    if (which != TFibPanelButton::FastFibTime)
      FollowSection(b, static_cast<TSelectSetSpeedButton*>(b)->Extension(),
                    model_.FibSection(which));
    b->setChecked(model_.IsFibDown(which));
    b->setEnabled(model_.IsFibEnabled(which));
    b->setToolTip(QString::fromStdString(hints.Fib[static_cast<size_t>(i)]));
  }
  auto_->setChecked(model_.AutoFib());
  // The Auto box is locked during a tool window session, so the sections cannot switch under the
  // open window.
  auto_->setEnabled(!model_.ToolFormMode());
}

bool TFibPricePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    for (int i = 0; i < kFibPanelButtonCount; ++i) {
      QToolButton* b = buttons_[static_cast<size_t>(i)];
      if (watched != b || !b->isEnabled()) continue;
      // Leaves the loop for the base class, so the press reaches the button and opens its set list
      // instead of going to the model.
      if (InSetCornerOf(b, static_cast<QMouseEvent*>(event))) break;
      model_.FibRightPress(static_cast<TFibPanelButton>(i));
      Refresh();
      emit CommandDone();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vx
