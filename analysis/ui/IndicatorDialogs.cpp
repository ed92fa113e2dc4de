/*
 * Builds option dialogs from form tables and keeps their controls in step with a plain model,
 * Form. User input goes through ControlChanged into Form, and ShowValues carries Form back to the
 * controls with loading_ set, so that it isn't taken for input. The pane dialog rebuilds its
 * pane's analysis on each accepted change and holds the earlier one until OK or Cancel; it needs
 * Setup before it is shown. The overlay dialog leaves the price pane alone until OK. The two
 * functions at the end pick the table by element name and run the dialog modally.
 */
#include "analysis/ui/IndicatorDialogs.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "charts/panes/ui/VxChartBox.h"
#include "core/settings/Folders.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/HelpService.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "core/services/Prompts.h"
#include "core/ui/QtText.h"
#include "platform/canvas/QtColors.h"

namespace vx {

namespace {

std::string DeskIniPath() { return RootPath(GetDeskIniName()); }

void ColorCaption(QWidget* w, TColor color) {
  w->setStyleSheet(QStringLiteral("color: %1").arg(QColorOfColor(color).name()));
}

// A spin box of a field: its range, decimals, step and the "%" it shows.
template <class Spin>
void SetUpSpin(Spin* spin, const TFormField& f) {
  if (f.HasRange())
    spin->setRange(f.Min, f.Max);
  else
    spin->setRange(-9999, 9999);  // no range of its own
  if (f.Percent) spin->setSuffix(QStringLiteral("%"));
  // With tracking on, valueChanged comes with the keys as they are typed, not only when the field
  // loses the focus.
  spin->setKeyboardTracking(true);
}

}  // namespace

// ---- the form on the table ----

TIndicatorFormDialog::TIndicatorFormDialog(const TFormSpec& spec, QWidget* owner)
    : QDialog(owner), Form(spec) {
  setObjectName(Q(spec.ClassName));
  setWindowTitle(Q(spec.Caption));
  auto* layout = new QVBoxLayout(this);
  body_ = new QWidget(this);
  layout->addWidget(body_);
  Build();

  auto* buttons = buttons_ = new QHBoxLayout;
  buttons->addStretch();
  cmdOk = new QPushButton(QStringLiteral("OK"), this);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdOk->setDefault(true);
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  layout->addLayout(buttons);
  // reject is virtual, so the pane dialog's override, which restores the pane, runs for this
  // button as well as for Escape. OK is left unconnected here: each derived dialog connects its
  // own OkClick.
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
  ShowValues();
}

void TIndicatorFormDialog::Build() {
  const TFormSpec& spec = Form.Spec;
  auto* grid = new QGridLayout(body_);
  // Headings take grid row 0 and push the fields down by one: a field of Row 2 then lands in grid
  // row 3.
  const int top = spec.ColumnHeadings.empty() ? 0 : 1;
  for (const auto& [column, text] : spec.ColumnHeadings)
    grid->addWidget(new QLabel(Q(text), body_), 0, column);
  for (size_t i = 0; i < spec.Fields.size(); ++i) {
    const TFormField& f = spec.Fields[i];
    QWidget* control = MakeControl(int(i));
    // One control is added per field in table order, so the same index serves controls_,
    // Spec.Fields, Form.Values and Form.Acceptable. Skipping a field would shift all that follow.
    controls_.push_back(control);
    if (f.Kind == TFieldKind::Check || f.Kind == TFieldKind::Choice) {
      grid->addWidget(control, f.Row + top, f.Column);
      continue;
    }
    // Numbers and lists keep their own width at the right of their cell, after their label.
    auto* cell = new QWidget(body_);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    if (!f.Caption.empty()) {
      auto* label = new QLabel(Q(f.Caption), cell);
      label->setBuddy(control);
      row->addWidget(label);
    }
    row->addStretch();
    row->addWidget(control);
    control->setParent(cell);
    grid->addWidget(cell, f.Row + top, f.Column);
  }
  if (!spec.Presets.empty()) {
    auto* presets = new QHBoxLayout;
    for (size_t p = 0; p < spec.Presets.size(); ++p) {
      auto* button = new QPushButton(Q(spec.Presets[p].Caption), body_);
      // The preset fills the model first, ShowValues then copies it silently, and the single
      // ValuesChanged rebuilds the indicator once, however many fields the preset sets.
      connect(button, &QPushButton::clicked, this, [this, p] {
        Form.ApplyPreset(int(p));
        ShowValues();
        ValuesChanged();
      });
      presets->addWidget(button);
    }
    // The presets go in the first row after the fields; the column span of -1 stretches them to
    // the right edge.
    grid->addLayout(presets, grid->rowCount(), 0, 1, -1);
  }
}

// Makes the control and connects its signals under the field's index. Starting values aren't set
// here; they come with ShowValues. In a PlainSpinEdits form a spin box's input is passed on as
// acceptable whatever its text.
QWidget* TIndicatorFormDialog::MakeControl(int i) {
  const TFormField& f = Form.Spec.Fields[size_t(i)];
  const bool plain = Form.Spec.PlainSpinEdits;
  switch (f.Kind) {
    case TFieldKind::Integer: {
      auto* spin = new QSpinBox(body_);
      SetUpSpin(spin, f);
      spin->setSingleStep(int(f.Step));
      connect(spin, &QSpinBox::valueChanged, this, [this, i, spin, plain](int v) {
        ControlChanged(i, v, plain || spin->hasAcceptableInput());
      });
      // valueChanged is silent while the text is no valid value, for example when the field has
      // been emptied: value() keeps the last number and only the text changes. Watching the editor
      // catches this and marks the field as not acceptable. When one key raises both signals,
      // ControlChanged drops the second as no change.
      connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, [this, i, spin, plain] {
        ControlChanged(i, spin->value(), plain || spin->hasAcceptableInput());
      });
      return spin;
    }
    case TFieldKind::Decimal: {
      auto* spin = new QDoubleSpinBox(body_);
      // Decimals are set before the range because the spin box rounds its limits to them: with the
      // default of 2, a limit of 0.618 would become 0.62.
      spin->setDecimals(f.Decimals);
      SetUpSpin(spin, f);
      spin->setSingleStep(f.Step);
      connect(spin, &QDoubleSpinBox::valueChanged, this, [this, i, spin, plain](double v) {
        ControlChanged(i, v, plain || spin->hasAcceptableInput());
      });
      connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, [this, i, spin, plain] {
        ControlChanged(i, spin->value(), plain || spin->hasAcceptableInput());
      });
      return spin;
    }
    case TFieldKind::Check: {
      auto* check = new QCheckBox(Q(f.Caption), body_);
      if (f.Color >= 0) ColorCaption(check, f.Color);
      // clicked, like activated and idClicked below, comes from the user only and not from a value
      // set in code, so loading_ matters just for the spin boxes.
      connect(check, &QCheckBox::clicked, this,
              [this, i](bool on) { ControlChanged(i, on, true); });
      return check;
    }
    case TFieldKind::List: {
      auto* list = new QComboBox(body_);
      for (const std::string& item : f.Items) list->addItem(Q(item));
      connect(list, &QComboBox::activated, this,
              [this, i](int index) { ControlChanged(i, index, true); });
      return list;
    }
    case TFieldKind::Choice: {
      auto* box = new QWidget(body_);
      auto* row = new QHBoxLayout(box);
      row->setContentsMargins(0, 0, 0, 0);
      auto* group = new QButtonGroup(box);
      for (size_t k = 0; k < f.Items.size(); ++k) {
        auto* radio = new QRadioButton(Q(f.Items[k]), box);
        // The button's id is what the model stores: with ItemCodes {2, 5} the second radio button
        // stores 5, without codes it stores its position 1. ShowValues finds the button again by
        // the same id.
        group->addButton(radio, f.ItemCodes.empty() ? int(k) : f.ItemCodes[k]);
        row->addWidget(radio);
      }
      connect(group, &QButtonGroup::idClicked, this,
              [this, i](int code) { ControlChanged(i, code, true); });
      return box;
    }
  }
  return nullptr;
}

