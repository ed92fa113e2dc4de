/*
 * Shows a model's alerts as a two-level tree and turns menu commands into calls on that model.
 * RefreshAlerts builds the rows from the model's groups and stores an id in each alert row; a
 * command on one alert reads that id back through SelectedAlert, calls the model and, where the
 * list may have changed, rebuilds the tree. A rebuild destroys the items, so the selection and the
 * copied alert are carried as ids, with 0 for none. Group rows keep their state as item data,
 * which lets RefreshTriggered recolour them without a rebuild.
 */
#include "charts/shell/ui/AlertGridForm.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/live/QuoteListModel.h"
#include "core/services/AlertListService.h"
#include "core/services/Prompts.h"
#include "core/ui/HelpService.h"
#include "core/ui/QtText.h"

namespace vx {

namespace {

constexpr int kIdRole = Qt::UserRole;         // an alert row's alert id
constexpr int kStateRole = Qt::UserRole + 1;  // a group row's state
const QColor kNavy(0, 0, 128), kGreen(0, 128, 0), kRed(255, 0, 0), kSilver(192, 192, 192);

// Alert rows leave the symbol column empty, so text in column 0 marks a group row; null gives
// false.
bool IsGroupRow(const QTreeWidgetItem* item) { return item && !item->text(0).isEmpty(); }

}  // namespace

// The names follow the order of TColumn, so a new column must be added in both places. An index
// outside 0 to 4 gives an empty string.
const char* TAlertGridForm::ColumnName(int column) {
  static const char* names[] = {"symbolColumn", "CommentColumn", "UserFormulaColumn",
                                "statusColumn", "formulaColumn"};
  return column >= 0 && column < 5 ? names[column] : "";
}

TAlertGridForm::TAlertGridForm(IShellHost* host, QWidget* parent) : TVxMDIBaseForm(host, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Grid = new QTreeWidget(this);
  Grid->setObjectName("AlertGrid");
  Grid->setColumnCount(5);
  Grid->setHeaderLabels({"Symbol", "Comment", "Description", "Triggered", "Formula"});
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid->setRootIsDecorated(true);
  Grid->setUniformRowHeights(true);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  Grid->header()->setStretchLastSection(true);
  // These are starting widths, which FitColumns may widen; the fifth column has none because it
  // stretches.
  const int widths[] = {90, 130, 170, 150};
  for (int c = 0; c < 4; ++c) Grid->setColumnWidth(c, widths[c]);
  layout->addWidget(Grid);

  PopupMenu = new QMenu(this);
  auto add = [this](const char* caption, auto slot) {
    QAction* a = PopupMenu->addAction(QString::fromLatin1(caption));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  EditAction = add("Edit Alert", [this] { EditCommand(); });
  DeleteAction = add("Delete...", [this] { DeleteCommand(); });
  PopupMenu->addSeparator();
  CopyAction = add("Copy Alert", [this] { CopyCommand(); });
  PasteAction = add("Paste Alert", [this] { PasteCommand(); });
  PopupMenu->addSeparator();
  DeleteTriggeredAction = add("Delete Triggered Alerts...", [this] { DeleteTriggeredCommand(); });
  DeleteAllAction = add("Delete All...", [this] { DeleteAllCommand(); });
  DeleteAllAction->setStatusTip("Delete all alerts");
  DeleteAllAction->setToolTip("Delete all alerts");
  PopupMenu->addSeparator();
  ExpandAllAction = add("Expand All", [this] { Grid->expandAll(); });
  CollapseAllAction = add("Collapse All", [this] { Grid->collapseAll(); });
  PopupMenu->addSeparator();
  ShowChartAction = add("Show Chart", [this] {
    if (model_ && SelectedAlert()) model_->ShowChart(SelectedAlert());
  });
  PopupMenu->addSeparator();
  HelpAction = add("Help...", [this] {
    if (ShowHelp) ShowHelp(HelpContext);
    else ShowHelpContext(HelpContext);
  });
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The model may have changed since the last selection change, so states and captions are
    // renewed just before the menu shows.
    UpdateActions();
    const QPoint global = Grid->viewport()->mapToGlobal(at);
    if (PopupAt) PopupAt(PopupMenu, global);
    else PopupMenu->popup(global);
  });
  connect(Grid, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  connect(Grid, &QTreeWidget::itemDoubleClicked, this, [this] {
    // On a group row SelectedAlert is 0, which leaves the double click to the tree.
    if (SelectedAlert()) EditCommand();
  });
  resize(720, 260);
  UpdateCaption();
  UpdateActions();
}

// Either pointer may be null: the methods test for it before use.
void TAlertGridForm::SetAlerts(IAlertWindowModel* model, IQuoteListHost* host) {
  model_ = model;
  listHost_ = host;
}

void TAlertGridForm::Setup() {
  if (!model_) return;
  RefreshAlerts();
  if (listHost_) {
    listHost_->ClearActiveChartBox();
    listHost_->UpdateMainCommands();
  }
  model_->Resubscribe();
}

// State 0 paints navy, 1 green and any other red, but only 2 folds the group. Nothing here unfolds
// it, so a group going from 2 to 1 turns green and stays folded.
void TAlertGridForm::PaintGroup(QTreeWidgetItem* item, int state) {
  item->setData(0, kStateRole, state);
  const QColor back = state == 0 ? kNavy : state == 1 ? kGreen : kRed;
  for (int c = 0; c < 5; ++c) {
    item->setBackground(c, back);
    item->setForeground(c, Qt::white);
  }
  if (state == 2) item->setExpanded(false);
}

void TAlertGridForm::RefreshAlerts() {
  // Read before the clear, which destroys the selected item. Only this one alert is selected
  // again, even if several rows were.
  const uint64_t selected = SelectedAlert();
  Grid->clear();
  if (model_) {
    QFont bold = Grid->font();
    bold.setBold(true);
    for (const TAlertWindowGroup& g : model_->Groups()) {
      auto* group = new QTreeWidgetItem(Grid);
      group->setText(SymbolColumn, Q(g.Key));
      for (int c = 0; c < 5; ++c) group->setFont(c, bold);
      for (const TAlertWindowRow& a : g.Alerts) {
        auto* row = new QTreeWidgetItem(group);
        row->setData(0, kIdRole, QVariant::fromValue<qulonglong>(a.Id));
        row->setText(CommentColumn, Q(a.Comment));
        row->setText(UserFormulaColumn, Q(a.Description));
        row->setText(StatusColumn, Q(a.Triggered));
        row->setText(FormulaColumn, Q(a.Formula));
        // Triggered wins over disconnected: an alert that is both is red. A connected one that has
        // not triggered keeps the default colour.
        const QColor* colour = !a.Triggered.empty() ? &kRed : !a.Connected ? &kSilver : nullptr;
        for (int c = 0; c < 5; ++c) {
          row->setFont(c, bold);
          if (colour) row->setForeground(c, *colour);
        }
        if (a.Error) row->setToolTip(FormulaColumn, "The condition cannot be tested.");
        if (a.Id == selected) row->setSelected(true);
      }
      // Expanding comes before PaintGroup, which folds a group in state 2; the other way round
      // such a group would end up open.
      group->setExpanded(true);
      PaintGroup(group, g.State);
    }
  }
  FitColumns();
  UpdateActions();
}

void TAlertGridForm::FitColumns() {
  // Every column but the last (which takes the rest) is at least as wide as its widest text in
  // that text's own (bold) font; a column the user widened stays as wide.
  const int margin =
      2 * Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 12;
  for (int c = 0; c < FormulaColumn; ++c) {
    int need = Grid->header()->sectionSizeHint(c);
    for (int i = 0; i < Grid->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* group = Grid->topLevelItem(i);
      auto fit = [&](const QTreeWidgetItem* item, int indent) {
        const int w = QFontMetrics(item->font(c)).horizontalAdvance(item->text(c)) + margin;
        // Only column 0 is indented, one step for a group and two for an alert row. With an
        // indentation of 20 and a margin of 16, a group text 70 wide needs 70 + 16 + 20 = 106, so
        // a column of 90 grows to 106.
        need = std::max(need, w + (c == 0 ? indent : 0));
      };
      fit(group, Grid->indentation());
      for (int k = 0; k < group->childCount(); ++k) fit(group->child(k), 2 * Grid->indentation());
    }
    if (Grid->columnWidth(c) < need) Grid->setColumnWidth(c, need);
  }
}

void TAlertGridForm::RefreshTriggered() {
  if (!model_) return;
  for (int i = 0; i < Grid->topLevelItemCount(); ++i) {
    QTreeWidgetItem* group = Grid->topLevelItem(i);
    const int state = group->data(0, kStateRole).toInt();
    // A group built with state 0 stays navy until the next rebuild; one without rows has no alert
    // id to ask the model with.
    if (state == 0 || group->childCount() == 0) continue;
    const int now = model_->GroupState(group->child(0)->data(0, kIdRole).toULongLong());
    // An answer of 0 keeps the old state: a stored 2 stays red, while an answer of 1 turns it
    // green. Painting state 2 again also folds a group the user had opened.
    PaintGroup(group, now == 0 ? state : now);
  }
}

// A nonzero result means that the model is set and still holds the alert, so callers use model_
// without a test of their own. The model is asked because a row can outlast its alert until the
// tree is rebuilt.
uint64_t TAlertGridForm::SelectedAlert() const {
  const QList<QTreeWidgetItem*> items = Grid->selectedItems();
  if (items.isEmpty()) return 0;
  const QTreeWidgetItem* first = items.front();
  if (first->childCount() > 0 || !first->data(0, kIdRole).isValid()) return 0;
  const uint64_t id = first->data(0, kIdRole).toULongLong();
  return model_ && model_->Exists(id) ? id : 0;
}

void TAlertGridForm::UpdateActions() {
  const uint64_t alert = SelectedAlert();
  const std::string description = alert ? model_->Description(alert) : std::string();
  EditAction->setEnabled(alert != 0);
  EditAction->setText(alert ? Q("Edit \"" + description + "\"") : QString("Edit..."));
  DeleteAction->setEnabled(alert != 0);
  DeleteAction->setText(alert ? Q("Delete \"" + description + "\"") : QString("Delete..."));
  CopyAction->setEnabled(alert != 0);
  // This must come before the paste state is worked out. Afterwards a nonzero CopiedAlert implies
  // a model that knows it, which the Paste caption relies on.
  if (CopiedAlert && (!model_ || !model_->Exists(CopiedAlert))) CopiedAlert = 0;
  const bool paste = CopiedAlert != 0 && !Grid->selectedItems().isEmpty();
  PasteAction->setEnabled(paste);
  PasteAction->setText(paste ? Q("Paste \"" + model_->Description(CopiedAlert) + "\"")
                             : QString("Paste Alert"));
  DeleteTriggeredAction->setEnabled(model_ && model_->AnyTriggered());
  DeleteAllAction->setEnabled(model_ && model_->Count() > 0);
  ShowChartAction->setEnabled(alert != 0 && model_->CanShowChart(alert));
}

void TAlertGridForm::EditCommand() {
  const uint64_t alert = SelectedAlert();
  if (!alert) return;
  model_->Edit(alert);
  RefreshAlerts();
}

void TAlertGridForm::DeleteCommand() {
  const uint64_t alert = SelectedAlert();
  // The order matters: the description is asked for only with a valid id, and a refused prompt
  // leaves the list and tree untouched.
  if (!alert || !ConfirmDelete("\"" + model_->Description(alert) + "\"")) return;
  model_->Delete(alert);
  RefreshAlerts();
}

void TAlertGridForm::CopyCommand() {
  CopiedAlert = SelectedAlert();
  // Copying does not change the selection, so without this call the Paste action would keep its
  // old state.
  UpdateActions();
}

void TAlertGridForm::PasteCommand() {
  if (!model_ || !CopiedAlert || !model_->Exists(CopiedAlert)) return;
  const QList<QTreeWidgetItem*> items = Grid->selectedItems();
  if (items.isEmpty()) return;
  QTreeWidgetItem* target = items.front();
  // A group row stands for its first alert, since the model takes an alert id as the target; a
  // group without rows gives no target and nothing is pasted.
  if (IsGroupRow(target)) target = target->childCount() > 0 ? target->child(0) : nullptr;
  if (!target || !target->data(0, kIdRole).isValid()) return;
  // CopiedAlert is kept, so the same alert can be pasted again elsewhere.
  model_->Paste(CopiedAlert, target->data(0, kIdRole).toULongLong());
  RefreshAlerts();
}

void TAlertGridForm::DeleteTriggeredCommand() {
  if (!model_ || !ConfirmDelete("all triggered alerts")) return;
  model_->DeleteTriggered();
  RefreshAlerts();
}

void TAlertGridForm::DeleteAllCommand() {
  if (!model_ || !ConfirmDelete("all alerts")) return;
  model_->DeleteAll();
  RefreshAlerts();
}

void TAlertGridForm::showEvent(QShowEvent* event) {
  TVxMDIBaseForm::showEvent(event);
  // The stored placement is applied on the first show only; later shows leave the window where the
  // user put it.
  if (!placed_) {
    placed_ = true;
    RestorePlacement(PlacementSection);
  }
  UpdateCaption();
}

void TAlertGridForm::FormActivate() {
  TVxMDIBaseForm::FormActivate();
  if (listHost_) {
    listHost_->ClearActiveChartBox();
    listHost_->UpdateMainCommands();
  }
}

void TAlertGridForm::FormDeactivate() {
  if (listHost_) listHost_->UpdateMainCommands();
}

void TAlertGridForm::FormClose() {
  // Saved under the same section that showEvent restores from, before the base class handles the
  // close.
  SavePlacement(PlacementSection);
  TVxMDIBaseForm::FormClose();
}

}  // namespace vx
