/*
 * Shows a formula clause as a row of labels and lets the user change the editable ones in place.
 * Render turns template_ into controls and builds labels from them; labels_ and refs_ run in
 * parallel, and editing_ and the keys of refused_ are positions in both. A click opens one of five
 * shared editors over the label, loaded from the control. HideEditors is the way out: it has
 * EditorDone either write the value into the control or keep the typed text in refused_, and then
 * the row is laid out again. It has to run before the labels or controls are replaced.
 */
#include "analysis/formulas/ui/EditFormulaFrame.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "core/dates/DateParts.h"
#include "core/text/NumberField.h"
#include "core/ui/NumberSpinBox.h"
#include "core/ui/SimplePriceEdit.h"

namespace vx {

namespace {

constexpr int kLabelTop = 5;
constexpr int kFirstLeft = 5;
constexpr int kLabelPointSize = 10;
const char* const kBlue = "color: #0000ff;";
const char* const kBlack = "color: #000000;";
const char* const kRefusedRed = "color: #c00000;";

// The name a message gives the field of an editor.
const char* FieldName(TClauseEditor editor) {
  switch (editor) {
    case TClauseEditor::Price:
      return "Price";
    case TClauseEditor::Integer:
      return "Number";
    case TClauseEditor::Real:
      return "Value";
    // EditorProblem asks for the name before its switch, so drop-downs and dates need an answer
    // too, though no message uses it.
    default:
      return "Field";
  }
}

}  // namespace

// Day numbers count from 30 December 1899, so 2.0 is 1 January 1900. QTime has no hour 24, so a
// decoded hour of 24 becomes hour 0 of the following day.
QDateTime ToQDateTime(double dateTime) {
  const TDateParts p = DecodeDateTime(dateTime);
  QDate date = QDate(1899, 12, 30).addDays(DatePart(dateTime));
  const int hour = p.Hour % 24;
  if (p.Hour == 24) date = date.addDays(1);
  return QDateTime(date, QTime(hour, p.Minute, p.Second));
}

// The way back from ToQDateTime: whole days since 30 December 1899 plus the time as EncodeTime
// gives it. Milliseconds are dropped.
double FromQDateTime(const QDateTime& dateTime) {
  const double day = double(QDate(1899, 12, 30).daysTo(dateTime.date()));
  const QTime t = dateTime.time();
  return day + EncodeTime(t.hour(), t.minute(), t.second(), 0);
}

TEditFormulaFrame::TEditFormulaFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("EditFormulaFrame"));
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  TokenPanel = panel;
  TokenPanel->setObjectName(QStringLiteral("TokenPanel"));
  TokenPanel->setToolTip(QStringLiteral("Click on any blue text to edit"));
  TokenPanel->setBackgroundRole(QPalette::Base);
  TokenPanel->setAutoFillBackground(true);
  TokenPanel->installEventFilter(this);

  ComboBox1 = new QComboBox(TokenPanel);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  SpinEdit1 = new TNumberSpinBox(TokenPanel);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SimplePriceEdit1 = new TSimplePriceEdit(TokenPanel);
  SimplePriceEdit1->setObjectName(QStringLiteral("SimplePriceEdit1"));
  DateTimePicker1 = new QDateTimeEdit(TokenPanel);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setCalendarPopup(true);
  RealEdit = new QLineEdit(TokenPanel);
  RealEdit->setObjectName(QStringLiteral("RealEdit"));
  // The editors are made once and reused for whichever label is clicked. The filter lets the frame
  // see them lose the focus and receive Enter.
  for (QWidget* e : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(SpinEdit1),
                     static_cast<QWidget*>(SimplePriceEdit1),
                     static_cast<QWidget*>(DateTimePicker1), static_cast<QWidget*>(RealEdit)}) {
    e->hide();
    e->installEventFilter(this);
  }
  // A drop-down takes its value when the choice changes.
  connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int) {
    // Qt sends activated for a choice by the user, even of the item already shown, and not for
    // setCurrentIndex, so filling the list in ShowEditor does not close it.
    if (editing_ >= 0) HideEditors();
  });
}