// Stores a control's value and acceptability in the model and goes on only if either differs from
// before. A text that turns bad while the number stays the same therefore still counts as a
// change.
void TIndicatorFormDialog::ControlChanged(int i, double value, bool acceptable) {
  if (loading_) return;
  const bool changed = Form.Values[size_t(i)] != value || Form.Acceptable[size_t(i)] != acceptable;
  Form.Values[size_t(i)] = value;
  Form.Acceptable[size_t(i)] = acceptable;
  if (!changed) return;
  // Enabling follows the choices.
  for (size_t k = 0; k < controls_.size(); ++k) controls_[k]->setEnabled(Form.IsEnabled(int(k)));
  // A choice that is not a setting (which oscillator a preset fills) changes no indicator.
  if (Form.Spec.Fields[size_t(i)].Stored) ValuesChanged();
}

void TIndicatorFormDialog::ShowValues() {
  // The former flag is put back at the end instead of false, because Setup calls this while it is
  // loading itself and must stay so afterwards.
  const bool wasLoading = loading_;
  loading_ = true;
  for (size_t i = 0; i < controls_.size(); ++i) {
    const TFormField& f = Form.Spec.Fields[i];
    QWidget* c = controls_[i];
    const double v = Form.Values[i];
    if (auto* spin = qobject_cast<QSpinBox*>(c)) {
      // The upper end is set before the value, which would otherwise be cut to the old one: with a
      // maximum of 50 raised to 200, a value of 120 would show as 50.
      if (f.HasRange()) spin->setMaximum(int(Form.Upper[i]));
      spin->setValue(int(v));
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(c)) {
      if (f.HasRange()) spin->setMaximum(Form.Upper[i]);
      spin->setValue(v);
    } else if (auto* check = qobject_cast<QCheckBox*>(c)) {
      check->setChecked(v != 0);
    } else if (auto* list = qobject_cast<QComboBox*>(c)) {
      list->setCurrentIndex(int(v));
    } else if (auto* group = c->findChild<QButtonGroup*>()) {
      // A code that no button has leaves the radio buttons as they are.
      if (QAbstractButton* b = group->button(int(v))) b->setChecked(true);
    }
    c->setEnabled(Form.IsEnabled(int(i)));
    // Signals are ignored while loading, so a mark left by an earlier bad text has to be cleared
    // here.
    Form.Acceptable[i] = true;
  }
  loading_ = wasLoading;
}

