/*
 * The dialog is laid out from the colour settings table, with one drop-down per row, so Combos[i]
 * stands for row i throughout. Showing it loads the file into the drop-downs, which then hold the
 * only copy of the edits. "Defaults" changes just the drop-downs, OK writes them to the file, and
 * Cancel closes without writing. Each drop-down lists the named colours and, when needed, one
 * extra item for a colour without a name.
 */
#include "tools/colors/ui/ChartColorsForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"

namespace vx {

namespace {

QColor ToQColor(int32_t c) {
  const uint32_t v = static_cast<uint32_t>(c);
  // QColor takes red first, which is the lowest byte here: 0xFF0000 becomes QColor(0, 0, 255),
  // blue.
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QIcon Swatch(int32_t color) {
  QPixmap pix(24, 12);
  pix.fill(ToQColor(color));
  QPainter p(&pix);
  p.setPen(Qt::black);
  // A one-pixel outline reaches one pixel beyond the given width and height, so without the -1 its
  // right and bottom edges would fall outside the pixmap.
  p.drawRect(0, 0, pix.width() - 1, pix.height() - 1);
  return QIcon(pix);
}

}  // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(24, 12));
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Items go in the order of NamedColors(), so an item's index equals the result of
  // NamedColorIndex; SetColor depends on this.
  for (const TNamedColor& c : NamedColors())
    addItem(Swatch(c.Color), QString::fromLatin1(c.Name), QVariant::fromValue<int>(c.Color));
}

// With 16 named colours, 0x123456 becomes item 16 and is selected. A later call first removes that
// item, so repeated calls never pile up extras.
void TColorComboBox::SetColor(int32_t color) {
  // An extra item left from a colour shown before goes.
  const int named = static_cast<int>(NamedColors().size());
  while (count() > named) removeItem(count() - 1);
  if (const auto i = NamedColorIndex(color)) {
    setCurrentIndex(*i);
    return;
  }
  addItem(Swatch(color), QString::fromStdString(ColorCaption(color)), QVariant::fromValue<int>(color));
  setCurrentIndex(count() - 1);
}

// Taken from the item's data, not its text, so an unnamed colour comes back exactly as it was set.
int32_t TColorComboBox::Color() const { return currentData().toInt(); }

TChartColorsForm::TChartColorsForm(QWidget* parent, std::string iniPath)
    : QDialog(parent), iniPath_(iniPath.empty() ? GetVXIniPath() : std::move(iniPath)) {
  setObjectName(QStringLiteral("ChartColorsForm"));
  setWindowTitle(QStringLiteral("Chart Colors"));
  const auto& settings = ChartColorSettings();

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  QGroupBox* box = nullptr;
  QGridLayout* grid = nullptr;
  int row = -1, column = 0;
  const char* lastLabel = nullptr;
  for (int i = 0; i < kChartColorCount; ++i) {
    const TChartColorSetting& s = settings[i];
    // Only the previous box is compared, which is why a group's rows have to be adjacent in the
    // table. Row -1 and the null label make the first setting of a box start row 0 with its own
    // label.
    if (!box || box->title() != QString::fromLatin1(s.Group)) {
      box = new QGroupBox(QString::fromLatin1(s.Group), this);
      grid = new QGridLayout(box);
      (std::strcmp(s.Section, "WaveBand") == 0 ? right : left)->addWidget(box);
      row = -1;
      lastLabel = nullptr;
    }
    // The wave bands of one wave share a row and its label.
    if (!lastLabel || std::strcmp(lastLabel, s.Label) != 0 ||
        std::strcmp(s.Section, "WaveBand") != 0) {
      ++row;
      column = 1;
      grid->addWidget(new QLabel(QString::fromLatin1(s.Label), box), row, 0);
    } else {
      // The three settings labelled "3" thus share one row, in columns 1, 2 and 3; column 0 holds
      // the label.
      ++column;
    }
    lastLabel = s.Label;
    Combos[i] = new TColorComboBox(box);
    Combos[i]->setObjectName(QString::fromLatin1(s.Control));
    grid->addWidget(Combos[i], row, column);
  }
  // The stretch takes up the spare height, keeping the boxes at the top when the two columns
  // differ in length.
  left->addStretch();
  right->addStretch();

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  DefaultsButton = new QPushButton(QStringLiteral("Defaults"), this);
  OKButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DefaultsButton);
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);

  connect(OKButton, &QPushButton::clicked, this, [this] { Ok(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(DefaultsButton, &QPushButton::clicked, this, [this] { ShowColors(ResetChartColors()); });
}

void TChartColorsForm::showEvent(QShowEvent* event) {
  // Read at each showing, not in the constructor, so edits dropped by Cancel do not reappear when
  // the same form is shown again.
  ShowColors(ReadChartColors(iniPath_));
  QDialog::showEvent(event);
}

TChartColors TChartColorsForm::Colors() const {
  TChartColors colors{};
  for (int i = 0; i < kChartColorCount; ++i) colors[i] = Combos[i]->Color();
  return colors;
}

void TChartColorsForm::ShowColors(const TChartColors& colors) {
  for (int i = 0; i < kChartColorCount; ++i) Combos[i]->SetColor(colors[i]);
}

void TChartColorsForm::Ok() {
  try {
    WriteChartColors(iniPath_, Colors());
  } catch (const std::exception& e) {
    // After a failed save the dialog stays open with the chosen colours still in the drop-downs;
    // accept() is reached only once the file is written.
    ShowMessageBox(std::string("The colours were not saved.") + MessageLineBreak + e.what());
    return;
  }
  accept();
}

}  // namespace vx
