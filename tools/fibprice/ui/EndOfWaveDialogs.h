// The end-of-wave projection dialogs: under one outer tab ("Wave 3"), a page per measurement
// with eleven fixed ratios as captioned boxes, five ratios of the user's (0 to 9.999) and the
// "Defaults" and "Long List" buttons; "OK", "Help" and "Cancel". OK writes every page.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "tools/fibprice/EndOfWaveDialogModel.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QTabWidget;

namespace vx {

class TfrmEndOfWave : public QDialog {
  Q_OBJECT
 public:
  TfrmEndOfWave(TEndOfWaveDialogKind kind, QWidget* parent = nullptr);
  TEndOfWaveDialogModel& Model() { return model_; }
  QTabWidget* Pages() const { return pages_; }
  // Box 1 to 16 (tag) of a page, and the field of a user row (12 to 16).
  QCheckBox* Box(int page, int tag) const;
  QDoubleSpinBox* Field(int page, int tag) const;
  QPushButton* DefaultsButton(int page) const;
  QPushButton* LongListButton(int page) const;
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  void OkClick();

 private:
  struct Page {
    std::array<QCheckBox*, TEndOfWavePage::kRows> Boxes{};
    std::array<QDoubleSpinBox*, TEndOfWavePage::kRows> Fields{};
    QPushButton *Defaults = nullptr, *LongList = nullptr;
  };
  void ShowPage(int page);

  TEndOfWaveDialogModel model_;
  QTabWidget* pages_;
  std::vector<Page> controls_;
  QPushButton *ok_, *cancel_;
};

class TfrmEOW2 : public TfrmEndOfWave {
  Q_OBJECT
 public:
  explicit TfrmEOW2(QWidget* parent = nullptr);
};
class TfrmEOW3 : public TfrmEndOfWave {
  Q_OBJECT
 public:
  explicit TfrmEOW3(QWidget* parent = nullptr);
};
class TfrmEOW4 : public TfrmEndOfWave {
  Q_OBJECT
 public:
  explicit TfrmEOW4(QWidget* parent = nullptr);
};
class TfrmEOW5 : public TfrmEndOfWave {
  Q_OBJECT
 public:
  explicit TfrmEOW5(QWidget* parent = nullptr);
};
class TfrmEOWc : public TfrmEndOfWave {
  Q_OBJECT
 public:
  explicit TfrmEOWc(QWidget* parent = nullptr);
};

std::unique_ptr<TfrmEndOfWave> MakeEndOfWaveDialog(TEndOfWaveDialogKind kind, QWidget* owner);

}  // namespace vx