QWidget* TIndicatorFormDialog::Control(const std::string& key) const {
  const int i = Form.Spec.IndexOf(key);
  return i < 0 ? nullptr : controls_[size_t(i)];
}

QPushButton* TIndicatorFormDialog::Button(const std::string& caption) const {
  // The search goes through nested widgets too, so it finds the preset buttons in body_ as well as
  // the bottom row.
  for (auto* b : findChildren<QPushButton*>())
    if (b->text() == Q(caption)) return b;
  return nullptr;
}

QWidget* TIndicatorFormDialog::FieldInError() const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (!Form.Acceptable[i]) return controls_[i];
  return nullptr;
}

void TIndicatorFormDialog::HelpClick() {
  if (Form.Spec.HelpContext > 0) ShowHelpContext(Form.Spec.HelpContext);
}

// ---- time-pane dialogs ----

TTimeWindowIndicatorBaseForm::TTimeWindowIndicatorBaseForm(const TFormSpec& spec, QWidget* owner)
    : TIndicatorFormDialog(spec, owner) {
  ColorCaption(cmdOk, clGreen);
  ColorCaption(cmdCancel, clMaroon);
  ColorCaption(cmdHelp, clNavy);
  connect(cmdOk, &QPushButton::clicked, this, [this] { OkClick(); });
}

void TTimeWindowIndicatorBaseForm::Setup(IIndicatorWindow& window, IIndicatorPane& pane) {
  window_ = &window;
  pane_ = &pane;
  Form.BarCount = window.RealBarCount();
  loading_ = true;
  if (Form.Spec.PlainSpinEdits) Form.ApplyLimits();
  // Kept aside until the dialog closes: Cancel puts it back.
  earlier_ = pane.TakeAnalysis();
  // An empty pane, or an analysis that Load turns down, leads to the stored defaults. The analysis
  // taken stays in earlier_ either way.
  if (!(earlier_ && Form.Spec.Load(*earlier_, Form))) Form.LoadDefaults(DeskIniPath());
  Form.ApplyLimits();
  ShowValues();
  // The flag must be cleared first, since ReadChoicesAndRedraw returns at once while it is set.
  // The indicator is thus built once, after all controls are filled.
  loading_ = false;
  ReadChoicesAndRedraw();
}

void TTimeWindowIndicatorBaseForm::ReadChoicesAndRedraw() {
  if (loading_ || !pane_ || !window_) return;
  if (!Form.Spec.PlainSpinEdits && !Form.AllAcceptable()) return;
  // Validate shows its message itself; on failure the pane is left with what it has.
  if (!Validate()) return;
  pane_->SetAnalysis(Form.Spec.MakePane(Form, window_->AnalysisView(), pane_->AnalysisPane()));
}

bool TTimeWindowIndicatorBaseForm::Validate() {
  if (Form.Validate()) return true;
  ShowSettingsExceedBarsMessage();
  return false;
}

void TTimeWindowIndicatorBaseForm::SaveDefaults() { Form.SaveDefaults(DeskIniPath()); }

