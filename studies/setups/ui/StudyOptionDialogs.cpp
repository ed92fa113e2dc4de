/*
 * Turns a table of option fields into a working dialog. Build makes one control per field, and
 * controls_, radios_ and Model.Values share the field's index, so ShowValues can copy the model to
 * the controls and TakeValues can copy it back by position. A clicked radio button writes to the
 * model at once, because the visible group boxes depend on it; the other controls wait for
 * TakeValues. Init loads the ini and refreshes the form, and SaveOptions takes the values before
 * it writes them.
 */
#include "studies/setups/ui/StudyOptionDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/services/MessagePrompt.h"
#include "core/text/NumberField.h"
#include "core/ui/NumberSpinBox.h"

namespace vx {

namespace {

QString Text(const char* s) { return QString::fromUtf8(s); }

// A grid of label and control rows.
QGridLayout* RowsOf(QWidget* w) {
  if (auto* grid = qobject_cast<QGridLayout*>(w->layout())) return grid;
  auto* grid = new QGridLayout(w);
  grid->setColumnStretch(1, 1);
  return grid;
}

}  // namespace

TfrmStudyOptions::TfrmStudyOptions(const TStudyOptionForm& form, QWidget* owner)
    : TOptForm(owner), Model(form) {
  setObjectName(Text(form.ClassName));
  setWindowTitle(Text(form.Caption));
  SetHelpContext(form.HelpContext);
  setMinimumWidth(300);
  // Build comes first: ShowValues walks controls_ and ShowBoxes looks in boxes_, and both are
  // filled there.
  Build();
  ShowValues();
  ShowBoxes();
}

// Makes the control for one field but leaves its place in the grid to Build. For a radio field it
// also fills radios_, and returns the new group box, or the first button when the buttons are
// loose.
QWidget* TfrmStudyOptions::MakeField(int field, QWidget* parent) {
  const TOptionField& f = Model.Form.Fields[std::size_t(field)];
  const TStudyOptionRec& key = Model.KeyOf(field);
  switch (f.Kind) {
    case TOptionFieldKind::Spin: {
      auto* spin = new TNumberSpinBox(parent);
      const bool tenths = key.Kind == okTenths;
      spin->setRange(f.Min, f.Max, !tenths);
      if (tenths) spin->setSingleStep(0.1);
      if (key.Kind == okPercent) spin->setSuffix(QStringLiteral("%"));
      spin->setMinimumWidth(90);
      return spin;
    }
    case TOptionFieldKind::Check:
      return new QCheckBox(Text(f.Label), parent);
    case TOptionFieldKind::Radio: {
      // The button ids are the item positions, so the checked id is the value the model stores:
      // the third item is 2.
      auto* group = new QButtonGroup(this);
      std::vector<QRadioButton*> buttons;
      QWidget* holder = parent;
      QVBoxLayout* column = nullptr;
      if (f.Buttons.empty()) {
        auto* box = new QGroupBox(Text(f.Label), parent);
        column = new QVBoxLayout(box);
        holder = box;
      }
      for (std::size_t i = 0; i < f.Items.size(); ++i) {
        auto* b = new QRadioButton(Text(f.Items[i]), holder);
        if (i < f.Buttons.size()) b->setObjectName(Text(f.Buttons[i]));
        group->addButton(b, static_cast<int>(i));
        if (column) column->addWidget(b);
        buttons.push_back(b);
      }
      // idClicked comes from the user's clicks, not from setChecked, so ShowValues does not write
      // to the model through here.
      connect(group, &QButtonGroup::idClicked, this, [this, field](int id) {
        Model.Values[std::size_t(field)] = id;
        ShowBoxes();
      });
      radios_[std::size_t(field)] = buttons;
      return f.Buttons.empty() ? holder : buttons.front();
    }
  }
  return nullptr;
}

void TfrmStudyOptions::Build() {
  const TStudyOptionForm& form = Model.Form;
  auto* body = new QVBoxLayout(Body());
  body->setContentsMargins(0, 0, 0, 0);
  QWidget* loose = nullptr;  // the grid of the fields outside a box, up to the next box
  // Sized before the loop, since MakeField writes radios_ by field index.
  controls_.assign(form.Fields.size(), nullptr);
  radios_.assign(form.Fields.size(), {});
  for (std::size_t i = 0; i < form.Fields.size(); ++i) {
    const TOptionField& f = form.Fields[i];
    QWidget* parent;
    if (*f.Box) {
      // A reference into the map: the first field of a box finds nullptr here and creates the box,
      // and later fields join it.
      QGroupBox*& box = boxes_[f.Box];
      if (!box) {
        const auto it = std::find_if(form.Boxes.begin(), form.Boxes.end(),
                                     [&](const TOptionBox& b) { return std::string(b.Control) == f.Box; });
        box = new QGroupBox(it != form.Boxes.end() ? Text(it->Caption) : QString(), Body());
        box->setObjectName(Text(f.Box));
        body->addWidget(box);
      }
      parent = box;
      // Ends the loose grid, so an unboxed field after this box starts a new one below it and the
      // table's order holds.
      loose = nullptr;
    } else {
      if (!loose) {
        loose = new QWidget(Body());
        body->addWidget(loose);
        RowsOf(loose)->setContentsMargins(0, 0, 0, 0);
      }
      parent = loose;
    }
    QGridLayout* grid = RowsOf(parent);
    // Read before anything is added. An empty grid already counts one row, so the first field
    // lands in row 1.
    const int row = grid->rowCount();
    QWidget* control = MakeField(static_cast<int>(i), parent);
    // Loose radio buttons keep the names MakeField gave them; the field's own name would replace
    // the first button's.
    control->setObjectName(f.Buttons.empty() ? Text(f.Control) : control->objectName());
    controls_[i] = control;
    if (f.Kind == TOptionFieldKind::Spin) {
      auto* label = new QLabel(Text(f.Label), parent);
      label->setBuddy(control);
      grid->addWidget(label, row, 0);
      grid->addWidget(control, row, 1);
    } else if (f.Kind == TOptionFieldKind::Radio && !f.Buttons.empty()) {
      grid->addWidget(new QLabel(Text(f.Label), parent), row, 0, 1, 2);
      for (std::size_t b = 0; b < radios_[i].size(); ++b)
        grid->addWidget(radios_[i][b], row + 1 + static_cast<int>(b), 0, 1, 2);
    } else {
      grid->addWidget(control, row, 0, 1, 2);
    }
  }
  // The presets sit two by two in equal columns under the fields of their box.
  std::map<QWidget*, QGridLayout*> presetGrids;
  for (std::size_t p = 0; p < form.Presets.size(); ++p) {
    const TOptionPreset& preset = form.Presets[p];
    QWidget* parent = *preset.Box && boxes_.count(preset.Box)
                          ? static_cast<QWidget*>(boxes_[preset.Box])
                          : Body();
    QGridLayout*& grid = presetGrids[parent];
    if (!grid) {
      auto* holder = new QWidget(parent);
      grid = new QGridLayout(holder);
      grid->setContentsMargins(0, 0, 0, 0);
      grid->setColumnStretch(0, 1);
      grid->setColumnStretch(1, 1);
      QGridLayout* rows = RowsOf(parent);
      rows->addWidget(holder, rows->rowCount(), 0, 1, 2);
    }
    auto* button = new QPushButton(Text(preset.Caption), parent);
    // Keeps Enter in a dialog from pressing a preset.
    button->setAutoDefault(false);
    // p counts through the whole form: preset 3 goes to row 1, column 1.
    grid->addWidget(button, static_cast<int>(p / 2), static_cast<int>(p % 2));
    connect(button, &QPushButton::clicked, this, [this, p] {
      // Typed edits go into the model first, or ShowValues would overwrite those in fields the
      // preset leaves alone.
      TakeValues();
      Model.ApplyPreset(static_cast<int>(p));
      ShowValues();
    });
    presets_.push_back(button);
  }
  body->addStretch();
}

void TfrmStudyOptions::ShowValues() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const double v = Model.Values[i];
    if (auto* n = qobject_cast<TNumberSpinBox*>(controls_[i])) {
      // Set before the number is shown, so it isn't rounded to the old decimals. A stored count of
      // 0 still gives one decimal, and 2 stays 2.
      if (!n->Range().Whole) n->setDecimals(std::max(Model.Decimals[i], 1));
      n->showNumber(v);
    } else if (auto* c = qobject_cast<QCheckBox*>(controls_[i])) {
      c->setChecked(v != 0);
    } else if (!radios_[i].empty()) {
      const auto index = static_cast<std::size_t>(v);
      // A value past the last button checks nothing, and the earlier choice stays.
      if (index < radios_[i].size()) radios_[i][index]->setChecked(true);
    }
  }
}

