/*
 * Lays out the boxes and buttons in one row and keeps the two combo boxes filled from the stored
 * symbol history. FillAtStart() and SwitchSorted() both go through ReloadLists(), which takes
 * sorted_ and both lists from one read of the history and keeps the typed texts. The refills run
 * with the boxes' signals blocked, so textsChanged tells of changed texts and not of changed
 * lists. Typed characters pass through eventFilter() before the line edits see them.
 */
#include "charts/live/ui/LiveDataPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "charts/live/LiveDataPanel.h"
#include "core/ui/QtText.h"
#include "tools/lists/EditList.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

std::string Trimmed(const QString& s) { return s.trimmed().toStdString(); }

// The caption comes as a QString because the status button's bullet, U+2022, lies outside Latin-1;
// name and hint are converted from Latin-1.
QToolButton* PanelButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& text,
                         const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(QString::fromLatin1(hint));
  b->setAutoRaise(true);
  row->addWidget(b);
  return b;
}

QComboBox* PanelCombo(QWidget* parent, QHBoxLayout* row, const char* name, const char* hint,
                      int width) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setToolTip(QString::fromLatin1(hint));
  c->setEditable(true);
  // Enter does not add the typed text to the items; they change only where code fills the box.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(20);
  c->setFixedWidth(width);
  row->addWidget(c);
  return c;
}

}  // namespace

TLiveDataPanel::TLiveDataPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LiveDataPanelPanel"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);

  SymbolComboBox = PanelCombo(this, row, "SymbolComboBox", "Symbol", 96);
  IntervalComboBox = PanelCombo(this, row, "IntervalComboBox", "Interval", 72);
  BarsToGetEdit = new QLineEdit(this);
  BarsToGetEdit->setObjectName(QStringLiteral("BarsToGetEdit"));
  BarsToGetEdit->setToolTip(QStringLiteral("Number of bars"));
  // Typing is held to at most six digits. An empty box is accepted too, so BarsText() may return
  // an empty string.
  BarsToGetEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
  BarsToGetEdit->setFixedWidth(48);
  BarsToGetEdit->setText(QStringLiteral("500"));
  row->addWidget(BarsToGetEdit);
  AllSessionsCheckBox = new QCheckBox(QStringLiteral("All"), this);
  AllSessionsCheckBox->setObjectName(QStringLiteral("AllSessionsCheckBox"));
  AllSessionsCheckBox->setToolTip(QStringLiteral("All Sessions"));
  row->addWidget(AllSessionsCheckBox);
  NewLiveChartButton = PanelButton(this, row, "NewLiveChartButton", QStringLiteral("Live Chart"),
                                   "New Live Chart");
  QuoteGridMenuButton = PanelButton(this, row, "QuoteGridMenuButton", QStringLiteral("Quotes"),
                                    "Quote List, Ctrl Q");
  TopListsButton = PanelButton(this, row, "TopListsButton", QStringLiteral("Hot Lists"),
                               "Hot Lists");
  TopListsButton->hide();
  statusButton = PanelButton(this, row, "statusButton", QString(QChar(0x2022)), "");
  statusButton->setToolTip(QString::fromLatin1(kInitialStatusHint));
  QFont bullet = statusButton->font();
  bullet.setBold(true);
  bullet.setPointSize(bullet.pointSize() + 6);
  statusButton->setFont(bullet);
  row->addStretch(1);

  for (const std::string& i : FixedIntervals()) IntervalComboBox->addItem(Q(i));
  IntervalComboBox->setEditText(QStringLiteral("1"));

  ManageSymbolsPopupMenu = new QMenu(this);
  ManageSymbolsPopupMenu->setObjectName(QStringLiteral("ManageSymbolsPopupMenu"));
  // The line edit covers the text part of the box and would show its own editing menu there, so
  // both widgets get the policy. Each lambda keeps its own w, because the click point is relative
  // to the widget that was clicked.
  for (QWidget* w : {static_cast<QWidget*>(SymbolComboBox),
                     static_cast<QWidget*>(SymbolComboBox->lineEdit())}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& at) { ManageSymbolsPopupMenu->popup(w->mapToGlobal(at)); });
  }
  // An editable combo box takes its typing in the line edit, so the filter has to sit there to see
  // the keys.
  SymbolComboBox->lineEdit()->installEventFilter(this);
  IntervalComboBox->lineEdit()->installEventFilter(this);
  connect(SymbolComboBox, &QComboBox::editTextChanged, this, &TLiveDataPanel::textsChanged);
  connect(IntervalComboBox, &QComboBox::editTextChanged, this, &TLiveDataPanel::textsChanged);
}