void TTimeWindowIndicatorBaseForm::OkClick() {
  // OK builds nothing, as the last accepted change already put its analysis on the pane. A bad
  // field takes the focus, and a failed Validate has shown its message; in both cases the dialog
  // stays open.
  if (QWidget* bad = FieldInError(); bad && !Form.Spec.PlainSpinEdits) {
    bad->setFocus();
  } else if (Validate()) {
    SaveDefaults();
    // The earlier analysis is given up only now that the new settings are accepted; until here
    // Cancel could still restore it.
    earlier_.reset();
    accept();
  }
  if (window_) window_->UpdateMainCommands();
}

// Restoring moves the earlier analysis back over the one built by the dialog. Without an earlier
// one, the pane itself is closed.
void TTimeWindowIndicatorBaseForm::reject() {
  if (pane_ && window_) {
    if (earlier_)
      pane_->SetAnalysis(std::move(earlier_));
    else
      window_->ClosePane(*pane_);  // the pane was opened for this dialog
    // Clearing the pointer keeps a second reject or a late change from touching a pane that may be
    // closed.
    pane_ = nullptr;
  }
  QDialog::reject();
}

// ---- overlay dialogs ----

TOverlayIndicatorForm::TOverlayIndicatorForm(const TFormSpec& spec, TVxChartBox* activeBox,
                                             QWidget* owner)
    : TIndicatorFormDialog(spec, owner), box_(activeBox) {
  connect(cmdOk, &QPushButton::clicked, this, [this] { OkClick(); });
  auto add = [&](const char* caption, std::function<void()> click) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    // Index 1 is just right of the stretch, so each new button goes left of those added before:
    // adding Remove, None, All gives All, None, Remove, OK, Cancel, Help.
    buttons_->insertWidget(1, b);
    connect(b, &QPushButton::clicked, this, std::move(click));
  };
  if (spec.RemoveButton)
    add("Remove", [this] {
      // Remove doesn't empty the slot: it goes through OK with nothing drawn, which also stores
      // that as the defaults. ShowValues comes first because it clears bad-field marks that would
      // stop OkClick.
      Form.SetAllDrawn(false);
      ShowValues();
      OkClick();
    });
  if (spec.AllNoneButtons) {
    add("None", [this] {
      Form.SetAllDrawn(false);
      ShowValues();
    });
    add("All", [this] {
      Form.SetAllDrawn(true);
      ShowValues();
    });
  }
  const TTiMainWindowAnalysis* shown =
      box_ ? OverlayAnalysis(*box_, OverlaySlotOf(spec.ElementName)) : nullptr;
  if (!(shown && spec.Load(*shown, Form))) {
    Form.LoadDefaults(DeskIniPath());
    // Only defaults are limited to the chart's bars; settings loaded from a shown overlay are
    // taken as they are.
    if (box_ && box_->Chart && box_->Chart->RealBarCount() > 0) {
      Form.BarCount = box_->Chart->RealBarCount();
      Form.ApplyLimits();
    }
  }
  ShowValues();
}

void TOverlayIndicatorForm::OkClick() {
  // Settings a field does not accept are neither stored nor drawn.
  if (QWidget* bad = FieldInError()) {
    bad->setFocus();
    return;
  }
  // The defaults are stored even without a price pane.
  Form.SaveDefaults(DeskIniPath());
  if (box_) {
    // The overlay is made first because the analysis is built over the view inside it. Moving it
    // into the slot frees the overlay that was there.
    auto overlay = std::make_unique<TIndicatorOverlay>(*box_);
    overlay->SetAnalysis(Form.Spec.MakeOverlay(Form, overlay->View()));
    box_->Overlays[OverlaySlotOf(Form.Spec.ElementName)] = std::move(overlay);
    box_->Refresh();
  }
  accept();
}

// ---- opening them ----

int ShowIndicatorDialog(const std::string& elementName, IIndicatorWindow& window,
                        IIndicatorPane& pane, QWidget* owner) {
  const TFormSpec* spec = FormSpecOf(elementName);
  // An unknown name or an overlay's name ends here, before the pane is touched.
  if (!spec || spec->IsOverlay()) return QDialog::Rejected;
  TTimeWindowIndicatorBaseForm dialog(*spec, owner);
  // Setup comes before the modal loop, so the pane already shows the indicator, if its settings
  // are valid, when the dialog opens.
  dialog.Setup(window, pane);
  return ExecModal(dialog);
}

int ShowOverlayDialog(const std::string& elementName, TVxChartBox* activeBox, QWidget* owner) {
  const TFormSpec* spec = FormSpecOf(elementName);
  if (!spec || !spec->IsOverlay()) return QDialog::Rejected;
  TOverlayIndicatorForm dialog(*spec, activeBox, owner);
  return ExecModal(dialog);
}

}  // namespace vx
