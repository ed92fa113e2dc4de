/*
 * Moves settings between the ini file and Qt controls. Lists travel as their items plus a sorted
 * flag: loading fills the control in stored order, then applies the flag, and saving reads both
 * back from the control. A list box keeps the flag in its own sorting switch, a combo box in a
 * property. Entry controls are first turned into a TControlValue, which the ini file then writes.
 */
#include "core/ui/IniControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QSortFilterProxyModel>
#include <QSpinBox>

namespace vx {

namespace {

// A combo box has no sorting switch of its own: its "sorted" flag is kept as a property.
const char* SortedProperty = "vxSorted";

bool ComboSorted(QComboBox* C) { return C->property(SortedProperty).toBool(); }

void SetComboSorted(QComboBox* C, bool Sorted) {
  C->setProperty(SortedProperty, Sorted);
  // Sorts the items present now, once; an item added later stays at the end until the next sort.
  // Hence the callers fill the box first.
  if (Sorted) C->model()->sort(0);
}

void FillCombo(QComboBox* C, const std::vector<std::string>& Items) {
  for (const auto& s : Items) C->addItem(QString::fromStdString(s));
}

std::vector<std::string> ComboItems(QComboBox* C) {
  std::vector<std::string> out;
  for (int i = 0; i < C->count(); ++i) out.push_back(C->itemText(i).toStdString());
  return out;
}

}  // namespace

void LoadComboFromIniList(const std::string& Section, QComboBox* ComboBox) {
  ComboBox->setProperty(SortedProperty, false);
  std::vector<std::string> items;
  bool sorted = false;
  ReadIniList(Section, items, sorted);
  ComboBox->clear();
  FillCombo(ComboBox, items);
  SetComboSorted(ComboBox, sorted);
}

void AppendComboFromIniList(const std::string& Section, QComboBox* ComboBox) {
  ComboBox->setProperty(SortedProperty, false);
  std::vector<std::string> items;
  bool sorted = false;
  // The items already in the box stay, but the flag read here replaces the earlier one: an
  // unsorted section leaves the whole box marked unsorted.
  AppendIniList(Section, items, sorted);
  FillCombo(ComboBox, items);
  SetComboSorted(ComboBox, sorted);
}

void LoadListBoxFromIniList(const std::string& Section, QListWidget* ListBox) {
  // Off while filling, or a box sorted by an earlier load would place every new item by its text
  // instead of in stored order.
  ListBox->setSortingEnabled(false);
  std::vector<std::string> items;
  bool sorted = false;
  ReadIniList(Section, items, sorted);
  ListBox->clear();
  for (const auto& s : items) ListBox->addItem(QString::fromStdString(s));
  ListBox->setSortingEnabled(sorted);
  if (sorted) ListBox->sortItems();
}

void SaveComboToIniList(const std::string& Section, QComboBox* ComboBox) {
  // Items are written in the order shown, so a sorted box stores its sorted order.
  WriteIniList(Section, ComboItems(ComboBox), ComboSorted(ComboBox));
}

void SaveListBoxToIniList(const std::string& Section, QListWidget* ListBox) {
  std::vector<std::string> items;
  for (int i = 0; i < ListBox->count(); ++i)
    items.push_back(ListBox->item(i)->text().toStdString());
  WriteIniList(Section, items, ListBox->isSortingEnabled());
}

TControlValue ControlValueOf(QWidget* Control) {
  TControlValue v;
  if (auto* s = qobject_cast<QSpinBox*>(Control)) {
    v.Kind = TControlValue::Picture;
    v.Integer = s->value();
  } else if (auto* d = qobject_cast<QDoubleSpinBox*>(Control)) {
    v.Kind = TControlValue::Numeric;
    // The clean text leaves out prefix and suffix: "2.5 mm" with the suffix " mm" gives "2.5".
    v.Text = d->cleanText().toStdString();
  } else if (auto* e = qobject_cast<QLineEdit*>(Control)) {
    v.Kind = TControlValue::Numeric;
    // The text goes out as typed; nothing here checks that it is a number.
    v.Text = e->text().toStdString();
  } else if (auto* b = qobject_cast<QAbstractButton*>(Control); b && b->isCheckable()) {
    // Radio buttons and checkable push buttons count as check boxes too. A plain push button falls
    // through and keeps the default kind, as does a null control.
    v.Kind = TControlValue::CheckBox;
    v.Checked = b->isChecked();
  }
  return v;
}

void WriteControl(TVxIniFile& Ini, const TStudyOptionRec& Key, QWidget* Control) {
  Ini.WriteControl(Key, ControlValueOf(Control));
}

std::string CheckBoxValueText(QWidget* Control) {
  auto* b = qobject_cast<QAbstractButton*>(Control);
  // A null control or one that is not a button reads as unchecked.
  return CheckBoxValueText(b && b->isChecked());
}

void LoadFontSettings(QFont& Font, const std::string& Section) {
  TFontSettings s = ReadFontSettings(Section);
  Font.setFamily(QString::fromStdString(s.Name));
  // Qt wants a point size above zero, so a stored 0 or negative size becomes 7.
  Font.setPointSize(s.Size > 0 ? s.Size : 7);
  Font.setItalic(s.Italic);
  Font.setBold(s.Bold);
  // Cleared because the caller's font may carry these styles and the section's settings do not
  // include them.
  Font.setUnderline(false);
  Font.setStrikeOut(false);
}

}  // namespace vx
