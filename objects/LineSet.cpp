/*
 * Groups own their members and pass painting, hit-testing, moving and XML on to them by virtual
 * calls, so a group inside a group passes them on again. Member order carries meaning: the first
 * member decides range modes 1 and 2, the last gives a time group's connector its row, and bar
 * labels stand by date. Reading goes through the virtual Add, which lets a group kind refuse or
 * place a member itself. Time groups assign label lanes, and bar label groups compute changes,
 * before their members are painted.
 */
#include "objects/LineSet.h"

#include <algorithm>
#include <pugixml.hpp>

#include "objects/BarLabel.h"
#include "objects/LabelLayout.h"
#include "objects/ObjectAttributes.h"
#include "objects/ObjectFactory.h"
#include "objects/ObjectView.h"
#include "objects/PriceLevel.h"
#include "objects/TimeLine.h"

namespace vx {

TLineSet::TLineSet(TObjectView* view) : TLine(view) { Color = clSilver; }

TLineSet::~TLineSet() { Clear(); }

TLine* TLineSet::Add(std::unique_ptr<TLine> member) {
  if (!member) return nullptr;
  members_.push_back(std::move(member));
  return members_.back().get();
}

// Popping from the back fixes the order of destruction, which a vector's own clear leaves open.
void TLineSet::Clear() {
  while (!members_.empty()) members_.pop_back();
}

void TLineSet::SwapMembers(int32_t i, int32_t j) {
  if (i < 0 || j < 0 || i >= Count() || j >= Count()) return;
  std::swap(members_[static_cast<size_t>(i)], members_[static_cast<size_t>(j)]);
}

// Members are compared by address, so a null pointer or an object held deeper inside a member
// group leaves this group empty.
void TLineSet::ClearExcept(const TLine* keep) {
  for (size_t i = members_.size(); i-- > 0;)
    if (members_[i].get() != keep) members_.erase(members_.begin() + static_cast<ptrdiff_t>(i));
}

// Direct members are checked before any nested group is entered. Asked about the group itself, the
// search gives nullptr, since a group does not hold itself.
TLineSet* TLineSet::FindOwnerSet(const TLine* object) {
  for (const auto& m : members_)
    if (m.get() == object) return this;
  for (const auto& m : members_)
    if (auto* set = dynamic_cast<TLineSet*>(m.get()))
      if (TLineSet* owner = set->FindOwnerSet(object)) return owner;
  return nullptr;
}

TBarLabelSet* TLineSet::FindBarLabelSet() const {
  for (const auto& m : members_)
    if (auto* set = dynamic_cast<TBarLabelSet*>(m.get())) return set;
  return nullptr;
}

// T also matches classes derived from it. The loop runs backwards because erasing shifts just the
// members behind the index, which have already been checked.
template <class T>
void TLineSet::RemoveDirectMembers(bool (*match)(const TLine&, float), float price) {
  for (size_t i = members_.size(); i-- > 0;)
    if (dynamic_cast<const T*>(members_[i].get()) && match(*members_[i], price))
      members_.erase(members_.begin() + static_cast<ptrdiff_t>(i));
}

void TLineSet::RemoveLastDayProjections() {
  RemoveDirectMembers<TLastDayProjectionPrice>([](const TLine&, float) { return true; }, 0);
}

void TLineSet::RemovePreviousDayLevels() {
  RemoveDirectMembers<TPreviousDayLevelsPrice>([](const TLine&, float) { return true; }, 0);
}

void TLineSet::RemovePriceLinesAbove(float price) {
  RemoveDirectMembers<TPrice>(
      [](const TLine& l, float p) {
        // The cast relies on RemoveDirectMembers having checked the type first. With a limit of
        // 100, a level at 100 stays, and so does one at 105 whose LevelValue is 0.
        return static_cast<const TPrice&>(l).LevelValue > 0 && l.Point1.Price > p;
      },
      price);
}

void TLineSet::RemovePriceLinesBelow(float price) {
  RemoveDirectMembers<TPrice>(
      [](const TLine& l, float p) {
        return static_cast<const TPrice&>(l).LevelValue > 0 && l.Point1.Price < p;
      },
      price);
}

void TLineSet::SetWidth(int32_t width) {
  Width = width;
  for (auto& m : members_) m->Width = width;
}

void TLineSet::SetColor(TColor color) {
  Color = color;
  for (auto& m : members_) m->Color = color;
}

void TLineSet::WriteMembers(pugi::xml_node element) const {
  for (size_t i = members_.size(); i-- > 0;) members_[i]->WriteXml(element);
}

// Members are written from the last to the first; each read member goes in front of those read
// before it, so the order held when saving comes back (from our files and from older ones).
void TLineSet::ReadMembers(const pugi::xml_node& element, int depth) {
  // This bounds the recursion: a group at depth 63 still reads its members at depth 64, but a
  // group among those stays without members.
  if (depth >= kMaxObjectDepth) return;
  std::vector<std::unique_ptr<TLine>> read;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (auto object = CreateObjectFromXml(View, child, depth + 1)) read.push_back(std::move(object));
  }
  // Members A, B, C are saved as C, B, A and collected in that order; adding from the back
  // restores A, B, C.
  for (size_t i = read.size(); i-- > 0;) Add(std::move(read[i]));
}