// Copies the controls into the model, hidden ones included. A radio field with no button checked
// keeps its model value.
void TfrmStudyOptions::TakeValues() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    // A number field takes what it holds when that is a number (the check on OK names the rest).
    if (auto* n = qobject_cast<TNumberSpinBox*>(controls_[i]))
      Model.Values[i] = n->typedValue().value_or(Model.Values[i]);
    else if (auto* c = qobject_cast<QCheckBox*>(controls_[i]))
      Model.Values[i] = c->isChecked() ? 1 : 0;
    else
      for (std::size_t b = 0; b < radios_[i].size(); ++b)
        if (radios_[i][b]->isChecked()) Model.Values[i] = static_cast<double>(b);
  }
}

// Boxes exist only for fields that name them, so a table box without fields is skipped; count
// keeps the lookup from adding an empty entry.
void TfrmStudyOptions::ShowBoxes() {
  for (const TOptionBox& box : Model.Form.Boxes)
    if (QGroupBox* b = boxes_.count(box.Control) ? boxes_[box.Control] : nullptr)
      b->setVisible(Model.BoxShown(box));
  adjustSize();
}

// Keeps the pointer for SaveOptions without owning it, so the ini must live until then.
void TfrmStudyOptions::Init(TVxIniFile* ini) {
  ini_ = ini;
  Model.Read(ini);
  ShowValues();
  ShowBoxes();
}

