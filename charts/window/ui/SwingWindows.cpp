#include "charts/window/ui/SwingWindows.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ModalDialog.h"
#include "core/settings/Vxdb.h"

namespace vx {

const char* const kLoadPrimarySwingFileCaption = "Load Primary Swing File";
const char* const kLoadReferenceSwingFileCaption = "Load Reference Swing File";

namespace {
IChartSwingWindows* installed = nullptr;
}  // namespace

IChartSwingWindows& ChartSwingWindows() {
  static TInterimSwingWindows interim;
  return installed ? *installed : interim;
}

void SetChartSwingWindows(IChartSwingWindows* windows) { installed = windows; }

std::optional<int> TInterimSwingWindows::ChooseSwingFile(bool primary, int chartNo,
                                                         char periodicity) {
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("SwingFileChoice"));
  dialog.setWindowTitle(QString::fromLatin1(primary ? kLoadPrimarySwingFileCaption
                                                    : kLoadReferenceSwingFileCaption));
  auto* list = new QListWidget(&dialog);
  for (const TSwingsRec& rec : TChartRec::GetSwingFiles(chartNo)) {
    if (rec.Type != periodicity) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(rec.Name), list);
    item->setData(Qt::UserRole, rec.Key);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  auto enableOk = [list, buttons] {
    buttons->button(QDialogButtonBox::Ok)->setEnabled(list->currentItem() != nullptr);
  };
  QObject::connect(list, &QListWidget::currentItemChanged, &dialog, enableOk);
  if (list->count() > 0) list->setCurrentRow(0);
  enableOk();
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(buttons);
  dialog.resize(300, 260);
  if (ExecModal(dialog) != QDialog::Accepted || !list->currentItem()) return std::nullopt;
  return list->currentItem()->data(Qt::UserRole).toInt();
}

}  // namespace vx
