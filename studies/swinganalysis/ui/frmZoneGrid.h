// "PRZ Swings" / "TRZ Swings": the swings behind one zone list, with the pivot dates of each and
// its projection or count; the values outside the zone are struck through with a dotted line.
// The list can be ordered by date or by time, and printed.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vx {

class TPRZReport;
class TRZStatList;
class TTRZReport;

class TfrmZoneGrid : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmZoneGrid(QWidget* parent = nullptr);

  void ShowPriceStats(TPRZReport& report, TRZStatList& list, const std::string& projectFrom);
  void ShowTimeStats(TTRZReport& report, TRZStatList& list, bool retrace,
                     const std::string& projectFrom);
  // The list's order by the start date, or by count, and the grid again.
  void SortDate();
  void SortTime();
  // The print dialog, then the lines on as many pages as they take; false when not printed.
  bool Print();
  // Whether the stat shown in a data row (from 1) lies outside the zone.
  bool RowDiscarded(int row) const;

  bool ValueIsPercent = false;
  QLabel *lblChart, *lblSwingFile, *lblProjectFromDate, *lblSwingsUsed, *lblType;
  QTableWidget* grdZone;
  QPushButton *cmdSortDate, *cmdSortTime, *cmdPrint, *cmdClose;

 private:
  void Fill();
  TRZStatList* list_ = nullptr;
  bool price_ = true;
  bool highFirst_ = false;
};

}  // namespace vx