void TLineSet::PaintMembers(RenderContext& ctx) {
  for (auto& m : members_) m->Paint(ctx);
}

void TLineSet::Paint(RenderContext& ctx) {
  if (IsOutOfRange()) return;
  PaintMembers(ctx);
  DrawnWidth = Selected ? 3 : Width;
}

void TLineSet::DrawPriceLabel(RenderContext& ctx, int x, int top) {
  // A member kept while its bars are not loaded is not drawn, and neither is its label.
  for (auto& m : members_)
    if (!m->IsOutOfRange()) m->DrawPriceLabel(ctx, x, top);
}

void TLineSet::CollectPriceLabels(std::vector<TPrice*>& levels) {
  for (auto& m : members_)
    if (!m->IsOutOfRange()) m->CollectPriceLabels(levels);
}

void TLineSet::DrawXor() {
  for (auto& m : members_) m->DrawXor();
}

void TLineSet::EraseXor() {
  for (auto& m : members_) m->EraseXor();
}

bool TLineSet::HasPriceLabel() const {
  return std::any_of(members_.begin(), members_.end(),
                     [](const auto& m) { return m->HasPriceLabel(); });
}

// Best is shared by the whole walk, so a later member wins only when strictly closer. Starting at
// 10, distances 6, 8 and 4 set best to 6, leave it, then set it to 4, and the third member is
// returned; on a tie the earlier one stays.
TLine* TLineSet::HitTest(int x, int y, int& best) {
  TLine* hit = nullptr;
  for (auto& m : members_) {
    if (m->IsOutOfRange()) continue;  // not drawn: nothing to point at
    if (TLine* h = m->HitTest(x, y, best)) hit = h;
  }
  return hit;
}

// Returns true as soon as the object is freed, so each enclosing call can drop a member group that
// this emptied. The removal can climb several levels, but the group first called remains even when
// empty.
bool TLineSet::RemoveFound(TLine* object) {
  for (size_t i = members_.size(); i-- > 0;) {
    TLine* m = members_[i].get();
    if (m == object) {
      members_.erase(members_.begin() + static_cast<ptrdiff_t>(i));
      return true;
    }
    if (auto* set = dynamic_cast<TLineSet*>(m)) {
      const int32_t before = set->Count();
      if (set->RemoveFound(object)) {
        if (set->Count() == 0 && before > 0)
          members_.erase(members_.begin() + static_cast<ptrdiff_t>(i));
        return true;
      }
    }
  }
  return false;
}

void TLineSet::Remove(TLine* object) { RemoveFound(object); }

void TLineSet::SetPrice1(float price) {
  for (auto& m : members_) m->Point1.Price = price;
}

void TLineSet::SetPrice2(float price) {
  for (auto& m : members_) m->Point2.Price = price;
}

// With loaded bars from 100 to 200 and a first member dated 150 and 250, mode 1 is out of range
// and mode 2 is not. Both bounds count as inside. An empty group is in range in modes 1 and 2 but
// out of range in mode 0, where all_of over nothing is true.
bool TLineSet::IsOutOfRange() const {
  if (RangeMode == 1 || RangeMode == 2) {
    if (members_.empty()) return false;
    const TLine& first = *members_.front();
    const double lo = FirstBarDate(), hi = LastRealBarDate();
    auto inside = [&](double d) { return lo <= d && d <= hi; };
    if (!inside(first.Point1.Date)) return true;
    return RangeMode == 1 && !inside(first.Point2.Date);
  }
  return std::all_of(members_.begin(), members_.end(),
                     [](const auto& m) { return m->IsOutOfRange(); });
}

// The group's own rule comes first: in modes 1 and 2 an outlying first member clears the whole
// group, even members whose dates are loaded.
void TLineSet::PurgeOutOfRange() {
  if (IsOutOfRange()) {
    Clear();
    return;
  }
  for (size_t i = members_.size(); i-- > 0;)
    if (members_[i]->IsOutOfRange()) members_.erase(members_.begin() + static_cast<ptrdiff_t>(i));
}

