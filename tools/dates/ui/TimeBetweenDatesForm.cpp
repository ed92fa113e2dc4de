/*
 * Shows the two-bar model as a one-row grid with a prompt and two buttons. A show, a pick or a
 * click on Clear changes the model first and then calls ShowModel, which rewrites the prompt and
 * the cells; nothing is read back from the widgets. The base class calls Started at each show,
 * where the window takes on the model's layout.
 */
#include "tools/dates/ui/TimeBetweenDatesForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/RollBar.h"

namespace vx {

TTimeBetweenDatesForm::TTimeBetweenDatesForm(QWidget* parent, IToolFormHost* host)
    : TPickBarForm(parent, host, mmTimeBetweenDates, QStringLiteral("Time Between Dates")) {
  setObjectName(QStringLiteral("TimeBetweenDatesForm"));

  PromptLabel = new QLabel(this);
  StringGrid1 = new QTableWidget(1, 3, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->verticalHeader()->hide();
  // The columns share the grid's width evenly, so three and six columns both fill their window
  // without sizes of their own.
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid1->setFocusPolicy(Qt::NoFocus);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->verticalHeader()->setDefaultSectionSize(22);
  // Room for the header, one row of 22 pixels as set above, and the frame at top and bottom. With
  // the scroll bars off, anything taller would be cut off, so both 22s must change together.
  StringGrid1->setFixedHeight(StringGrid1->horizontalHeader()->sizeHint().height() + 22 +
                              2 * StringGrid1->frameWidth());
  ClearButton = new QPushButton(QStringLiteral("Clear"), this);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);

  // The prompt has a line of its own: the narrow window has no room beside the buttons.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(5);
  buttons->addStretch();
  buttons->addWidget(ClearButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4 + TRollBar::kBarHeight, 4, 4);
  layout->addWidget(StringGrid1);
  layout->addWidget(PromptLabel);
  layout->addLayout(buttons);

  connect(ClearButton, &QPushButton::clicked, this, [this] {
    Model.Clear();
    ShowModel();
  });
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
  setFixedWidth(238);
}

void TTimeBetweenDatesForm::Started(const TChart* chart, bool calendarDays) {
  Model.Start(chart, calendarDays);
  setFixedWidth(Model.Layout.Width);
  // The column count comes before the captions and ShowModel, since both fill only the columns
  // that exist.
  StringGrid1->setColumnCount(Model.Layout.Columns);
  QStringList captions;
  for (const std::string& c : Model.Layout.Captions) captions << QString::fromStdString(c);
  StringGrid1->setHorizontalHeaderLabels(captions);
  ShowModel();
}

void TTimeBetweenDatesForm::PickBar(int barNumber) {
  Model.PickBar(barNumber);
  ShowModel();
}

void TTimeBetweenDatesForm::ShowModel() {
  PromptLabel->setText(QString::fromStdString(Model.Prompt));
  for (int c = 0; c < StringGrid1->columnCount(); ++c) {
    // The grid owns its items and deletes the one that setItem replaces, so a new item at each
    // refresh does not pile up.
    auto* item = new QTableWidgetItem(
        c < static_cast<int>(Model.Cells.size()) ? QString::fromStdString(Model.Cells[c]) : QString());
    item->setTextAlignment(Qt::AlignCenter);
    StringGrid1->setItem(0, c, item);
  }
}

}  // namespace vx
