// The swings of a price pane as its commands change them: switching between automatic ATR
// swings and manual swing files, turning ATR swings into editable manual swings, opening and
// closing files, pivot edits at the hot bar and the marker, swings from a finder run and pivot
// labels. Each change of the swings is told to the pane's owner (TVxChartBox::SwingsChanged).
#pragma once

#include <functional>

namespace vx {

class TATRSwings;
class TManualSwings;
class TVxChartBox;
struct TSwingParams;

class TChartBoxSwings {
 public:
  explicit TChartBoxSwings(TVxChartBox& box) : box_(box) {}

  // The manager of the kind, made (for the pane and its display state, with the chart when one
  // is loaded) when the pane holds the other kind; a new manager brings other primary swings,
  // so the marker is reset.
  TATRSwings& UseATRSwings();
  TATRSwings& ATRSwings();
  TManualSwings& UseManualSwings();
  TManualSwings& ManualSwings();
  bool IsATRSwings() const;
  bool IsManualSwings() const;
  // HotPivots on and primary swings there.
  bool IsHotPivotsOn() const;
  void OpenPrimarySwings(int swingsNo);
  void OpenReferenceSwings(int swingsNo);
  // The marker lets go of its pivot (it stays shown or hidden as it was).
  void ClosePrimarySwings();
  // Reference swings there: the marker is hidden first.
  void CloseReferenceSwings();
  // Before a pivot edit on automatic swings: asks for the update rules ("Swing updates") and
  // turns the automatic degrees into unsaved manual swings. True at once for manual swings;
  // false when the dialog is cancelled or the swings cannot be copied (nothing changes then).
  bool ConvertToManualSwings();
  // Deletes the pivot at the hot bar or inserts one (a low when the bar's high is at or above
  // Price, else a high), after ConvertToManualSwings.
  void TogglePivotAtHotBar(bool isPrimary, float price);
  // '.' deletes the pivot at the marker's bar, 'H'/'h' inserts a high, 'L'/'l' a low.
  void EditPivotAtMarker(char command, bool isPrimary);
  // The primary or reference swings replaced by a new unsaved file built by the swing finder.
  void ReplaceSwingsFromTool(int chartNo, char periodicity, bool isPrimary,
                             const TSwingParams& params);
  // Bar labels at the visible primary pivots (lows, highs) in the root set's bar-label group;
  // how many. BeforeChange is called once before the first goes in (where the owner takes its
  // undo copy, so that the labels go back in one step), never when there is no pivot to label.
  int AddPivotLabels(bool lows, bool highs, const std::function<void()>& beforeChange = {});

 private:
  TVxChartBox& box_;
};

}  // namespace vx
