// "GenTick Setup": how tick data of the "GT" vendor become bars (a number of bars per day, or
// minutes per bar) and whether a short last bar is merged into the one before it; kept in the
// desk ini file's [GenTick] section. The entry fields take two digits and spin within their
// ranges, wrapping around and speeding up while held; OK refuses a value outside a range.
#pragma once

#include <QDialog>
#include <QSpinBox>

#include "charts/window/GenTickSettings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vx {

// A two-digit entry field: any two digits can be typed, the spinners wrap within Range, and OK
// checks the value against it (an out-of-range value is refused, never quietly clamped).
class TTickEntryField : public QSpinBox {
  Q_OBJECT
 public:
  TTickEntryField(TGenTickRange range, QWidget* parent = nullptr);
  void stepBy(int steps) override;
  TGenTickRange Range;
};

class TfrmGenTick : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 2320;
  explicit TfrmGenTick(QWidget* parent = nullptr);

  QGroupBox* grpMakeBarsUsing;
  QRadioButton *optBarsPerDay, *optMinutesPerBar;
  TTickEntryField *inpBarsPerDay, *inpMinutesPerBar, *inpExtendPct;
  QLabel *OrLabel, *MinLabel;
  QGroupBox* grpLastBar;
  QCheckBox* chkExtendLastBar;
  QLabel *Label1, *xLabel9;
  QGroupBox* grpHowManyBars;  // hidden: it has no effect
  QPushButton *cmdOK, *cmdCancel, *cmdHelp;

  // What the controls hold.
  TGenTickSettings Settings() const;
  void SaveGenTickSettings();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyMode();
  void cmdOKClick();
};

// Shows the dialog; true with the chosen settings (written to the desk ini file) on OK.
bool ShowGenTickDialog(QWidget* owner, TGenTickSettings& settings);

}  // namespace vx