bool TfrmStudyOptions::FieldsTaken() {
  // The fields in sight: a hidden box keeps what it holds, as stored.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    auto* n = qobject_cast<TNumberSpinBox*>(controls_[i]);
    // Asks relative to the form, so the answer holds even while the form itself isn't on screen.
    if (!n || !n->isVisibleTo(this)) continue;
    const std::string problem = n->Problem(FieldNameOf(Model.Form.Fields[i].Label));
    if (problem.empty()) continue;
    ShowMessageBox(problem);
    n->setFocus();
    n->selectAll();
    return false;
  }
  return true;
}

void TfrmStudyOptions::SaveOptions() {
  TakeValues();
  // Without an ini the values end in Model, where the caller can still read them.
  if (ini_) Model.Write(*ini_);
}

QWidget* TfrmStudyOptions::Control(const std::string& name) const {
  return findChild<QWidget*>(QString::fromStdString(name));
}

QPushButton* TfrmStudyOptions::PresetButton(int preset) const {
  // An index outside the presets throws std::out_of_range.
  return presets_.at(std::size_t(preset));
}

TStudyOptionForms StudyOptionDialogs() {
  TStudyOptionForms makers;
  for (const TStudyOptionForm& form : StudyOptionForms())
    makers[form.ClassName] = [&form](QWidget* owner) {
      // Each maker holds its table row by reference, so the table must outlive the makers.
      return std::unique_ptr<IStudyOptionsDialog>(new TfrmStudyOptions(form, owner));
    };
  return makers;
}

}  // namespace vx