void TEditFormulaFrame::Clear() {
  // Closing comes first because EditorDone still needs the labels, refs and controls. It may also
  // add a refusal, so refused_ is emptied only afterwards.
  HideEditors();
  refused_.clear();
  for (QLabel* l : labels_) delete l;
  labels_.clear();
  refs_.clear();
  controls_.clear();
}

void TEditFormulaFrame::Render() {
  HideEditors();
  refused_.clear();
  for (QLabel* l : labels_) delete l;
  labels_.clear();
  refs_.clear();
  controls_ = ReadClauseControls(template_);
  for (size_t c = 0; c < controls_.size(); ++c) {
    for (const TClauseLabel& l : controls_[c].Labels()) {
      auto* label = new QLabel(QString::fromStdString(l.Text), TokenPanel);
      QFont f = label->font();
      f.setPointSize(kLabelPointSize);
      label->setFont(f);
      // A disabled frame gets black labels without an event filter, so no click on them opens an
      // editor. The enabled state is read here, while the labels are built.
      const bool editable = l.Editable() && isEnabled();
      label->setStyleSheet(editable ? kBlue : kBlack);
      if (editable) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
      }
      label->show();
      labels_.push_back(label);
      // One entry for each label, in the same order as labels_: a control with three labels adds
      // three entries with the same control number and their own parts.
      refs_.push_back({int(c), l.Part, editable});
    }
  }
  LayoutRow();
}

void TEditFormulaFrame::LayoutRow() {
  TokenPanel->setGeometry(rect());
  int left = kFirstLeft;
  for (QLabel* l : labels_) {
    const QFontMetrics m(l->font());
    l->adjustSize();
    l->move(left, kLabelTop);
    // The next label starts one space after this one, measured in its own font: a text and space
    // 40 pixels wide at left 5 put the next label at 45.
    left += m.horizontalAdvance(l->text() + QLatin1Char(' '));
  }
}

void TEditFormulaFrame::resizeEvent(QResizeEvent*) { TokenPanel->setGeometry(rect()); }

// Rewrites every label of the control, not just the edited one, pairing them with the fresh texts
// in order. No label is added or removed here; that takes a Render. ShowLabelState runs after
// setText because a refused text has to replace the control's own.
void TEditFormulaFrame::UpdateLabels(int control) {
  const std::vector<TClauseLabel> texts = controls_[size_t(control)].Labels();
  size_t k = 0;
  for (size_t i = 0; i < labels_.size(); ++i)
    if (refs_[i].Control == control && k < texts.size()) {
      labels_[i]->setText(QString::fromStdString(texts[k++].Text));
      ShowLabelState(int(i));
    }
  LayoutRow();
}

void TEditFormulaFrame::ShowLabelState(int label) {
  QLabel* l = labels_[size_t(label)];
  const auto refused = refused_.find(label);
  if (refused != refused_.end()) {
    // What was typed stays in sight, red, until it is edited into a value.
    l->setText(refused->second.Typed.empty() ? QStringLiteral("(empty)")
                                              : QString::fromStdString(refused->second.Typed));
    l->setStyleSheet(kRefusedRed);
    l->setToolTip(QString::fromStdString(refused->second.Message));
  } else if (refs_[size_t(label)].Editable) {
    // Takes away the red and the message once a value has been accepted. Labels that are not
    // editable never change colour, so they are left alone.
    l->setStyleSheet(kBlue);
    l->setToolTip(QString());
  }
}

// Tells only of refusals already recorded: text in an editor still open is not checked until
// EditorDone runs.
std::string TEditFormulaFrame::Problem() const {
  return refused_.empty() ? std::string() : refused_.begin()->second.Message;
}

void TEditFormulaFrame::EditProblem() {
  if (refused_.empty()) return;
  HideEditors();
  // Closing the open editor may have accepted a corrected value and removed the last refusal, so
  // the list is tested again before its first entry is used.
  if (refused_.empty()) return;
  ShowEditor(refused_.begin()->first);
  if (auto* edit = qobject_cast<QLineEdit*>(OpenEditor())) edit->selectAll();
  if (OpenEditor() == SpinEdit1) SpinEdit1->selectAll();
}

