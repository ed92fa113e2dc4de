// The option dialogs of the ratio tools: one dialog built from its line of the dialog table (the
// ratio panel on the left, the tool's switches on the right, "OK", "Help" and "Cancel"), a class
// of its own for each tool. OK writes through the dialog's model and keeps the dialog open when
// the model refuses (with a beep and the focus on the row, or a message).
#pragma once

#include <QDialog>
#include <map>
#include <memory>
#include <string>

#include "tools/ratiosets/RatioDialogModel.h"

class QPushButton;

namespace vx {

class TToolDialogs;

class TVxRatiosSetup;

class TfrmRatioOptions : public QDialog {
  Q_OBJECT
 public:
  TfrmRatioOptions(TRatioDialogKind kind, bool autoFib, QWidget* parent = nullptr);
  ~TfrmRatioOptions() override;

  TRatioDialogModel& Model() { return model_; }
  TVxRatiosSetup* Panel() const { return panel_; }
  // A switch's control by its name ("chkLabelsOn", "optPercent", "LineColorButton", ...).
  QWidget* Control(const std::string& name) const;
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* HelpButton() const { return help_; }
  void OkClick();

 private:
  void ShowSwitches();

  TRatioDialogModel model_;
  TVxRatiosSetup* panel_;
  std::map<std::string, QWidget*> controls_;
  QPushButton *ok_, *cancel_, *help_;
};

class TfrmPriceRatioRet : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmPriceRatioRet(QWidget* parent = nullptr, bool autoFib = false);
};
class TfrmPriceRatioApp : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmPriceRatioApp(QWidget* parent = nullptr, bool autoFib = false);
};
class TfrmPriceRatioExp : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmPriceRatioExp(QWidget* parent = nullptr);
};
class TfrmTratio2dates : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmTratio2dates(QWidget* parent = nullptr);
};
class TfrmTratio3dates : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmTratio3dates(QWidget* parent = nullptr);
};
class TfrmPctPrice : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmPctPrice(QWidget* parent = nullptr);
};
class TfrmRaoptions : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmRaoptions(QWidget* parent = nullptr);
};
class TfrmGannAngles : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmGannAngles(QWidget* parent = nullptr);
};
class TfrmAndrewsOptions : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmAndrewsOptions(QWidget* parent = nullptr);
};
class TfrmBabsonOptions : public TfrmRatioOptions {
  Q_OBJECT
 public:
  explicit TfrmBabsonOptions(QWidget* parent = nullptr);
};

// The dialog of a kind, of its own class.
std::unique_ptr<TfrmRatioOptions> MakeRatioDialog(TRatioDialogKind kind, QWidget* owner,
                                                  bool autoFib = false);
// Shows it modally; its result (QDialog::Accepted on OK).
int RunRatioDialog(TRatioDialogKind kind, QWidget* owner, bool autoFib = false);
// The tool buttons' right button opens these (percent of price, the time ratios with two and
// three dates, range angles, Gann angles, Andrews and Babson lines).
void RegisterRatioDialogs(TToolDialogs& dialogs);

}  // namespace vx
