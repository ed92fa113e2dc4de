/*
 * Builds an end-of-wave projection dialog from its model, with one inner tab for each page. User
 * edits go from a widget's signal straight into the model, while "Defaults" and "Long List" change
 * the model first and then have ShowPage copy it back to the widgets. The model therefore holds
 * the state, and OK hands it over through Accept. Each subclass only fixes the kind, and
 * MakeEndOfWaveDialog picks the subclass.
 */
#include "tools/fibprice/ui/EndOfWaveDialogs.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ui/HelpService.h"

namespace vx {

TfrmEndOfWave::TfrmEndOfWave(TEndOfWaveDialogKind kind, QWidget* parent)
    : QDialog(parent), model_(kind) {
  const TEndOfWaveDialogSpec& spec = model_.Spec();
  setObjectName(spec.ClassName);
  setWindowTitle(spec.Caption);
  auto* column = new QVBoxLayout(this);
  auto* outer = new QTabWidget(this);
  column->addWidget(outer);
  pages_ = new QTabWidget;
  pages_->setObjectName("Pages");
  outer->addTab(pages_, spec.Tab);
  for (int p = 0; p < model_.PageCount(); ++p) {
    TEndOfWavePage& page = model_.Page(p);
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    Page c;
    for (int i = 0; i < TEndOfWavePage::kRows; ++i) {
      const int tag = i + 1;
      auto* box = new QCheckBox(w);
      box->setObjectName(QString("Ratio%1").arg(tag));
      // The slots capture the page and row numbers by value, as they run long after the loop has
      // ended.
      connect(box, &QCheckBox::toggled, this, [this, p, i](bool on) {
        model_.Page(p).Checked[size_t(i)] = on;
      });
      c.Boxes[size_t(i)] = box;
      // Fixed rows fill two columns, six to a column: i = 7 lands in row 1 of column 1. The user's
      // rows start again at row 0 in column 2.
      if (i < TEndOfWavePage::kFixedRows) {
        grid->addWidget(box, i % 6, i / 6);
      } else {
        auto* line = new QHBoxLayout;
        auto* field = new QDoubleSpinBox(w);
        field->setObjectName(QString("User%1").arg(tag));
        field->setRange(0, 9.999);
        field->setDecimals(3);
        field->setSingleStep(0.001);
        field->setEnabled(page.FieldEnabled(i));
        connect(field, &QDoubleSpinBox::valueChanged, this,
                [this, p, i](double v) { model_.Page(p).Fields[size_t(i)] = v; });
        line->addWidget(box);
        line->addWidget(field);
        c.Fields[size_t(i)] = field;
        grid->addLayout(line, i - TEndOfWavePage::kFixedRows, 2);
      }
    }
    c.Defaults = new QPushButton("Defaults", w);
    c.LongList = new QPushButton("Long List", w);
    grid->addWidget(c.Defaults, 6, 0);
    grid->addWidget(c.LongList, 6, 1);
    connect(c.Defaults, &QPushButton::clicked, this, [this, p] {
      model_.Page(p).Defaults();
      ShowPage(p);
    });
    connect(c.LongList, &QPushButton::clicked, this, [this, p] {
      model_.Page(p).LongList();
      ShowPage(p);
    });
    // ShowPage looks the page up in controls_, so the push must come before the call below.
    controls_.push_back(c);
    pages_->addTab(w, page.Spec->Caption);
    ShowPage(p);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  auto* help = new QPushButton("Help", this);
  cancel_ = new QPushButton("Cancel", this);
  for (QPushButton* b : {ok_, help, cancel_}) buttons->addWidget(b);
  column->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpContext(kEndOfWaveHelpContext); });
}

void TfrmEndOfWave::ShowPage(int p) {
  const TEndOfWavePage& page = model_.Page(p);
  Page& c = controls_[size_t(p)];
  for (int i = 0; i < TEndOfWavePage::kRows; ++i) {
    // Without the blockers, setChecked and setValue would fire the slots and write back into the
    // model being shown. A field rounds to three decimals, so the model could lose digits that
    // way.
    QSignalBlocker block(c.Boxes[size_t(i)]);
    c.Boxes[size_t(i)]->setChecked(page.Checked[size_t(i)]);
    c.Boxes[size_t(i)]->setText(QString::fromStdString(page.Captions[size_t(i)]));
    if (QDoubleSpinBox* f = c.Fields[size_t(i)]) {
      QSignalBlocker blockField(f);
      f->setValue(page.Fields[size_t(i)]);
    }
  }
}

// Tags count from 1 and rows from 0, so tag 12 is index 11, the first of the user's rows. The
// caller must pass a page that exists and a tag from 1 to 16.
QCheckBox* TfrmEndOfWave::Box(int page, int tag) const {
  return controls_[size_t(page)].Boxes[size_t(tag - 1)];
}

// Null for tags 1 to 11, as only the user's rows have a field.
QDoubleSpinBox* TfrmEndOfWave::Field(int page, int tag) const {
  return controls_[size_t(page)].Fields[size_t(tag - 1)];
}

QPushButton* TfrmEndOfWave::DefaultsButton(int page) const {
  return controls_[size_t(page)].Defaults;
}

QPushButton* TfrmEndOfWave::LongListButton(int page) const {
  return controls_[size_t(page)].LongList;
}

void TfrmEndOfWave::OkClick() {
  // A false answer from DoneOrTold leaves the dialog open with its entries as they are.
  if (DoneOrTold(model_.Accept())) accept();
}

TfrmEOW2::TfrmEOW2(QWidget* parent) : TfrmEndOfWave(TEndOfWaveDialogKind::Wave2, parent) {}
TfrmEOW3::TfrmEOW3(QWidget* parent) : TfrmEndOfWave(TEndOfWaveDialogKind::Wave3, parent) {}
TfrmEOW4::TfrmEOW4(QWidget* parent) : TfrmEndOfWave(TEndOfWaveDialogKind::Wave4, parent) {}
TfrmEOW5::TfrmEOW5(QWidget* parent) : TfrmEndOfWave(TEndOfWaveDialogKind::Wave5, parent) {}
TfrmEOWc::TfrmEOWc(QWidget* parent) : TfrmEndOfWave(TEndOfWaveDialogKind::WaveC, parent) {}

// The caller owns the dialog although owner is its Qt parent, so the dialog must be released
// before owner is destroyed, or both would delete it.
std::unique_ptr<TfrmEndOfWave> MakeEndOfWaveDialog(TEndOfWaveDialogKind kind, QWidget* owner) {
  using W = TEndOfWaveDialogKind;
  switch (kind) {
    case W::Wave2:
      return std::make_unique<TfrmEOW2>(owner);
    case W::Wave3:
      return std::make_unique<TfrmEOW3>(owner);
    case W::Wave4:
      return std::make_unique<TfrmEOW4>(owner);
    case W::Wave5:
      return std::make_unique<TfrmEOW5>(owner);
    case W::WaveC:
      return std::make_unique<TfrmEOWc>(owner);
  }
  return nullptr;
}

}  // namespace vx
