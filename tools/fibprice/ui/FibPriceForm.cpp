/*
 * Shows the state of a palette model as a fixed-width tool window and turns clicks, edits and the
 * main window's calls into calls on that model. Most actions change the model first and then run
 * Refresh, which copies the whole state back to the controls, so a control's own idea of being
 * pressed or ticked does not last. While Refresh runs, refreshing_ keeps the toggles and the bin
 * width from writing back. Right clicks lead to RunDialog. Closing asks the model first, and
 * closingByButton_ ties together the close and hide events that follow, so that the questions come
 * once.
 */
#include "tools/fibprice/ui/FibPriceForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/RollBar.h"
#include "core/ui/Win95ColorButton.h"
#include "tools/fibprice/ui/EndOfWaveDialogs.h"
#include "tools/ratiosets/ui/RatioOptionDialogs.h"

namespace vx {

namespace {

constexpr int kWidth = 186;

using B = TFibPaletteButton;

struct TButtonInfo {
  B Button;
  const char* Name;
  const char* Caption;
};

// The order here is free, since buttons_ is indexed by the enum value and not by the position in
// this table. The values themselves must stay below 11, the size of buttons_.
const TButtonInfo kButtons[] = {
    {B::RetUp, "cmdRETup", "RET\u2191"},   {B::RetDown, "cmdRETdn", "RET\u2193"},
    {B::AppUp, "cmdAPPup", "APP\u2191"},   {B::AppDown, "cmdAPPdn", "APP\u2193"},
    {B::ExpUp, "cmdEXPup", "EXP\u2191"},   {B::ExpDown, "cmdEXPdn", "EXP\u2193"},
    {B::W2, "cmdEOW2", "W2"},              {B::W3, "cmdEOW3", "W3"},
    {B::W4, "cmdEOW4", "W4"},              {B::W5, "cmdEOW5", "W5"},
    {B::WC, "cmdEOWC", "WC"},
};

}  // namespace

TfrmFibPrice::TfrmFibPrice(IFibPriceHost& host, QWidget* parent)
    : QWidget(parent), model_(host), host_(host) {
  setObjectName("frmFibPrice");
  setWindowTitle("Fib Price");
  rollBar_ = new TVxRollBar(this);
  const int top = TRollBar::kBarHeight;

  title_ = new QLabel("End of Wave Projections", this);
  title_->setGeometry(6, top + 3, kWidth - 12, 15);
  for (const TButtonInfo& info : kButtons) {
    auto* b = new QToolButton(this);
    b->setObjectName(info.Name);
    b->setText(QString::fromUtf8(info.Caption));
    b->setCheckable(true);
    // The filter sees right presses before the button does; clicked comes from the left button
    // only.
    b->installEventFilter(this);
    const B which = info.Button;
    connect(b, &QToolButton::clicked, this, [this, which] { ToolClick(which); });
    buttons_[size_t(info.Button)] = b;
    // Relies on W2 to WC being consecutive and numbered after the RET, APP and EXP buttons. W2
    // gives 0 and sits at x = 6, W5 gives 3 and sits at x = 102; the others give a negative
    // number.
    const int wave = int(info.Button) - int(B::W2);
    if (wave >= 0)
      b->setGeometry(6 + wave * 32, top + 20, 30, 24);
    else
      b->hide();  // the main window's panel shows these
  }

  // Each label and button pair takes 58 pixels, so starts 60 apart (3, 63, 123) leave a gap of 2,
  // and the last pair ends at 181, inside kWidth.
  auto colour = [&](const char* caption, const char* name, int x) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(x, top + 52, 28, 20);
    auto* c = new TWin95ColorButton(this);
    c->setObjectName(name);
    c->setGeometry(x + 28, top + 50, 30, 22);
    return c;
  };
  colorRet_ = colour("Ret:", "colorRET", 3);
  colorApp_ = colour("App:", "colorAPP", 63);
  colorExp_ = colour("Exp:", "colorEXP", 123);
  connect(colorRet_, &TWin95ColorButton::OnColorChange, this,
          [this](TWin95ColorButton* c) { model_.Settings.RetColor = c->Color(); });
  connect(colorApp_, &TWin95ColorButton::OnColorChange, this,
          [this](TWin95ColorButton* c) { model_.Settings.AppColor = c->Color(); });
  connect(colorExp_, &TWin95ColorButton::OnColorChange, this,
          [this](TWin95ColorButton* c) { model_.Settings.ExpColor = c->Color(); });

  highLow_ = new QRadioButton("H-L", this);
  highLow_->setObjectName("optHighLowExtremes");
  highLow_->setGeometry(6, top + 78, 60, 18);
  closes_ = new QRadioButton("Closes", this);
  closes_->setObjectName("optCloses");
  closes_->setGeometry(70, top + 78, 80, 18);
  // One connection covers both radio buttons: they share a parent and so exclude each other, and
  // choosing "H-L" toggles this one off, which sets UseCloses to false.
  connect(closes_, &QRadioButton::toggled, this, [this](bool on) {
    if (!refreshing_) model_.UseCloses = on;
  });