// An empty result means the value can be taken. It goes by editor_, the kind ShowEditor last
// opened; drop-downs and the date field are not checked.
std::string TEditFormulaFrame::EditorProblem() const {
  const char* field = FieldName(editor_);
  switch (editor_) {
    case TClauseEditor::Price:
      return SimplePriceEdit1->Problem(field);
    case TClauseEditor::Integer:
      return SpinEdit1->Problem(field);
    case TClauseEditor::Real:
      return NumberFieldRefusal(field, RealEdit->text().toStdString()).value_or("");
    default:
      return {};
  }
}

// isVisible is also false while a parent is hidden, so this can return null with an edit still
// pending. HideEditors therefore goes by editing_ instead.
QWidget* TEditFormulaFrame::OpenEditor() const {
  for (QWidget* e : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(SpinEdit1),
                     static_cast<QWidget*>(SimplePriceEdit1),
                     static_cast<QWidget*>(DateTimePicker1), static_cast<QWidget*>(RealEdit)})
    if (e->isVisible()) return e;
  return nullptr;
}

void TEditFormulaFrame::HideEditors() {
  if (editing_ >= 0) EditorDone();
  for (QWidget* e : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(SpinEdit1),
                     static_cast<QWidget*>(SimplePriceEdit1),
                     static_cast<QWidget*>(DateTimePicker1), static_cast<QWidget*>(RealEdit)})
    e->hide();
}

void TEditFormulaFrame::LabelClicked(QLabel* label) {
  // Taking the previous value can change text widths and move the labels, so it happens before
  // ShowEditor reads the clicked label's position.
  HideEditors();
  for (size_t i = 0; i < labels_.size(); ++i)
    if (labels_[i] == label && refs_[i].Editable) ShowEditor(int(i));
}

void TEditFormulaFrame::ShowEditor(int index) {
  const TLabelRef& ref = refs_[size_t(index)];
  const TClauseEditorSetup s = controls_[size_t(ref.Control)].EditorSetup(ref.Part);
  QLabel* label = labels_[size_t(index)];
  QWidget* editor = nullptr;
  switch (s.Editor) {
    case TClauseEditor::PriceType:
    case TClauseEditor::Compare:
    case TClauseEditor::CodeList:
    case TClauseEditor::OverUnder:
    case TClauseEditor::Selection: {
      const QSignalBlocker block(ComboBox1);
      ComboBox1->clear();
      for (const std::string& item : s.Items) ComboBox1->addItem(QString::fromStdString(item));
      ComboBox1->setCurrentIndex(s.ItemIndex);
      editor = ComboBox1;
      break;
    }
    case TClauseEditor::Price:
      SimplePriceEdit1->SetPrice(s.PriceFormat, float(s.Number));
      editor = SimplePriceEdit1;
      break;
    case TClauseEditor::DateTime:
      DateTimePicker1->setDisplayFormat(s.WithTime ? QStringLiteral("M/d/yyyy hh:mm")
                                                   : QStringLiteral("M/d/yyyy"));
      DateTimePicker1->setDateTime(ToQDateTime(s.Number));
      editor = DateTimePicker1;
      break;
    case TClauseEditor::Integer:
      SpinEdit1->setRange(s.Minimum, s.Maximum);
      SpinEdit1->setValue(s.Number);
      editor = SpinEdit1;
      break;
    case TClauseEditor::Real:
      // Written with three decimals and a dot whatever the locale: 1.5 opens as 1.500.
      RealEdit->setText(QString::number(s.Number, 'f', 3));
      editor = RealEdit;
      break;
    case TClauseEditor::None:
      return;
  }
  // Set before the editor is shown and focused: from here on, closing it makes EditorDone take its
  // value for this label.
  editing_ = index;
  editor_ = s.Editor;
  if (const auto refused = refused_.find(index); refused != refused_.end()) {
    // The field opens with what was typed, to be put right.
    const QString typed = QString::fromStdString(refused->second.Typed);
    // The control still holds its last accepted value, which the switch above loaded, so the
    // refused text has to be put in after it.
    if (editor == SimplePriceEdit1) SimplePriceEdit1->setText(typed);
    if (editor == RealEdit) RealEdit->setText(typed);
    if (editor == SpinEdit1) SpinEdit1->setText(typed);
  }
  // Without a width of its own the editor is 24 pixels wider than the label and at least 48: a
  // label of 60 gives 84, one of 10 gives 48.
  const int width = s.Width > 0 ? s.Width : std::max(label->width() + 24, 48);
  editor->setGeometry(label->x(), label->y() - 2, width, editor->sizeHint().height());
  editor->show();
  editor->raise();
  editor->setFocus();
  if (editor == ComboBox1) ComboBox1->showPopup();
}

