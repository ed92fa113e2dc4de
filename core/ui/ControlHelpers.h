// Helpers for panels of tool buttons, numeric fields, grids, interval lists and pictures.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QImage;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace vx {

// Sorts a combo box's items as interval names (duplicates dropped).
void SortIntervalCombo(QComboBox* comboBox);

// Down state and enabling of the checkable tool buttons that are direct children of the panel.
void SetPanelButtonsDown(bool down, QWidget* panel);
inline void PressPanelButtons(QWidget* panel) { SetPanelButtonsDown(true, panel); }
inline void ReleasePanelButtons(QWidget* panel) { SetPanelButtonsDown(false, panel); }
void DisablePanelButtons(QWidget* panel);

// Lowers the field's upper range to max (when below it) and its value to at most max.
void LimitNumericField(int max, QSpinBox* field);
// Widens the column to fill what the other columns and a vertical scroll bar leave of the grid.
void FitGridColumn(QTableWidget* grid, int column);

int GetCaptionHeight();
int GetCaptionFontHeight();

// Saves the picture as a GIF file; false when anything fails, with why in *error when given.
bool SaveBitmapAsGif(const QImage& bitmap, const QString& fileName, std::string* error = nullptr);

// A radio button or check box with the object name the dialogs' tests and settings find it by.
QRadioButton* NamedRadio(QWidget* parent, const char* name, const char* caption);
QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption, bool on);

// The texts of a grid row's cells from column First up to Last, "" for an empty cell: what the
// windows print and export.
std::vector<std::string> CellTexts(const QTableWidget& grid, int row, int first, int last);

// Exports a window's grid as comma-separated text (platform/grid/GridCsv.h): the headings, then
// the texts of every row's columns 0 up to Last. A failed save is shown as a message; false then.
bool ExportGridCsv(const QTableWidget& grid, const std::vector<std::string>& headings, int last,
                   const std::string& path);

}  // namespace vx
