/*
 * Presents the table to Qt's view and carries edits back to it. Cell text is read from the table
 * on request, and an edit runs from the delegate's editor through setModelData and setData to
 * SetCellText, which may refuse it. The model keeps only the row last shown as being edited, so
 * code that changes the table directly must call Reload or EditingChanged afterwards.
 */
#include "utilities/cdsedit/ui/TableGridModel.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/services/MessagePrompt.h"
#include "utilities/cdsedit/TableEditModel.h"

namespace vx {

TTableGridModel::TTableGridModel(TTableEditModel& table, QObject* parent)
    : QAbstractTableModel(parent), Table(table) {}

int TTableGridModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children, so a valid parent has no rows; a closed table has none either.
  return parent.isValid() || !Table.IsOpen() ? 0 : Table.RowCount();
}

int TTableGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !Table.IsOpen() ? 0 : Table.FieldCount();
}

QVariant TTableGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return QString::fromStdString(Table.CellText(index.row(), index.column()));
    case Qt::TextAlignmentRole: {
      const FieldType t = Table.Field(index.column()).Type;
      const bool number = t == FieldType::Integer || t == FieldType::Float;
      return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
      return {};
  }
}

QVariant TTableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return section < Table.FieldCount() ? QString::fromStdString(Table.Field(section).Name)
                                        : QVariant();
  // The row being edited carries a pencil-like marker: its changes are not posted yet.
  return section == Table.EditingRow() ? QStringLiteral("* %1").arg(section + 1)
                                       : QString::number(section + 1);
}

Qt::ItemFlags TTableGridModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TTableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  const std::string text = value.toString().toStdString();
  // Closing an editor without a change must not start an edit of the row, nor have an old value
  // checked again.
  if (text == Table.CellText(index.row(), index.column())) return false;
  std::string error;
  if (!Table.SetCellText(index.row(), index.column(), text, &error)) {
    LastRefusal = QString::fromStdString(error);
    ShowMessageBox(error);
    return false;
  }
  emit dataChanged(index, index);
  EditingChanged();
  return true;
}

void TTableGridModel::Reload() {
  beginResetModel();
  // Taken over within the reset, as the view reads the headers anew after it; a following
  // EditingChanged then finds nothing to do.
  shownEditRow_ = Table.EditingRow();
  endResetModel();
}

void TTableGridModel::EditingChanged() {
  const int now = Table.EditingRow();
  if (now == shownEditRow_) return;
  const int was = shownEditRow_;
  shownEditRow_ = now;
  // The old row may be gone by now, so it is checked against the row count. Going from 3 to -1
  // redraws header 3 only, and from 3 to 5 redraws both.
  if (was >= 0 && was < rowCount()) emit headerDataChanged(Qt::Vertical, was, was);
  if (now >= 0) emit headerDataChanged(Qt::Vertical, now, now);
}

void TDBGrid::CommitEdit() {
  if (state() != QAbstractItemView::EditingState) return;
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // An editor that was closed is hidden and may still await deletion, so it must not commit
    // again.
    if (!editor->isVisible()) continue;
    // Commits before closing, since closing alone drops the text. A refused text is lost with the
    // editor, and NoHint keeps the view from opening another cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// ---- Editors ----

TFieldDelegate::TFieldDelegate(TTableEditModel& table, QObject* parent)
    : QStyledItemDelegate(parent), table_(table) {}

QWidget* TFieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
  const FieldDef& field = table_.Field(index.column());
  if (field.Type == FieldType::Boolean) {
    auto* box = new QComboBox(parent);
    // The empty third choice lets a cell be left without a value. The other two must match the
    // table's own text for setCurrentText to find them.
    box->addItems({QStringLiteral("True"), QStringLiteral("False"), QString()});
    return box;
  }
  // No length limit: a line held to the field's size would cut a pasted text without a word; the
  // table refuses a text longer than its field, saying so.
  auto* line = new QLineEdit(parent);
  if (field.Type == FieldType::DateTime) line->setPlaceholderText(QStringLiteral("M/d/yyyy h:nn:ss AM"));
  return line;
}

void TFieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* box = qobject_cast<QComboBox*>(editor)) box->setCurrentText(text);
  else if (auto* line = qobject_cast<QLineEdit*>(editor))
    line->setText(text);
}

void TFieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
  QString text;
  if (auto* box = qobject_cast<QComboBox*>(editor)) text = box->currentText();
  else if (auto* line = qobject_cast<QLineEdit*>(editor)) text = line->text();
  // The result is not needed here, because setData itself reports a refusal.
  model->setData(index, text, Qt::EditRole);
}

}  // namespace vx
