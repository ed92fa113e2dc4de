/*
 * Builds a ratio tool's option dialog from its spec and joins each control to the dialog model.
 * The constructor creates the panel and the switches' controls, and ShowSwitches then fills them
 * from the model. User edits go straight to the model; check boxes and radio buttons also run
 * ShowSwitches again so that other switches follow. OkClick asks the model to accept, then closes
 * the dialog or points at what was refused. The functions at the end turn a kind into an open
 * dialog.
 */
#include "tools/ratiosets/ui/RatioOptionDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/services/MessagePrompt.h"
#include "core/ui/ChildWidgets.h"
#include "core/ui/HelpService.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/Win95ColorButton.h"
#include "tools/ToolDialogs.h"
#include "tools/ratiosets/ui/VxRatiosSetup.h"

namespace vx {

using Kind = TRatioSwitch::Kind;

TfrmRatioOptions::TfrmRatioOptions(TRatioDialogKind kind, bool autoFib, QWidget* parent)
    : QDialog(parent), model_(kind, autoFib) {
  const TRatioDialogSpec& spec = model_.Spec();
  setObjectName(spec.ClassName);
  setWindowTitle(spec.Caption);
  auto* row = new QHBoxLayout(this);
  if (spec.Panel.HasInternal)
    panel_ = new TVxRatiosWithInternal(this);
  else
    panel_ = new TVxRatiosWithSetsSetup(this);
  panel_->setObjectName("RatiosSetup");
  // The panel is attached to an object of model_, and members are destroyed before QWidget deletes
  // its children; hence the explicit deletion in the destructor.
  panel_->Attach(model_.Panel());
  row->addWidget(panel_, 0, Qt::AlignTop);

  auto* side = new QVBoxLayout;
  row->addLayout(side);
  // Keyed by group title: switches with the same title share one box, placed where the first of
  // them comes in the table.
  std::map<std::string, QGroupBox*> groups;
  // Puts a switch into its group box, or straight into the side column when its group title is
  // empty. Pass either a widget or a finished layout; a layout wins and the widget is then
  // ignored.
  auto place = [&](const TRatioSwitch& s, QWidget* w, QLayout* own = nullptr) {
    if (*s.Group) {
      QGroupBox*& g = groups[s.Group];
      if (!g) {
        g = new QGroupBox(s.Group, this);
        g->setLayout(new QVBoxLayout);
        side->addWidget(g);
      }
      if (own)
        static_cast<QVBoxLayout*>(g->layout())->addLayout(own);
      else
        g->layout()->addWidget(w);
    } else if (own) {
      side->addLayout(own);
    } else {
      side->addWidget(w);
    }
  };
  for (int i = 0; i < static_cast<int>(spec.Switches.size()); ++i) {
    const TRatioSwitch& s = spec.Switches[size_t(i)];
    switch (s.Type) {
      case Kind::Check: {
        auto* b = new QCheckBox(s.Caption, this);
        b->setObjectName(s.Control);
        // clicked comes from the user, not from setChecked, so the refresh below cannot call
        // itself. It is needed because the new value may change which switches are enabled.
        connect(b, &QCheckBox::clicked, this, [this, i](bool on) {
          model_.SetValue(i, on ? 1 : 0);
          ShowSwitches();
        });
        controls_[s.Control] = b;
        place(s, b);
        break;
      }
      case Kind::Radio: {
        QGroupBox* box = *s.Group ? nullptr : new QGroupBox(this);
        auto* layout = new QVBoxLayout;
        // The button group limits exclusivity to this pair. Radio buttons are otherwise exclusive
        // among siblings, so two pairs in one group box would clear each other. The first caption
        // is stored as 0, the second as 1.
        auto* exclusive = new QButtonGroup(this);
        for (int option = 0; option < 2; ++option) {
          auto* r = new QRadioButton(option ? s.Caption2 : s.Caption, this);
          exclusive->addButton(r);
          r->setObjectName(option ? s.Control2 : s.Control);
          connect(r, &QRadioButton::clicked, this, [this, i, option] {
            model_.SetValue(i, option);
            ShowSwitches();
          });
          controls_[option ? s.Control2 : s.Control] = r;
          layout->addWidget(r);
        }
        if (box) {
          box->setLayout(layout);
          side->addWidget(box);
        } else {
          place(s, nullptr, layout);
        }
        break;
      }
      case Kind::Number: {
        auto* line = new QHBoxLayout;
        auto* spin = new QSpinBox(this);
        spin->setObjectName(s.Control);
        // The range is set before valueChanged is connected: with a Min of 1 the spin box moves
        // from 0 to 1 here, and that must not overwrite the model's value.
        spin->setRange(s.Min, s.Max);
        spin->setWrapping(true);
        spin->setAccelerated(true);
        auto* label = new QLabel(s.Caption, this);
        label->setBuddy(spin);
        line->addWidget(label);
        line->addWidget(spin);
        connect(spin, &QSpinBox::valueChanged, this, [this, i](int v) { model_.SetValue(i, v); });
        controls_[s.Control] = spin;
        place(s, nullptr, line);
        break;
      }
      case Kind::Text: {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(s.Control);
        connect(edit, &QLineEdit::textEdited, this,
                [this, i](const QString& t) { model_.SetText(i, t.toStdString()); });
        controls_[s.Control] = edit;
        place(s, edit);
        break;
      }
      case Kind::Color: {
        auto* line = new QHBoxLayout;
        auto* button = new TWin95ColorButton(this);
        button->setObjectName(s.Control);
        button->SetButtonCaption("&More...");
        line->addWidget(new QLabel(s.Caption, this));
        line->addWidget(button);
        line->addStretch(1);
        connect(button, &TWin95ColorButton::OnColorChange, this,
                [this, i](TWin95ColorButton* b) { model_.SetValue(i, b->Color()); });
        controls_[s.Control] = button;
        place(s, nullptr, line);
        break;
      }
    }
  }
  side->addStretch(1);
  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  help_ = new QPushButton("Help", this);
  cancel_ = new QPushButton("Cancel", this);
  for (QPushButton* b : {ok_, help_, cancel_}) side->addWidget(b);
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  const int help = spec.HelpContext;
  connect(help_, &QPushButton::clicked, this, [help] { ShowHelpContext(help); });
  ShowSwitches();
}

// The controls go while the models they reach stand (core/ui/ChildWidgets.h).
TfrmRatioOptions::~TfrmRatioOptions() { DeleteChildWidgets(*this); }

// Returns null for a name that no switch uses. Both buttons of a radio pair are listed, each under
// its own name.
QWidget* TfrmRatioOptions::Control(const std::string& name) const {
  const auto at = controls_.find(name);
  return at == controls_.end() ? nullptr : at->second;
}

// Copies values and enabled states from the model to the controls. It must run after the
// constructor has created them, because the controls it looks up are used without a null test.
void TfrmRatioOptions::ShowSwitches() {
  const TRatioDialogSpec& spec = model_.Spec();
  for (int i = 0; i < static_cast<int>(spec.Switches.size()); ++i) {
    const TRatioSwitch& s = spec.Switches[size_t(i)];
    const bool enabled = model_.Enabled(i);
    QWidget* w = Control(s.Control);
    // Without this, setValue would fire valueChanged and write back into the model. The second
    // radio button needs no blocker, as only its clicked signal is connected and setChecked does
    // not emit that.
    QSignalBlocker block(w);
    switch (s.Type) {
      case Kind::Check:
        static_cast<QCheckBox*>(w)->setChecked(model_.Value(i) != 0);
        break;
      case Kind::Radio: {
        QWidget* second = Control(s.Control2);
        static_cast<QRadioButton*>(model_.Value(i) ? second : w)->setChecked(true);
        second->setEnabled(enabled);
        break;
      }
      case Kind::Number:
        static_cast<QSpinBox*>(w)->setValue(model_.Value(i));
        break;
      case Kind::Text:
        // A field being typed in is left alone, as setText would move the cursor to the end.
        if (!w->hasFocus()) static_cast<QLineEdit*>(w)->setText(QString::fromStdString(model_.Text(i)));
        break;
      case Kind::Color:
        static_cast<TWin95ColorButton*>(w)->SetColor(model_.Value(i));
        break;
    }
    w->setEnabled(enabled);
  }
}

// The dialog closes only when Accept reports no refusal. A refusal naming a panel row is handled
// first, then one with just a message; with neither, the dialog simply stays open.
void TfrmRatioOptions::OkClick() {
  const auto refused = model_.Accept();
  if (!refused) {
    accept();
    return;
  }
  if (refused->Row >= 0) {
    if (refused->Message.empty())
      QApplication::beep();
    else
      ShowMessageBox(refused->Message);
    // A negative Edit is raised to 0, so a refusal with Row 2 and Edit -1 focuses edit 0 of row 2.
    panel_->Edit(refused->Row, std::max(refused->Edit, 0))->setFocus();
    return;
  }
  if (!refused->Message.empty()) {
    ShowMessageBox(refused->Message);
    if (refused->Switch >= 0)
      if (QWidget* w = Control(model_.Spec().Switches[size_t(refused->Switch)].Control))
        w->setFocus();
  }
}

// This class and those below differ only in the kind they pass, which selects the spec. Just the
// Ret and App dialogs take autoFib; the rest pass false.
TfrmPriceRatioRet::TfrmPriceRatioRet(QWidget* parent, bool autoFib)
    : TfrmRatioOptions(TRatioDialogKind::PriceRet, autoFib, parent) {}
TfrmPriceRatioApp::TfrmPriceRatioApp(QWidget* parent, bool autoFib)
    : TfrmRatioOptions(TRatioDialogKind::PriceApp, autoFib, parent) {}
TfrmPriceRatioExp::TfrmPriceRatioExp(QWidget* parent)
    : TfrmRatioOptions(TRatioDialogKind::PriceExp, false, parent) {}
TfrmTratio2dates::TfrmTratio2dates(QWidget* parent)
    : TfrmRatioOptions(TRatioDialogKind::Time2, false, parent) {}
TfrmTratio3dates::TfrmTratio3dates(QWidget* parent)
    : TfrmRatioOptions(TRatioDialogKind::Time3, false, parent) {}
TfrmPctPrice::TfrmPctPrice(QWidget* parent)
    : TfrmRatioOptions(TRatioDialogKind::PricePct, false, parent) {}
TfrmRaoptions::TfrmRaoptions(QWidget* parent)
    : TfrmRatioOptions(TRatioDialogKind::RetAngle, false, parent) {}
TfrmGannAngles::TfrmGannAngles(QWidget* parent)
    : TfrmRatioOptions(TRatioDialogKind::Gann, false, parent) {}
TfrmAndrewsOptions::TfrmAndrewsOptions(QWidget* parent)
    : TfrmRatioOptions(TRatioDialogKind::Andrews, false, parent) {}
TfrmBabsonOptions::TfrmBabsonOptions(QWidget* parent)
    : TfrmRatioOptions(TRatioDialogKind::Babson, false, parent) {}

// The caller owns the dialog although owner is also its Qt parent; deleting the dialog removes it
// from the parent. autoFib is dropped for kinds whose class does not take it. A new kind needs a
// case here, or the result is null.
std::unique_ptr<TfrmRatioOptions> MakeRatioDialog(TRatioDialogKind kind, QWidget* owner,
                                                  bool autoFib) {
  using K = TRatioDialogKind;
  switch (kind) {
    case K::PriceRet:
      return std::make_unique<TfrmPriceRatioRet>(owner, autoFib);
    case K::PriceApp:
      return std::make_unique<TfrmPriceRatioApp>(owner, autoFib);
    case K::PriceExp:
      return std::make_unique<TfrmPriceRatioExp>(owner);
    case K::Time2:
      return std::make_unique<TfrmTratio2dates>(owner);
    case K::Time3:
      return std::make_unique<TfrmTratio3dates>(owner);
    case K::PricePct:
      return std::make_unique<TfrmPctPrice>(owner);
    case K::RetAngle:
      return std::make_unique<TfrmRaoptions>(owner);
    case K::Gann:
      return std::make_unique<TfrmGannAngles>(owner);
    case K::Andrews:
      return std::make_unique<TfrmAndrewsOptions>(owner);
    case K::Babson:
      return std::make_unique<TfrmBabsonOptions>(owner);
  }
  return nullptr;
}

int RunRatioDialog(TRatioDialogKind kind, QWidget* owner, bool autoFib) {
  const std::unique_ptr<TfrmRatioOptions> dialog = MakeRatioDialog(kind, owner, autoFib);
  return ExecModal(*dialog);
}

void RegisterRatioDialogs(TToolDialogs& dialogs) {
  using K = TRatioDialogKind;
  using D = TToolDialog;
  const std::pair<D, K> pairs[] = {{D::PricePercent, K::PricePct}, {D::Time2Ratios, K::Time2},
                                   {D::Time3Ratios, K::Time3},     {D::RetAngles, K::RetAngle},
                                   {D::Gann, K::Gann},             {D::Andrews, K::Andrews},
                                   {D::Babson, K::Babson}};
  for (const auto& pair : pairs) {
    const K kind = pair.second;  // a copy: not every compiler captures a structured binding
    // The handler keeps its own copy of the kind, since it can run after this loop has ended. Any
    // result but Accepted, such as closing the window, counts as Cancelled.
    dialogs.Register(pair.first, [kind](const TToolDialogRequest& r) {
      return RunRatioDialog(kind, r.Owner) == QDialog::Accepted ? TToolDialogResult::Accepted
                                                                : TToolDialogResult::Cancelled;
    });
  }
}

}  // namespace vx