  labels_ = new QCheckBox("Labels on", this);
  labels_->setObjectName("chkLabelsOn");
  labels_->setGeometry(6, top + 98, 90, 18);
  showAll_ = new QCheckBox("Show all proj.", this);
  showAll_->setObjectName("ShowAllCheckBox");
  showAll_->setGeometry(6, top + 117, kWidth - 12, 18);
  references_ = new QCheckBox("Show reference lines", this);
  references_->setObjectName("ShowReferenceLinesCheckBox");
  references_->setGeometry(6, top + 136, kWidth - 12, 18);
  // toggled also fires when Refresh calls setChecked, hence the guard. The buttons wired to
  // clicked need none, as setChecked does not emit that signal.
  connect(labels_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_.Settings.LabelsOn = on;
  });
  connect(showAll_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_.Settings.ShowAllProjections = on;
  });
  connect(references_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_.Settings.ShowReferenceLines = on;
  });

  hotPivots_ = new QToolButton(this);
  hotPivots_->setObjectName("cmdHotPivots");
  hotPivots_->setText("Hot pivots");
  hotPivots_->setCheckable(true);
  hotPivots_->setGeometry(100, top + 96, 80, 20);
  connect(hotPivots_, &QToolButton::clicked, this, [this] {
    model_.HotPivotsClick();
    Refresh();
  });

  binLabel_ = new QLabel("Bar width", this);
  binLabel_->setGeometry(6, top + 162, 60, 20);
  binSize_ = new QDoubleSpinBox(this);
  binSize_->setObjectName("BinSizeEdit");
  binSize_->setDecimals(3);
  binSize_->setRange(0, 99.999);
  binSize_->setSingleStep(0.1);
  binSize_->setGeometry(70, top + 160, 80, 22);
  // The box rounds to three decimals and clamps to 0 to 99.999. The guard keeps such an adjusted
  // number from replacing the model's own value when Refresh shows it.
  connect(binSize_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    if (!refreshing_) model_.BinSizeChanged(v);
  });
  details_ = new QPushButton("Detail table...", this);
  details_->setObjectName("showDetailsButton");
  details_->setGeometry(6, top + 188, kWidth - 12, 23);
  connect(details_, &QPushButton::clicked, this, [this] { model_.ShowDetails(); });
  clear_ = new QPushButton("Clear", this);
  clear_->setObjectName("ClearButton");
  clear_->setToolTip("Start over");
  clear_->setGeometry(6, top + 216, 85, 23);
  connect(clear_, &QPushButton::clicked, this, [this] { model_.ClearClick(); });
  save_ = new QPushButton("Save...", this);
  save_->setObjectName("SaveButton");
  save_->setGeometry(95, top + 216, 85, 23);
  connect(save_, &QPushButton::clicked, this, [this] { model_.SaveClick(); });

  // "Close" and "Help" get their place in Refresh, because it depends on the height of the mode.
  close_ = new QPushButton("Close", this);
  close_->setObjectName("cmdClose");
  help_ = new QPushButton("Help", this);
  help_->setObjectName("cmdHelp");
  connect(close_, &QPushButton::clicked, this, [this] { CloseClick(); });
  connect(help_, &QPushButton::clicked, this,
          [this] { ShowHelpContext(model_.HelpContext()); });
  // Must stay last: it ends in Refresh, which touches nearly all the controls made above.
  ShowEndOfWaveMode();
}

TfrmFibPrice::~TfrmFibPrice() = default;

// Gives null when no child has that object name, so a renamed control shows up only at run time.
QWidget* TfrmFibPrice::Control(const char* name) const {
  return findChild<QWidget*>(QString::fromLatin1(name));
}

// Needs no knowledge of what changed: it sets everything from the model, so callers run it after
// any change to the model that the window should show.
void TfrmFibPrice::Refresh() {
  refreshing_ = true;
  const TFibPriceSettings& s = model_.Settings;
  colorRet_->SetColor(s.RetColor);
  colorApp_->SetColor(s.AppColor);
  colorExp_->SetColor(s.ExpColor);
  (model_.UseCloses ? closes_ : highLow_)->setChecked(true);
  labels_->setChecked(s.LabelsOn);
  showAll_->setChecked(s.ShowAllProjections);
  references_->setChecked(s.ShowReferenceLines);
  // At most one tool button ends up down. This also undoes the toggle that a checkable button
  // makes by itself when clicked.
  for (const TButtonInfo& info : kButtons)
    buttons_[size_t(info.Button)]->setChecked(model_.Down == info.Button);
  hotPivots_->setVisible(model_.HotPivotsShown);
  hotPivots_->setChecked(model_.HotPivotsDown);
  binSize_->setValue(model_.BinSize);

  rollBar_->SetCaption(model_.Caption());
  labels_->setVisible(model_.LabelsShown());
  for (QWidget* w : std::initializer_list<QWidget*>{binLabel_, binSize_, details_, clear_, save_})
    w->setVisible(model_.CppControlsShown());
  const int height = model_.Height();
  // A rolled-up palette keeps its small size; setting the full height here would open it. The
  // buttons below are still placed for the full height: with 202 they start at y = 169.
  if (!rollBar_->IsRolledUp()) setFixedSize(kWidth, height);
  close_->setGeometry(6, height - 10 - 23, 85, 23);
  help_->setGeometry(95, height - 10 - 23, 85, 23);
  refreshing_ = false;
}