void TLineSet::Recalculate() {
  for (size_t i = members_.size(); i-- > 0;) members_[i]->Recalculate();
}

// The group's own two points move along with the members, as they are separate from the members'
// points.
void TLineSet::MoveByPixels(int dx, int dy) {
  TLine::MoveByPixels(dx, dy);
  for (auto& m : members_) m->MoveByPixels(dx, dy);
}

void TLineSet::WriteXml(pugi::xml_node parent) const {
  pugi::xml_node e = parent.append_child(XmlTag());
  WriteXmlAttributes(e);
  WriteMembers(e);
}

void TLineSet::ReadXmlAtDepth(const pugi::xml_node& element, int depth) {
  ReadXmlAttributes(TObjectAttributes(element));
  ReadMembers(element, depth);
}

// Unlike the base rule, one outlying member hides the whole group. Members whose label type is
// listed below are exempt, and a first member without a label keeps the group in range whatever
// the others' dates.
bool TTimeLineSet::IsOutOfRange() const {
  const auto& members = Members();
  if (!members.empty() && members.front()->LabelType == 0) return false;
  for (const auto& m : members) {
    switch (m->LabelType) {
      case 10:
      case 12:
      case 13:
      case 32:
      case 38:
        continue;
      default:
        if (m->IsOutOfRange()) return true;
    }
  }
  return false;
}

void TTimeLineSet::Paint(RenderContext& ctx) {
  if (IsOutOfRange()) return;
  // Labels of lines close together take lanes of their own.
  std::vector<TTime*> labelled;
  // Grows in step with labelled, so index i means the same line in both and in the lanes.
  std::vector<std::pair<int, int>> spans;
  for (const auto& m : Members()) {
    auto* line = dynamic_cast<TTime*>(m.get());
    if (!line) continue;
    // Reset first, so that a line without a label span now does not keep the lane of an earlier
    // paint.
    line->LabelLane = 0;
    if (line->IsOutOfRange()) continue;
    if (const auto span = line->LabelSpan(ctx)) {
      labelled.push_back(line);
      spans.push_back(*span);
    }
  }
  const std::vector<int> lanes = LabelLanes(spans, ScaledPixels(ctx, 4));
  for (size_t i = 0; i < labelled.size(); ++i) labelled[i]->LabelLane = lanes[i];
  PaintMembers(ctx);
  DrawnWidth = Selected ? 3 : Width;
  const auto& members = Members();
  // An empty time group counts as in range and gets this far; front and back below need a member.
  if (members.empty()) return;
  // Members need not be in date order, so the connector's ends are the earliest and latest first
  // dates.
  double early = members.front()->Point1.Date, late = early;
  for (const auto& m : members) {
    early = std::min(early, m->Point1.Date);
    late = std::max(late, m->Point1.Date);
  }
  TCanvas& c = *ctx.Canvas;
  TPenSaver saved(c.Pen);
  c.Pen.Color = Color;
  const int y = View->PriceToRow(members.back()->Point2.Price);
  const int right = View->ColumnOf(late);
  c.MoveTo(View->ColumnOf(early), y);
  c.LineTo(right, y);
  c.SetPixel(right, y, Color);
}

TLine* TBarLabelSet::Add(std::unique_ptr<TLine> member) {
  // The cast gives nullptr for a null member too, so AddSorted can rely on having a label.
  if (!dynamic_cast<TBarLabel*>(member.get())) return nullptr;  // refused: freed here
  return AddSorted(std::move(member));
}

// Among dates 10, 20, 20, 30 a new 20 steps back past 30 and stops, landing after the equal dates.
TLine* TBarLabelSet::AddSorted(std::unique_ptr<TLine> label) {
  auto& members = Members();
  const double date = label->Point1.Date;
  auto at = members.end();
  while (at != members.begin() && (*(at - 1))->Point1.Date > date) --at;
  return members.insert(at, std::move(label))->get();
}

void TBarLabelSet::Paint(RenderContext& ctx) {
  auto& members = Members();
  if (members.empty() || IsOutOfRange()) return;
  // Changes are worked out anew at each paint, so they follow labels added or removed since; the
  // first label gets a null predecessor.
  const TBarLabel* previous = nullptr;
  for (auto& m : members) {
    auto* label = dynamic_cast<TBarLabel*>(m.get());
    if (!label) continue;
    label->ComputeChanges(previous);
    previous = label;
  }
  PaintMembers(ctx);
  DrawnWidth = Selected ? 3 : Width;
}

}  // namespace vx
