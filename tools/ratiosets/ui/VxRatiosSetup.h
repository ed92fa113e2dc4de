// The ratio set-up panel that the option dialogs of the ratio and count tools embed: per row a
// check box, one or more value edits (" x " between two), a line-width toggle and a colour box,
// laid out by the panel model's rules; with sets, "&Save Set", "&Load Set" and the current set's
// name; with internal ratios, the "Use as internal ratios" box that shows the last six rows in
// red. The widgets show the model and hand every change of the user to it.
#pragma once

#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/ratiosets/RatiosPanelModel.h"

class QCheckBox;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

// The width toggle of a row: down is a 3-pixel line, up a 1-pixel line.
class TVxWidthControl : public QToolButton {
  Q_OBJECT
 public:
  explicit TVxWidthControl(QWidget* parent = nullptr);
  int GetWidth() const { return isChecked() ? 3 : 1; }
  void SetWidth(int width) { setChecked(width == 3); }
  static int ControlWidth() { return TRatiosPanelModel::kWidthToggleWidth; }
};

class TVxRatiosSetup : public QWidget {
  Q_OBJECT
 public:
  explicit TVxRatiosSetup(QWidget* parent = nullptr);
  ~TVxRatiosSetup() override;

  TRatiosPanelModel& Model() { return *model_; }
  // New properties: the rows are built again.
  void SetOptions(const TRatiosPanelOptions& options);
  // Shows another's rows (a dialog's model keeps them); the panel's own are dropped.
  void Attach(TRatiosPanelModel& model);

  void LoadFromIni();
  bool SaveToIni();
  void SetAll(bool checked);
  void SelectAll() { SetAll(true); }
  void SelectNone() { SetAll(false); }
  void WriteSetFile(const std::string& path);
  void ReadSetFile(const std::string& path);
  // False (after a beep, with the focus on the edit) when a ticked row among First..Last holds
  // a value above Maximum.
  bool CheckRowsNotAbove(int first, int last, double maximum);

  // The rows as the model holds them (after the model was changed by others).
  void Refresh();

  // ---- The variants ----
  void SetCurrentSetName(const std::string& name);
  std::string GetCurrentSetName() const { return model_->CurrentSetName(); }
  void SetUseInternal(bool on);
  bool GetUseInternal() const { return model_->UseInternal; }

  // ---- The controls (tests and dialogs) ----
  QCheckBox* CheckBox(int row) const { return rows_[size_t(row)].Check; }
  QLineEdit* Edit(int row, int edit = 0) const { return rows_[size_t(row)].Edits[size_t(edit)]; }
  TVxWidthControl* WidthControl(int row) const { return rows_[size_t(row)].Width; }
  QComboBox* ColorBox(int row) const { return rows_[size_t(row)].Color; }
  QPushButton* SaveSetButton() const { return saveSet_; }
  QPushButton* LoadSetButton() const { return loadSet_; }
  QLabel* SetLabel() const { return setLabel_; }
  QCheckBox* InternalBox() const { return internal_; }

  // The "&Load Set" and "&Save Set" handlers: a file of the panel's extension in the VXSets
  // folder.
  void LoadSetClick();
  void SaveSetClick();

 signals:
  void OnChange();

 private:
  struct Row {
    QCheckBox* Check = nullptr;
    std::vector<QLineEdit*> Edits;
    TVxWidthControl* Width = nullptr;
    QComboBox* Color = nullptr;
  };
  void Rebuild();
  void ShowInternal();
  void SetColorOf(QComboBox* box, int32_t color);

  std::unique_ptr<TRatiosPanelModel> own_;
  TRatiosPanelModel* model_;
  std::vector<Row> rows_;
  std::vector<QWidget*> owned_;
  QPushButton *all_ = nullptr, *none_ = nullptr, *saveSet_ = nullptr, *loadSet_ = nullptr;
  QLabel* setLabel_ = nullptr;
  QCheckBox* internal_ = nullptr;
  bool refreshing_ = false;
};

class TVxRatiosWithSetsSetup : public TVxRatiosSetup {
  Q_OBJECT
 public:
  explicit TVxRatiosWithSetsSetup(QWidget* parent = nullptr);
};

class TVxRatiosWithInternal : public TVxRatiosWithSetsSetup {
  Q_OBJECT
 public:
  explicit TVxRatiosWithInternal(QWidget* parent = nullptr);
};

// The 16 colours of a row's colour box (Windows colour integers).
const std::vector<int32_t>& RowColors();

// Three ratio panels side by side under their captions, the current set's name under them, as
// the dialogs of three-list sets show them; OnChange runs when a panel changes.
struct TThreeRatioPanels {
  std::array<TVxRatiosSetup*, 3> Panels{};
  QLabel* SetLabel = nullptr;
};
TThreeRatioPanels AddThreeRatioPanels(QWidget* owner, QBoxLayout* column,
                                      const std::array<const char*, 3>& captions,
                                      const std::array<const char*, 3>& names,
                                      const std::array<TRatiosPanelModel*, 3>& models,
                                      const std::function<void()>& onChange);

// The Save Set and Load Set buttons of a dialog whose ratio panels are kept together in one set
// (the price-time square, the fast time projections): the file is chosen in the sets folder
// (Filter, Extension its default). A failed save is shown as "Cannot save the set FILE: why";
// a load refreshes the panels. False when no file was chosen or the save failed.
bool SavePanelSet(QWidget* owner, const std::string& filter, const std::string& extension,
                  const std::function<void(const std::string& file)>& save);
bool LoadPanelSet(QWidget* owner, const std::string& filter, const std::string& extension,
                  const std::function<void(const std::string& file)>& load,
                  const std::array<TVxRatiosSetup*, 3>& panels);

}  // namespace vx