// ---- IFibPricePalette ----

void TfrmFibPrice::ShowAt(int screenX, int screenY) {
  // Settings are read again at each showing, and the controls are filled before the window
  // appears.
  model_.LoadSettings();
  Refresh();
  move(screenX, screenY);
  show();
  raise();
}

void TfrmFibPrice::Hide() { hide(); }

void TfrmFibPrice::RollDownIfLow() {
  // The call is a toggle, so without the check it would roll up a palette that is open.
  if (rollBar_->IsRolledUp()) rollBar_->ToggleRollUp();
}

void TfrmFibPrice::ReleaseToolButtons() {
  model_.ReleaseToolButtons();
  Refresh();
}

void TfrmFibPrice::ShowEndOfWaveMode() {
  model_.ShowEndOfWaveMode();
  Refresh();
}

// Sets the model's field directly instead of calling BinSizeChanged, so a width that comes from
// outside is shown but not reported as a user's edit.
void TfrmFibPrice::ShowBinSize(double binSize) {
  model_.BinSize = binSize;
  Refresh();
}

void TfrmFibPrice::ShowCustomPriceProjectionMode() {
  model_.ShowCustomPriceProjectionMode();
  Refresh();
}

void TfrmFibPrice::StartCustomPriceProjection() {
  model_.StartCustomPriceProjection();
  Refresh();
}

void TfrmFibPrice::LoadSettings() {
  model_.LoadSettings();
  Refresh();
}

void TfrmFibPrice::SetHotPivots(bool down) {
  model_.SetHotPivots(down);
  Refresh();
}

// Accepts only the numbers from 0 to ExpDown, so the wave buttons can't be reached from the panel.
// The true tells the model that the click came from the main window.
void TfrmFibPrice::PanelButtonClick(int button) {
  if (button < 0 || button > int(B::ExpDown)) return;
  model_.ToolClick(static_cast<B>(button), true);
  Refresh();
}

void TfrmFibPrice::PanelButtonMouseDown(int button) {
  if (button < 0 || button > int(B::ExpDown)) return;
  RightClick(static_cast<B>(button), true);
}

// ---- Handlers ----

void TfrmFibPrice::ToolClick(TFibPaletteButton button) {
  model_.ToolClick(button);
  Refresh();
}

void TfrmFibPrice::RightClick(TFibPaletteButton button, bool fromMainForm) {
  // The host's "Auto" box counts only for the main window's buttons; a right click on the palette
  // itself passes false whatever the box says.
  RunDialog(TFibPricePalette::DialogOf(button), fromMainForm && host_.AutoFibTicked());
}

void TfrmFibPrice::RunDialog(const TFibPaletteDialog& dialog, bool autoFib) {
  // The palette takes the dialog's answer as it comes: the tool reads its section when it is
  // made.
  if (const auto* ratio = std::get_if<TRatioDialogKind>(&dialog)) {
    RunRatioDialog(*ratio, this, autoFib);
  } else {
    // The variant must hold an end-of-wave kind by now, or std::get throws.
    const std::unique_ptr<TfrmEndOfWave> eow =
        MakeEndOfWaveDialog(std::get<TEndOfWaveDialogKind>(dialog), this);
    ExecModal(*eow);
  }
}

// The flag is raised only after the model has agreed, so closeEvent, which runs inside close(),
// does not ask again. It is cleared afterwards in case no hide event came to do so.
void TfrmFibPrice::CloseClick() {
  if (!model_.CloseClick()) return;
  closingByButton_ = true;
  close();
  closingByButton_ = false;
}

void TfrmFibPrice::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    RunDialog(TRatioDialogKind::PriceApp, false);
    return;
  }
  QWidget::mousePressEvent(event);
}

bool TfrmFibPrice::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    for (const TButtonInfo& info : kButtons)
      if (watched == buttons_[size_t(info.Button)]) {
        RightClick(info.Button);
        // Ends the event here. Passed on, a right press would go from the button to the palette's
        // background and open the APP dialog as well.
        return true;
      }
  return QWidget::eventFilter(watched, event);
}

void TfrmFibPrice::closeEvent(QCloseEvent* event) {
  // Closed from its title bar: the same questions as "Close".
  if (!closingByButton_ && !model_.CloseClick()) {
    event->ignore();
    return;
  }
  closingByButton_ = true;  // the hide that follows is part of the close
  // Runs only once the close is certain; a refused close has returned above with the model left
  // open.
  model_.Closing();
  Refresh();
  event->accept();
}

// A hide that is not part of a close, such as Hide(), ends the session through the host. The flag
// is cleared each time so that the next plain hide counts again.
void TfrmFibPrice::hideEvent(QHideEvent* event) {
  if (!closingByButton_) host_.EndToolFormSession();
  closingByButton_ = false;
  QWidget::hideEvent(event);
}

}  // namespace vx
