/*
 * Moves the hot bar and the marker by copying a bar from the host into the cursor itself and then
 * telling the host. Left and Right go through MoveToBar, which also tells the listeners; Home and
 * End use PlaceAtPivot, which does not, and HandleKey then scrolls and repaints. Listeners sit in
 * a shared slot table. Each TMarkeeListener holds it weakly, with the generation of its slot, so
 * it may outlive the marker and leaves a slot taken over by another listener alone.
 */
#include "charts/panes/ChartCursors.h"

#include <algorithm>

namespace vx {

void THotBar::MoveTo(int column, int row, bool snapToPivot) {
  if (!ChartBox.HasChart()) return;
  int n = ChartBox.BarAtColumn(column, row);
  if (n < 1 || n > ChartBox.TotalBarCount()) return;
  if (snapToPivot && ChartBox.HasPrimarySwings()) {
    const int p = ChartBox.NearestPrimaryPivotBar(n);
    // Without a pivot the bar under the mouse stays the target.
    if (p >= 1) n = p;
  }
  // Kept before SetBar overwrites this object's own Number, as the host needs both bars to redraw.
  const int old = Number;
  const TBar bar = ChartBox.GetBar(n);
  SetBar(&bar);
  if (ChartBox.BarsShown()) ChartBox.HotBarChanged(old, Number);
}

TMarkee::TMarkee(ICursorHost& box) : ChartBox(box), slots_(std::make_shared<Slots>()) {}

TMarkee::~TMarkee() = default;

void TMarkee::DrawLine(TCanvas& canvas) const {
  if (ChartBox.ValueSpan() == 0) return;
  const TPen saved = canvas.Pen;
  canvas.Pen = {clMaroon, 1, TPenStyle::Dot, TPenMode::NotXor};
  const int c = ChartBox.DateToColumn(Date);
  canvas.MoveTo(c, 10);
  canvas.LineTo(c, ChartBox.PaneHeight() - 10);
  canvas.Pen = saved;
}

void TMarkee::MoveToBar(const TBar* bar) {
  if (!bar || !IsShown()) return;
  // The host is told once while Date still gives the old column and once when it gives the new
  // one.
  EraseOnScreen();
  // Assigns the TBar part only; the marker's own assignment is deleted, and its host and listeners
  // must stay.
  static_cast<TBar&>(*this) = *bar;
  DrawOnScreen();
  TellListeners();
}

void TMarkee::TellListeners() {
  // Copied first, so every listener of this round hears the same bar even if one of them moves the
  // marker or frees it.
  const int number = Number;
  // Keep the slots alive even if a listener frees the marker's owner while being told.
  const auto table = slots_;
  for (auto& item : table->Items) {
    if (!item) continue;
    const TListener call = item;  // a listener may empty its own slot while it runs
    call(number);
  }
}

void TMarkee::MoveToPivot(int pivotBar) {
  if (pivotBar < 1) return;
  const TBar bar = ChartBox.GetBar(pivotBar);
  MoveToBar(&bar);
}

void TMarkee::PlaceAtPivot(int pivotBar) {
  if (pivotBar < 1) return;
  static_cast<TBar&>(*this) = ChartBox.GetBar(pivotBar);
  // The number comes from looking up the bar's date, so HandleKey scrolls by the host's own index.
  Number = BarIndex();
}

void TMarkee::Hide() {
  if (IsShown()) EraseOnScreen();
  ChartBox.HideMarker();
}

void TMarkee::Show() {
  if (IsShown()) return;
  // Set before the host is told, because Draw paints nothing while the marker counts as hidden.
  ChartBox.ShowMarker();
  DrawOnScreen();
}

int TMarkee::AddListener(TListener listener) {
  for (int i = 0; i < kListenerSlots; ++i)
    if (!slots_->Items[i]) {
      slots_->Items[i] = std::move(listener);
      ++slots_->Generation[i];
      // Slot numbers start at 1 while the arrays start at 0: slot 3 is Items[2].
      return i + 1;
    }
  return -1;
}

void TMarkee::RemoveListener(int slot) {
  // The generation stays as it is; it changes when the slot is filled again, and from then on the
  // old token no longer matches.
  if (slot >= 1 && slot <= kListenerSlots) slots_->Items[slot - 1] = nullptr;
}

TMarkeeListener TMarkee::Listen(TListener listener) {
  const int slot = AddListener(std::move(listener));
  // With all slots taken the slot is -1, and the token's Reset then touches no slot.
  return TMarkeeListener(slots_, slot, slot >= 1 ? slots_->Generation[slot - 1] : 0);
}

int TMarkee::ListenerCount() const {
  int n = 0;
  for (const auto& item : slots_->Items) n += item ? 1 : 0;
  return n;
}

TMarkeeListener& TMarkeeListener::operator=(TMarkeeListener&& o) noexcept {
  if (this != &o) {
    // Frees the slot held so far; otherwise its listener would stay registered with no owner to
    // remove it.
    Reset();
    slots_ = std::move(o.slots_);
    slot_ = o.slot_;
    generation_ = o.generation_;
    o.slot_ = -1;
  }
  return *this;
}

void TMarkeeListener::Reset() {
  // A slot already emptied by RemoveListener and taken by another listener is left alone.
  if (auto s = slots_.lock(); s && slot_ >= 1 && slot_ <= TMarkee::kListenerSlots &&
                              s->Generation[slot_ - 1] == generation_)
    s->Items[slot_ - 1] = nullptr;
  slots_.reset();
  slot_ = -1;
}

void TMarkee::HandleKey(TMarkerKey key, bool ctrl) {
  // M works without a chart or swings; the other keys need both, and a shown marker.
  if (key == TMarkerKey::M) {
    if (IsShown()) {
      EraseOnScreen();
      ChartBox.HideMarker();
    } else {
      ChartBox.ShowMarker();
      DrawOnScreen();
    }
    return;
  }
  if (!IsShown() || !ChartBox.HasChart() || !ChartBox.HasPrimarySwings() ||
      !ChartBox.HasSwingsSetting())
    return;
  switch (key) {
    case TMarkerKey::End:
    case TMarkerKey::Home: {
      const int pivot =
          key == TMarkerKey::End ? ChartBox.LastPrimaryPivotBar() : ChartBox.FirstPrimaryPivotBar();
      if (pivot < 1) return;
      PlaceAtPivot(pivot);
      // The marker's bar leads the view, but the view keeps its width of bars: a pivot within
      // the last screenful shows with the last bar at the right edge (a pivot made the first
      // bar would leave a bar or two and the price scale stretched to them).
      const int width = ChartBox.LastVisibleBar() - ChartBox.FirstVisibleBar();
      // With 500 real bars and bars 401 to 500 visible, width is 99: a pivot at 480 scrolls to
      // 401, one at 100 scrolls to 100.
      ChartBox.ScrollTo(std::max(1, std::min(Number, ChartBox.RealBarCount() - width)));
      ChartBox.Repaint();
      break;
    }
    case TMarkerKey::Left:
      if (ctrl) {
        if (Number > 1) {
          const TBar bar = ChartBox.GetBar(Number - 1);
          MoveToBar(&bar);
        }
      } else {
        MoveToPivot(ChartBox.PrimaryPivotBarBefore(Number));
      }
      if (Number < ChartBox.FirstVisibleBar()) {
        // Goes one bar past the marker, so it does not stand on the edge: marker 49 with first bar
        // 50 scrolls to 48.
        ChartBox.ScrollTo(Number - 1);
        ChartBox.Repaint();
      }
      break;
    case TMarkerKey::Right:
      if (ctrl) {
        // The limit includes future bars, so the marker can step beyond the last real bar.
        if (Number < ChartBox.TotalBarCount()) {
          const TBar bar = ChartBox.GetBar(Number + 1);
          MoveToBar(&bar);
        }
      } else {
        MoveToPivot(ChartBox.PrimaryPivotBarAfter(Number));
      }
      if (Number > ChartBox.LastVisibleBar()) {
        // Keeps the width and leaves one place right of the marker: bars 401 to 500 visible and
        // marker 501 give 501 + 401 - 500 + 1 = 403, so the view ends at 502.
        ChartBox.ScrollTo(Number + ChartBox.FirstVisibleBar() - ChartBox.LastVisibleBar() + 1);
        ChartBox.Repaint();
      }
      break;
    default:
      break;
  }
}

}  // namespace vx
