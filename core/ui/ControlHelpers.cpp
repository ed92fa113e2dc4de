/*
 * Reads and adjusts Qt widgets in place and keeps no state between calls; caption sizes and the
 * scroll bar's width come from the application's current style and fonts. The grid export gathers
 * its rows through CellTexts before anything is written, and the interval and picture helpers turn
 * Qt data into plain types for the text routines.
 */
#include "core/ui/ControlHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <exception>

#include "core/text/GifWriter.h"
#include "core/text/TextHelpers.h"
#include "core/services/MessagePrompt.h"
#include "platform/grid/GridCsv.h"

namespace vx {

void SortIntervalCombo(QComboBox* comboBox) {
  // The names are copied out before clear() empties the box. Only texts are put back, so item
  // data, icons and the current choice are not carried over.
  std::vector<std::string> names;
  for (int i = 0; i < comboBox->count(); ++i) names.push_back(comboBox->itemText(i).toStdString());
  comboBox->clear();
  for (const std::string& name : vx::SortIntervalNames(std::move(names)))
    comboBox->addItem(QString::fromStdString(name));
}

void SetPanelButtonsDown(bool down, QWidget* panel) {
  for (QToolButton* button : panel->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    // setChecked has no effect on a button that is not checkable, so this has to come first.
    button->setCheckable(true);
    button->setChecked(down);
  }
}

void DisablePanelButtons(QWidget* panel) {
  for (QToolButton* button : panel->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    button->setEnabled(false);
}

void LimitNumericField(int max, QSpinBox* field) {
  // The upper bound is only ever lowered: with a maximum of 100 and a value of 80, a max of 50
  // makes both 50, and a max of 200 changes neither.
  if (max < field->maximum()) field->setMaximum(max);
  field->setValue(std::min(max, field->value()));
}

void FitGridColumn(QTableWidget* grid, int column) {
  // The scroll bar's width is taken off whether or not it is showing. With a grid 400 wide, a bar
  // of 16 and other columns of 100 and 80, the column gets 400 - 16 - 4 - 101 - 81 = 198.
  int width = grid->width() - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
  for (int c = 0; c < grid->columnCount(); ++c)
    if (c != column) width -= grid->columnWidth(c) + 1;
  grid->setColumnWidth(column, std::max(0, width));
}

int GetCaptionHeight() { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); }

int GetCaptionFontHeight() {
  return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).height();
}

bool SaveBitmapAsGif(const QImage& bitmap, const QString& fileName, std::string* error) {
  const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
  // The row step is passed in pixels, at four bytes each in Format_RGB32. The pointer reaches into
  // rgb, which lives until the call returns.
  return vx::SaveRgbAsGif(
      bitmap.isNull() ? nullptr : reinterpret_cast<const uint32_t*>(rgb.constBits()), rgb.width(),
      rgb.height(), int(rgb.bytesPerLine() / 4), fileName.toStdString(), error);
}

QRadioButton* NamedRadio(QWidget* parent, const char* name, const char* caption) {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(name);
  return r;
}

QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption, bool on) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  c->setChecked(on);
  return c;
}

std::vector<std::string> CellTexts(const QTableWidget& grid, int row, int first, int last) {
  std::vector<std::string> texts;
  for (int c = first; c < last; ++c) {
    const QTableWidgetItem* item = grid.item(row, c);
    // A cell that was never given an item has a null one; its empty text keeps the later columns
    // in place.
    texts.push_back(item ? item->text().toStdString() : std::string());
  }
  return texts;
}

bool ExportGridCsv(const QTableWidget& grid, const std::vector<std::string>& headings, int last,
                   const std::string& path) {
  // The headings become the first row, and the grid's rows follow in their order.
  TGridRows rows{headings};
  for (int r = 0; r < grid.rowCount(); ++r) rows.push_back(CellTexts(grid, r, 0, last));
  try {
    SaveGridCsv(path, rows);
    return true;
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
}

}  // namespace vx
