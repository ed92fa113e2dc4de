// The table editor's grid: a Qt table model over TTableEditModel that formats each cell only when
// the view asks for it, and a delegate that gives each field type its editor (a Yes/No choice for
// Booleans, a line for texts, numbers and date-times). Text the field cannot take (too long for
// it, no value of its type, an empty key) is refused with a message and the cell keeps its value;
// nothing is cut, neither what is typed or pasted nor a cell holding more than its field (as
// another program wrote it).
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace vx {

class TTableEditModel;

class TTableGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TTableGridModel(TTableEditModel& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The table was loaded, saved or changed in its rows: everything is shown anew.
  void Reload();
  // The row being edited changed (its marker in the row header).
  void EditingChanged();

  TTableEditModel& Table;
  // The last refusal's text (for tests; it is also shown).
  QString LastRefusal;

 private:
  int shownEditRow_ = -1;
};

class TFieldDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TFieldDelegate(TTableEditModel& table, QObject* parent = nullptr);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  TTableEditModel& table_;
};

// The grid: a table view that can hand an open cell editor's text to the model on demand.
class TDBGrid : public QTableView {
  Q_OBJECT
 public:
  using QTableView::QTableView;
  // The cell being edited takes the editor's text (or refuses it) and the editor closes.
  void CommitEdit();
};

}  // namespace vx
