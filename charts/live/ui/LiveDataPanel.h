// The live-data panel of the main window's top bar: the symbol, interval, bar-count and
// all-sessions boxes of a new live chart, the buttons of the live chart, the quote list and the
// connection-status window, and the symbol history's pop-up menu. The rules are those of
// charts/live/LiveDataPanel.h; the main window runs the commands.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;

namespace vx {

struct TProgramSettings;

class TLiveDataPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TLiveDataPanel(QWidget* parent = nullptr);

  QToolButton *QuoteGridMenuButton, *TopListsButton, *NewLiveChartButton, *statusButton;
  QComboBox *SymbolComboBox, *IntervalComboBox;
  QLineEdit* BarsToGetEdit;
  QCheckBox* AllSessionsCheckBox;
  // "Sorted" and "Edit Symbol History"; the main window gives it their actions.
  QMenu* ManageSymbolsPopupMenu;

  // The texts as the live chart command takes them (trimmed).
  std::string SymbolText() const;
  std::string IntervalText() const;
  std::string BarsText() const;
  bool AllSessions() const;
  void SetSymbolText(const std::string& symbol);

  // The symbol box from the VX.INI list section "Symbols" (sorted when its flag says so), the
  // interval box's own items with the list section "Intervals", sorted as intervals. The texts
  // typed stay.
  void ReloadLists();
  // The boxes as the main window starts: the lists, the first symbol, the interval VX.INI
  // [intervals] last ("15"), the live bar count in the bars edit.
  void FillAtStart(const TProgramSettings& settings);
  bool SymbolsSorted() const { return sorted_; }
  // "Sorted": the symbol box's sorting switches and its items with the flag are written back.
  void SwitchSorted();

  // The status button: its hint, and the status colour (a Windows colour) of its bullet.
  void ShowConnectionStatus(const std::string& hint, uint32_t color);

 signals:
  // Either text changed (the live chart command's enabling follows).
  void textsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetSymbolItems(std::vector<std::string> symbols);
  bool sorted_ = false;
};

}  // namespace vx