// Returning true swallows the key, false lets the line edit handle it. In the symbol box a
// character that SymbolBoxKey() leaves unchanged passes, and a changed one is inserted in its
// place. In the interval box a character is dropped when IntervalBoxKey() gives 0 and otherwise
// passes as typed.
bool TLiveDataPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only characters typed; editing keys (arrows, Delete, shortcuts) pass as they are.
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127 &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // The cast loses nothing, as only codes 32 to 126 get here.
      const char typed = char(text[0].unicode());
      if (watched == SymbolComboBox->lineEdit()) {
        const char upper = SymbolBoxKey(typed);
        if (upper == typed) return false;
        // insert() replaces a selection and writes at the cursor, as typing does. The true that
        // follows keeps the original key from adding a second character.
        SymbolComboBox->lineEdit()->insert(QString(QChar(upper)));
        return true;
      }
      if (watched == IntervalComboBox->lineEdit()) return IntervalBoxKey(typed) == 0;
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::string TLiveDataPanel::SymbolText() const { return Trimmed(SymbolComboBox->currentText()); }
std::string TLiveDataPanel::IntervalText() const {
  return Trimmed(IntervalComboBox->currentText());
}
std::string TLiveDataPanel::BarsText() const { return BarsToGetEdit->text().toStdString(); }
bool TLiveDataPanel::AllSessions() const { return AllSessionsCheckBox->isChecked(); }

void TLiveDataPanel::SetSymbolText(const std::string& symbol) {
  SymbolComboBox->setEditText(Q(symbol));
}

// Takes the list by value because it may be sorted in place. The order depends on sorted_, which
// must be up to date before the call.
void TLiveDataPanel::SetSymbolItems(std::vector<std::string> symbols) {
  if (sorted_) SortSymbolList(symbols);
  const QString typed = SymbolComboBox->currentText();
  // Clearing and refilling change the edit text for a moment; unblocked, textsChanged would be
  // emitted for a text that ends as it began.
  const QSignalBlocker block(SymbolComboBox);
  SymbolComboBox->clear();
  for (const std::string& s : symbols) SymbolComboBox->addItem(Q(s));
  SymbolComboBox->setEditText(typed);
}

void TLiveDataPanel::ReloadLists() {
  const TSymbolHistory h = ReadSymbolHistory();
  // Set before SetSymbolItems(), which reads it to decide on sorting.
  sorted_ = h.Sorted;
  SetSymbolItems(h.Symbols);
  const QString typed = IntervalComboBox->currentText();
  const QSignalBlocker block(IntervalComboBox);
  // This also removes the items the constructor added, so afterwards the box offers just what
  // h.Intervals holds.
  IntervalComboBox->clear();
  for (const std::string& i : h.Intervals) IntervalComboBox->addItem(Q(i));
  IntervalComboBox->setEditText(typed);
}

// ReloadLists() keeps the texts as they are, so the starting symbol and interval are chosen after
// it. The closing emit reaches listeners even when neither text changed, for instance when the
// symbol list is empty.
void TLiveDataPanel::FillAtStart(const TProgramSettings& settings) {
  ReloadLists();
  if (SymbolComboBox->count() > 0) SymbolComboBox->setCurrentIndex(0);
  const std::string last = ReadIniString("VX.INI", "intervals", "last", "15");
  const int at = IntervalComboBox->findText(Q(last));
  // An interval that is not among the items is still shown: with "7" stored and no such item, the
  // box reads 7 as plain text.
  if (at >= 0)
    IntervalComboBox->setCurrentIndex(at);
  else
    IntervalComboBox->setEditText(Q(last));
  BarsToGetEdit->setText(QString::number(settings.LiveBarCount));
  emit textsChanged();
}

void TLiveDataPanel::SwitchSorted() {
  sorted_ = !sorted_;
  // Has to come before ReloadLists(), which overwrites sorted_ with the flag it reads from the
  // history.
  SortSymbolHistory(sorted_);
  ReloadLists();
}

void TLiveDataPanel::ShowConnectionStatus(const std::string& hint, uint32_t color) {
  statusButton->setToolTip(Q(hint));
  // The lowest byte is red, the next green, the third blue: 0x0080FF gives red 255, green 128,
  // blue 0, written to the style sheet as #ff8000.
  const QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  statusButton->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(c.name()));
}

}  // namespace vx