void TEditFormulaFrame::EditorDone() {
  const int index = editing_;
  // Reset first, so that the focus loss caused by hiding the editor finds nothing pending and the
  // value is not taken twice.
  editing_ = -1;
  if (index < 0 || size_t(index) >= refs_.size()) return;
  const TLabelRef ref = refs_[size_t(index)];
  TClauseControl& c = controls_[size_t(ref.Control)];
  if (const std::string problem = EditorProblem(); !problem.empty()) {
    // Nothing of the clause changes: an emptied price would read as 0, a letter be dropped.
    const QString typed = editor_ == TClauseEditor::Price ? SimplePriceEdit1->text()
                          : editor_ == TClauseEditor::Real ? RealEdit->text()
                                                           : SpinEdit1->text();
    refused_[index] = {typed.toStdString(), problem};
    UpdateLabels(ref.Control);
    return;
  }
  // Has to precede UpdateLabels, which would otherwise paint the old refused text over the new
  // value.
  refused_.erase(index);
  switch (editor_) {
    case TClauseEditor::PriceType:
    case TClauseEditor::Compare:
    case TClauseEditor::CodeList:
    case TClauseEditor::OverUnder:
    case TClauseEditor::Selection:
      ComboBox1->hidePopup();
      // With no item selected the index is -1 and the part keeps its value.
      if (ComboBox1->currentIndex() >= 0) c.SetPart(ref.Part, ComboBox1->currentText().toStdString());
      break;
    case TClauseEditor::Price:
      c.SetPrice(ref.Part, *SimplePriceEdit1->GetPrice());  // Problem let the text pass
      break;
    case TClauseEditor::DateTime:
      c.SetDateTime(ref.Part, FromQDateTime(DateTimePicker1->dateTime()));
      break;
    case TClauseEditor::Integer:
      // The cast makes to_string write whole digits, 20 as "20", with no decimals.
      c.SetPart(ref.Part, std::to_string(static_cast<long long>(*SpinEdit1->typedValue())));
      break;
    case TClauseEditor::Real:
      // Surrounding spaces go and a comma is stored as a dot: " 1,5 " becomes "1.5".
      c.SetPart(ref.Part, RealEdit->text().trimmed().replace(',', '.').toStdString());
      break;
    case TClauseEditor::None:
      break;
  }
  UpdateLabels(ref.Control);
}

bool TEditFormulaFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (watched == TokenPanel) {
        HideEditors();
      } else if (auto* label = qobject_cast<QLabel*>(watched)) {
        LabelClicked(label);
        // The press stops here. Passed on, it would travel from the label to TokenPanel, whose
        // branch above would close the editor just opened.
        return true;
      }
      break;
    case QEvent::FocusOut:
      // Leaving the editor takes its value (a drop-down's popup takes the focus for a while).
      if (editing_ >= 0 && watched != ComboBox1 && watched == OpenEditor()) HideEditors();
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
          (watched == SpinEdit1 || watched == SimplePriceEdit1 || watched == RealEdit)) {
        // Enter in a number field moves on, as Tab does.
        focusNextChild();
        // Moving the focus normally closes the editor through FocusOut; this covers the case where
        // the focus had nowhere else to go.
        if (editing_ >= 0) HideEditors();
        // Consumed so that Enter does not also reach a surrounding dialog and press its default
        // button.
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vx
