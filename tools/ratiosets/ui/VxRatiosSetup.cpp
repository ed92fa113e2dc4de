/*
 * Builds a ratio panel's widgets from a panel model and keeps the two in step. Rebuild makes the
 * controls that the options ask for and ends in Refresh, which copies the model into them; the
 * handlers carry the user's changes back by row index. While Refresh runs, refreshing_ keeps its
 * ticks and width toggles from being taken for the user's. A panel starts on a model of its own,
 * and Attach moves it to one that somebody else keeps. The functions at the end put three attached
 * panels into a dialog and run the file choosers for a set kept across them.
 */
#include "tools/ratiosets/ui/VxRatiosSetup.h"

#include <QFrame>

#include <QVBoxLayout>

#include <QHBoxLayout>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <stdexcept>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/text/ComUtils.h"
#include "core/ui/ChildWidgets.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/Win95ColorButton.h"

namespace vx {

namespace {

QRect RectOf(const TPanelRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

// White 13 x 13 pictures: a 1-pixel line for the button up, a 3-pixel line for it down.
QIcon WidthGlyph() {
  auto line = [](int thickness) {
    QPixmap p(13, 13);
    p.fill(Qt::white);
    QPainter g(&p);
    // The line is centred on pixel row 6 of 0..12: thickness 1 starts at 6 - 0 = 6, thickness 3 at
    // 6 - 1 = 5 and covers rows 5 to 7.
    g.fillRect(1, 6 - thickness / 2, 11, thickness, Qt::black);
    return p;
  };
  QIcon icon;
  icon.addPixmap(line(1), QIcon::Normal, QIcon::Off);
  icon.addPixmap(line(3), QIcon::Normal, QIcon::On);
  return icon;
}

QIcon Swatch(int32_t color, int width) {
  // The picture is 24 pixels narrower than the given width, but at least 12: 60 gives 36, 30 gives
  // 12. Rebuild works out the colour box's icon size by the same rule, so the two must change
  // together.
  QPixmap p(std::max(width - 24, 12), 10);
  p.fill(QColorOfWinColor(color));
  QPainter g(&p);
  g.setPen(Qt::black);
  // A one-pixel outline reaches one pixel beyond the width and height it is given, hence the - 1
  // to keep its right and bottom sides in the picture.
  g.drawRect(0, 0, p.width() - 1, p.height() - 1);
  return QIcon(p);
}

// The width of a line edit of the panel's font that shows the text whole: the text, the edit's
// own margins and cursor, and the style's frame.
int EditWidthFor(const QWidget& panel, const QString& text) {
  QLineEdit probe;
  // The probe has no parent to take a font from, so the panel's is set by hand.
  probe.setFont(panel.font());
  QStyleOptionFrame o;
  o.initFrom(&probe);
  o.lineWidth = probe.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, &probe);
  const QFontMetrics metrics(probe.font());
  const QSize contents(metrics.horizontalAdvance(text) + 6, metrics.height());
  return probe.style()->sizeFromContents(QStyle::CT_LineEdit, &o, contents, &probe).width();
}

}  // namespace

// Windows colours hold red in the low byte and blue in the third, so 255 is red and 16711680 (255
// * 65536) is blue. The order here is the order in the colour box.
const std::vector<int32_t>& RowColors() {
  // Black, maroon, green, olive, navy, purple, teal, grey, silver, red, lime, yellow, blue,
  // fuchsia, aqua, white.
  static const std::vector<int32_t> colors = {0,        128,      32768,    32896,
                                              8388608,  8388736,  8421376,  8421504,
                                              12632256, 255,      65280,    65535,
                                              16711680, 16711935, 16776960, 16777215};
  return colors;
}

TVxWidthControl::TVxWidthControl(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  setAutoRaise(true);
  // Without focus of its own, a click on the toggle leaves the cursor in the edit being typed in.
  setFocusPolicy(Qt::NoFocus);
  setIcon(WidthGlyph());
  setIconSize(QSize(13, 13));
  setFixedSize(ControlWidth(), TRatiosPanelModel::kButtonHeight);
  setToolTip("Line width");
}

// The size is set before Rebuild, which reads width() for the minimum width. model_ is taken from
// own_, so own_ must stay declared before it in the class.
TVxRatiosSetup::TVxRatiosSetup(QWidget* parent)
    : QWidget(parent), own_(std::make_unique<TRatiosPanelModel>()), model_(own_.get()) {
  resize(200, 100);
  Rebuild();
}

// The panel keeps only a pointer, so the model must outlive it. model_ is switched before Rebuild,
// which reads rows and options through it and may widen the EditWidth of the attached model too.
void TVxRatiosSetup::Attach(TRatiosPanelModel& model) {
  model_ = &model;
  Rebuild();
  own_.reset();
}

// The controls go while the models they reach stand (core/ui/ChildWidgets.h).
TVxRatiosSetup::~TVxRatiosSetup() { DeleteChildWidgets(*this); }

void TVxRatiosSetup::SetOptions(const TRatiosPanelOptions& options) {
  model_->SetOptions(options);
  Rebuild();
}

void TVxRatiosSetup::Rebuild() {
  // Deleting a control ends its connections as well, so no handler is left with a row index from
  // the old build.
  for (QWidget* w : owned_) delete w;
  owned_.clear();
  rows_.clear();
  // The new options may not make these controls again, and Refresh and ShowInternal tell by null
  // that one is absent.
  all_ = none_ = saveSet_ = loadSet_ = nullptr;
  setLabel_ = nullptr;
  internal_ = nullptr;
  // The edits show the widest value they take whole, whatever the font.
  const int needed = EditWidthFor(*this, QString::fromStdString(model_->WidestText()));
  // The width is only raised, never cut, and this comes before the options and layout are read, so
  // that nothing below is built for the old width.
  if (model_->Options().EditWidth < needed) model_->SetEditWidth(needed);
  const TRatiosPanelOptions& o = model_->Options();
  const TRatiosPanelLayout layout = model_->Layout();
  // Records a control for the next Rebuild to delete. The show() is needed because a child added
  // to a parent that is already visible stays hidden until it is shown.
  auto own = [&](QWidget* w) {
    owned_.push_back(w);
    w->show();
    return w;
  };
  for (int i = 0; i < model_->RowCount(); ++i) {
    const TRatiosPanelLayout::Row& l = layout.Rows[size_t(i)];
    Row row;
    row.Check = static_cast<QCheckBox*>(own(new QCheckBox(this)));
    row.Check->setFocusPolicy(Qt::NoFocus);
    row.Check->setGeometry(RectOf(l.Check));
    connect(row.Check, &QCheckBox::toggled, this, [this, i](bool on) {
      // setChecked in Refresh raises this signal too; without the test it would write to the model
      // and start a second Refresh inside the first.
      if (refreshing_) return;
      model_->SetChecked(i, on);
      Refresh();
    });
    for (int e = 0; e < o.EditCount; ++e) {
      // A cross stands before each edit but the first, so three edits use crosses 0 and 1.
      if (e) {
        auto* x = static_cast<QLabel*>(own(new QLabel(" x ", this)));
        x->setGeometry(RectOf(l.Crosses[size_t(e - 1)]));
        x->setAlignment(Qt::AlignCenter);
      }
      auto* edit = static_cast<QLineEdit*>(own(new QLineEdit(this)));
      edit->setGeometry(RectOf(l.Edits[size_t(e)]));
      // Rows count from 1 in the name and edits from 0: the second edit of the first row is
      // "Edit1_1".
      edit->setObjectName(QString("Edit%1_%2").arg(i + 1).arg(e));
      if (o.DecimalDigits > 0) {
        // Standard notation keeps exponents out, and the C locale keeps the decimal sign a point
        // whatever the system's language.
        auto* v = new QDoubleValidator(-1e9, 1e9, o.DecimalDigits, edit);
        v->setNotation(QDoubleValidator::StandardNotation);
        v->setLocale(QLocale::c());
        edit->setValidator(v);
      } else {
        edit->setValidator(new QIntValidator(edit));
      }
      // textEdited comes from typing and not from setText, so Refresh needs no guard here. With
      // sets the shown name is blanked, as the rows may no longer be that set's; without sets the
      // listeners are told instead.
      connect(edit, &QLineEdit::textEdited, this, [this, i, e](const QString& text) {
        model_->SetValue(i, e, model_->EditText(text.toStdString()));
        if (model_->Options().HasSets && setLabel_) setLabel_->setText(QString());
        if (!model_->Options().HasSets) emit OnChange();
      });
      // On Enter or loss of focus the edit takes the text the model holds, so the two agree once
      // typing is over.
      connect(edit, &QLineEdit::editingFinished, this, [this, i, e, edit] {
        edit->setText(QString::fromStdString(model_->Row(i).Values[size_t(e)]));
      });
      row.Edits.push_back(edit);
    }
    if (o.HasWidthControl) {
      row.Width = static_cast<TVxWidthControl*>(own(new TVxWidthControl(this)));
      row.Width->setGeometry(RectOf(l.WidthToggle));
      connect(row.Width, &QToolButton::toggled, this, [this, i](bool down) {
        if (!refreshing_) model_->SetWidth(i, down ? 3 : 1);
      });
    }
    if (o.HasColorControl) {
      row.Color = static_cast<QComboBox*>(own(new QComboBox(this)));
      row.Color->setFocusPolicy(Qt::NoFocus);
      row.Color->setGeometry(RectOf(l.ColorBox));
      row.Color->setIconSize(QSize(std::max(o.EditWidth - 24, 12), 10));
      for (int32_t c : RowColors()) row.Color->addItem(Swatch(c, o.EditWidth), QString(), c);
      // activated is raised by the user's choice and not by setCurrentIndex, so no refreshing_
      // test is needed. The items have no text; the colour is read from the item's data, which
      // also works for colours that SetColorOf added.
      connect(row.Color, &QComboBox::activated, this, [this, i](int index) {
        QComboBox* box = rows_[size_t(i)].Color;
        model_->SetColor(i, box->itemData(index).toInt());
      });
    }
    rows_.push_back(std::move(row));
  }
  auto button = [&](const char* caption, const TPanelRect& r) {
    auto* b = static_cast<QPushButton*>(own(new QPushButton(caption, this)));
    b->setGeometry(RectOf(r));
    return b;
  };
  if (o.HasAllNoneButtons) {
    all_ = button("All", layout.All);
    none_ = button("None", layout.None);
    connect(all_, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(none_, &QPushButton::clicked, this, [this] { SelectNone(); });
  }
  if (o.HasSets) {
    saveSet_ = button("&Save Set", layout.SaveSet);
    loadSet_ = button("&Load Set", layout.LoadSet);
    connect(saveSet_, &QPushButton::clicked, this, [this] { SaveSetClick(); });
    connect(loadSet_, &QPushButton::clicked, this, [this] { LoadSetClick(); });
    setLabel_ = static_cast<QLabel*>(own(new QLabel(this)));
    setLabel_->setGeometry(RectOf(layout.SetLabel));
    setLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLabel_->setAlignment(Qt::AlignCenter);
    setLabel_->setToolTip("Current Set");
  }
  if (o.HasInternal) {
    internal_ = static_cast<QCheckBox*>(own(new QCheckBox("Use as internal ratios", this)));
    internal_->setGeometry(RectOf(layout.Internal));
    // The layout's position stays, but the size now follows the caption in the current font.
    internal_->adjustSize();
    // Refresh may raise this signal as well, but it then only writes back the value just read from
    // the model.
    connect(internal_, &QCheckBox::toggled, this, [this](bool on) {
      model_->UseInternal = on;
      ShowInternal();
    });
  }
  // A self-sizing panel is fixed to its layout. Otherwise the width may grow but not fall below
  // the layout's or the present one, whichever is larger.
  if (o.AutoSize)
    setFixedSize(layout.Width, layout.Height);
  else
    setMinimumSize(std::max(layout.Width, width()), 0);
  Refresh();
}

// A colour outside the list is added at the end, so that a row can show whatever its model holds.
// The list has items 0 to 15, so the first such colour becomes item 16, and findData finds it
// there the next time.
void TVxRatiosSetup::SetColorOf(QComboBox* box, int32_t color) {
  int index = box->findData(color);
  if (index < 0) {
    box->addItem(Swatch(color, model_->Options().EditWidth), QString(), color);
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
}

// Goes through the model's RowCount but indexes rows_, so a model whose number of rows has changed
// needs Rebuild first.
void TVxRatiosSetup::Refresh() {
  refreshing_ = true;
  for (int i = 0; i < model_->RowCount(); ++i) {
    const TRatiosPanelRow& r = model_->Row(i);
    Row& row = rows_[size_t(i)];
    row.Check->setChecked(r.Checked);
    // An edit with the focus keeps what is being typed, so that ticking a box does not overwrite a
    // half-typed value; an empty one is filled from the model even then.
    for (size_t e = 0; e < row.Edits.size(); ++e)
      if (!row.Edits[e]->hasFocus() || row.Edits[e]->text().isEmpty())
        row.Edits[e]->setText(QString::fromStdString(r.Values[e]));
    if (row.Width) row.Width->SetWidth(r.Width);
    if (row.Color) SetColorOf(row.Color, r.Color);
  }
  if (setLabel_) setLabel_->setText(QString::fromStdString(model_->CurrentSetName()));
  if (internal_) internal_->setChecked(model_->UseInternal);
  ShowInternal();
  refreshing_ = false;
  // Sent after refreshing_ is cleared, and for changes made by code too. A slot of OnChange must
  // not call Refresh on the same panel, or the two would call each other without end.
  if (!model_->Options().HasSets) emit OnChange();
}

// Sets the colour both ways, so clearing the box turns the rows black again. WindowText colours
// the check box's caption and Text the edits; in an internal row only the first edit is painted.
void TVxRatiosSetup::ShowInternal() {
  if (!internal_) return;
  const QColor color = model_->UseInternal ? Qt::red : Qt::black;
  auto paint = [&](QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
  };
  paint(internal_);
  for (int i = 0; i < model_->RowCount(); ++i)
    if (model_->IsInternalRow(i)) paint(rows_[size_t(i)].Edits[0]);
}

void TVxRatiosSetup::LoadFromIni() {
  model_->LoadFromIni();
  Refresh();
}

bool TVxRatiosSetup::SaveToIni() { return model_->SaveToIni(); }

void TVxRatiosSetup::SetAll(bool checked) {
  model_->SetAll(checked);
  Refresh();
}

void TVxRatiosSetup::WriteSetFile(const std::string& path) { model_->WriteSetFile(path); }

void TVxRatiosSetup::ReadSetFile(const std::string& path) {
  model_->ReadSetFile(path);
  Refresh();
}

// Tests the values in the model, not the texts on the screen; RowAbove gives the row and edit to
// go to, or nothing when the range passes.
bool TVxRatiosSetup::CheckRowsNotAbove(int first, int last, double maximum) {
  const auto above = model_->RowAbove(first, last, maximum);
  if (!above) return true;
  QApplication::beep();
  Edit(above->Row, above->Edit)->setFocus();
  return false;
}

void TVxRatiosSetup::SetCurrentSetName(const std::string& name) {
  model_->SetCurrentSetName(name);
  if (setLabel_) setLabel_->setText(QString::fromStdString(name));
}

void TVxRatiosSetup::SetUseInternal(bool on) {
  model_->UseInternal = on;
  // setChecked signals only a real change, so ShowInternal is called below for the case where the
  // box already stood right.
  if (internal_) internal_->setChecked(on);
  ShowInternal();
}

namespace {

// Caption and pattern are parted by a bar: extension "CT2" gives "VX Set files (*.CT2)|*.CT2".
std::string SetFilter(const std::string& extension) {
  return "VX Set files (*." + extension + ")|*." + extension;
}

}  // namespace

void TVxRatiosSetup::LoadSetClick() {
  const std::string& ext = model_->Options().FileExtension;
  const std::string file = ExecuteOpenFileDialog(this, GetVXSetsFolder(), SetFilter(ext), ext, "");
  if (file.empty()) return;
  ReadSetFile(file);
  // The name follows the reading, because ReadSetFile ends in a Refresh that puts the model's
  // earlier name on the label.
  SetCurrentSetName(FileNameWithoutExt(file));
}

void TVxRatiosSetup::SaveSetClick() {
  const std::string& ext = model_->Options().FileExtension;
  const std::string file = ExecuteSaveFileDialog(this, GetVXSetsFolder(), SetFilter(ext), ext, "");
  if (file.empty()) return;
  try {
    WriteSetFile(file);
  } catch (const std::exception& e) {
    ShowMessageBox("Cannot save the set " + file + ": " + e.what());
    return;
  }
  // Reached only after a good write, so a cancelled or failed save leaves the current set's name
  // as it was.
  SetCurrentSetName(FileNameWithoutExt(file));
}

// The base constructor has already built a plain panel; SetOptions builds it again with the set
// controls.
TVxRatiosWithSetsSetup::TVxRatiosWithSetsSetup(QWidget* parent) : TVxRatiosSetup(parent) {
  TRatiosPanelOptions o = Model().Options();
  o.HasSets = true;
  SetOptions(o);
}

// Starts from options in which HasSets is already on, so the panel gets the set controls and the
// internal box.
TVxRatiosWithInternal::TVxRatiosWithInternal(QWidget* parent) : TVxRatiosWithSetsSetup(parent) {
  TRatiosPanelOptions o = Model().Options();
  o.HasInternal = true;
  SetOptions(o);
}

TThreeRatioPanels AddThreeRatioPanels(QWidget* owner, QBoxLayout* column,
                                      const std::array<const char*, 3>& captions,
                                      const std::array<const char*, 3>& names,
                                      const std::array<TRatiosPanelModel*, 3>& models,
                                      const std::function<void()>& onChange) {
  TThreeRatioPanels made;
  auto* row = new QHBoxLayout;
  for (size_t i = 0; i < 3; ++i) {
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(captions[i], owner));
    auto* panel = new TVxRatiosSetup(owner);
    panel->setObjectName(names[i]);
    // Attached before OnChange is connected, so the signal that Refresh sends during the build
    // does not run onChange on a half-made dialog.
    panel->Attach(*models[i]);
    QObject::connect(panel, &TVxRatiosSetup::OnChange, owner, onChange);
    made.Panels[i] = panel;
    box->addWidget(panel);
    // The stretch takes up spare height, so panels with different numbers of rows line up at the
    // top.
    box->addStretch(1);
    row->addLayout(box);
  }
  column->addLayout(row);
  made.SetLabel = new QLabel(owner);
  made.SetLabel->setObjectName("CurrentSetLabel");
  made.SetLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  made.SetLabel->setAlignment(Qt::AlignCenter);
  made.SetLabel->setToolTip("Current Set");
  column->addWidget(made.SetLabel);
  return made;
}

// The save function reports failure by throwing; returning normally counts as success.
bool SavePanelSet(QWidget* owner, const std::string& filter, const std::string& extension,
                  const std::function<void(const std::string& file)>& save) {
  const std::string file = ExecuteSaveFileDialog(owner, GetVXSetsFolder(), filter, extension, "");
  if (file.empty()) return false;
  try {
    save(file);
  } catch (const std::exception& e) {
    ShowMessageBox("Cannot save the set " + file + ": " + e.what());
    return false;
  }
  return true;
}

bool LoadPanelSet(QWidget* owner, const std::string& filter, const std::string& extension,
                  const std::function<void(const std::string& file)>& load,
                  const std::array<TVxRatiosSetup*, 3>& panels) {
  const std::string file = ExecuteOpenFileDialog(owner, GetVXSetsFolder(), filter, extension, "");
  if (file.empty()) return false;
  load(file);
  // load changes the models behind the panels' backs, so the widgets are brought up to date here.
  for (TVxRatiosSetup* p : panels) p->Refresh();
  return true;
}

}  // namespace vx
