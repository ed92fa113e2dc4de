// The floating option windows "Price Rhythm Zones" and "Time Rhythm Zones": they check the
// chart's swings, take the projection pivot from the chart's marker (and follow it), and build
// the zone again on every change of their choices, into the price-study column or a time-study
// pane of the chart window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "charts/window/ui/SwingWindows.h"
#include "core/swings/PivotInfo.h"
#include "studies/swinganalysis/RhythmZoneStats.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vx {

class TChartChildWindow;
class TSwingsManager;
class TVxChartBox;
class TVxRollBar;
class TVxTimeStudyBox;

class TRhythmZonesForm : public QWidget, public IRhythmZoneWindow {
  Q_OBJECT
 public:
  void AttachChart(TChartChildWindow& window, QWidget* pane) override;
  void Show() override;
  void Hide() override;
  // Builds the zone again from the choices (every button, the discard field).
  virtual void ReadChoicesAndRedraw() = 0;
  // The marker moved to the bar: a primary pivot after the first pivot becomes the projection
  // pivot and the zone is built again; elsewhere nothing changes.
  void MarkerMoved(int bar);

  int32_t FirstPivot = 0, ProjectionPivot = 0;
  TVxRollBar* RollBar = nullptr;
  QRadioButton *optAll, *optBull, *optBear;
  QLabel *lblStartPivotDate, *lblProjectFromDate;
  QSpinBox* txtHighLowDiscard;
  QPushButton* cmdOk;
  QPushButton* cmdHelp;

 protected:
  TRhythmZonesForm(TChartChildWindow& owner, const QString& caption, const QString& projectFrom,
                   int helpContext);
  ~TRhythmZonesForm() override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  TSwingsUsedKind SwingsUsed() const;
  // The pivot list of the choice, rebuilt; its count.
  int32_t BuildPivotList();
  TSwingsManager* Swings() const;
  // The box with the swing choice and the discard field, for the forms' layouts.
  QWidget* ChoiceBox();
  // The windows the form's Show left in their floating-tool mode.
  virtual void Shown() {}

  TChartChildWindow& owner_;
  TVxChartBox* Box() const;
  QPointer<QWidget> box_;  // the chart box
  std::unique_ptr<TPivotInfoList> pivots_;
  std::shared_ptr<void> marker_;
  bool session_ = false;
  bool building_ = false;

 private:
  // The first showing puts the window in the top right corner of the chart's price pane (above
  // it when taller), clear of the time axis below it and of the main window's status bar.
  void PlaceOverThePricePane();
  QWidget* choiceBox_ = nullptr;
  int helpContext_;
  bool placed_ = false;
};

class TfrmPriceRhythmZones : public TRhythmZonesForm {
  Q_OBJECT
 public:
  explicit TfrmPriceRhythmZones(TChartChildWindow& owner);
  void ReadChoicesAndRedraw() override;
  // "Close PRZ": the column goes and the window closes.
  void ClosePrz();

  QRadioButton *optAltRange, *optAltPct, *optRetPct, *optRetRange;
  QPushButton* cmdClosePrz;

 protected:
  void Shown() override;

 private:
  bool columnWasVisible_ = true;
};

class TfrmTimeRhythmZones : public TRhythmZonesForm {
  Q_OBJECT
 public:
  explicit TfrmTimeRhythmZones(TChartChildWindow& owner);
  void AttachChart(TChartChildWindow& window, QWidget* pane) override;
  void ReadChoicesAndRedraw() override;
  // "Cancel TRZ": the pane closes and the window with it.
  void CancelTrz();
  // "Details...": the time detail of the pane's zone, modal.
  void ShowDetails();
  TVxTimeStudyBox* Pane() const;

  QPushButton *cmdCancelTrz, *cmdDetails;

 private:
  QPointer<QWidget> pane_;  // the time-study pane
};

}  // namespace vx
