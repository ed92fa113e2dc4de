// Object groups: a chart object that owns other chart objects. Each price pane owns one root
// group holding everything drawn on it; multi-line drawing tools build their lines into a group
// of their own and hand it to the root group. A group paints, hit-tests, moves, saves and purges
// its members.
#pragma once

#include <memory>
#include <vector>

#include "objects/Line.h"

namespace vx {

class TBarLabelSet;

// Deeper groups in a document are skipped when reading.
constexpr int kMaxObjectDepth = 64;

class TLineSet : public TLine {
 public:
  // Silver (the colour of a time group's connector), out-of-range rule 0, no members.
  explicit TLineSet(TObjectView* view);
  ~TLineSet() override;

  uint8_t RangeMode = 0;  // 0 by all members, 1 by the first member's dates, 2 by its first date

  // Appends Member, which the group owns from then on; the member, or nullptr when the group
  // refuses it (and frees it).
  virtual TLine* Add(std::unique_ptr<TLine> member);
  int32_t Count() const { return static_cast<int32_t>(members_.size()); }
  TLine* GetItem(int32_t index) const { return members_[static_cast<size_t>(index)].get(); }
  // Frees every member, from the last to the first.
  void Clear();
  void ClearExcept(const TLine* keep);
  // Members I and J change places (a time projection puts the earlier of its two dates first).
  void SwapMembers(int32_t i, int32_t j);
  // The group (this one or one inside it, depth first in member order) holding Object directly.
  TLineSet* FindOwnerSet(const TLine* object);
  TBarLabelSet* FindBarLabelSet() const;
  void RemoveLastDayProjections();
  void RemovePreviousDayLevels();
  // Price levels of a positive value priced strictly above (below) Price.
  void RemovePriceLinesAbove(float price);
  void RemovePriceLinesBelow(float price);
  // The group's own width (colour) and that of its direct members.
  void SetWidth(int32_t width);
  void SetColor(TColor color);
  // Every member into Element, from the last to the first, without an element of the group.
  void WriteMembers(pugi::xml_node element) const;
  // Members of Element (written by WriteMembers or WriteXml) added after those held.
  void ReadMembers(const pugi::xml_node& element, int depth = 0);

  const char* XmlTag() const override { return "lineSet"; }
  void Paint(RenderContext& ctx) override;
  void DrawPriceLabel(RenderContext& ctx, int x, int top) override;
  void CollectPriceLabels(std::vector<TPrice*>& levels) override;
  void DrawXor() override;
  void EraseXor() override;
  bool HasPriceLabel() const override;
  TLine* HitTest(int x, int y, int& best) override;
  // Frees Object wherever it lies inside the group; a group it leaves empty goes too.
  void Remove(TLine* object) override;
  void SetPrice1(float price) override;
  void SetPrice2(float price) override;
  bool IsOutOfRange() const override;
  void PurgeOutOfRange() override;
  void Recalculate() override;
  void MoveByPixels(int dx, int dy) override;
  void WriteXml(pugi::xml_node parent) const override;
  void ReadXmlAtDepth(const pugi::xml_node& element, int depth) override;

 protected:
  std::vector<std::unique_ptr<TLine>>& Members() { return members_; }
  const std::vector<std::unique_ptr<TLine>>& Members() const { return members_; }
  void PaintMembers(RenderContext& ctx);
  bool RemoveFound(TLine* object);
  template <class T>
  void RemoveDirectMembers(bool (*match)(const TLine&, float), float price);

 private:
  std::vector<std::unique_ptr<TLine>> members_;
};

class TPriceLineSet : public TLineSet {
 public:
  using TLineSet::TLineSet;
  const char* XmlTag() const override { return "priceSet"; }
};

class TFibLineSet : public TPriceLineSet {
 public:
  using TPriceLineSet::TPriceLineSet;
  const char* XmlTag() const override { return "fibSet"; }
};

class TFibAppLineSet : public TFibLineSet {
 public:
  using TFibLineSet::TFibLineSet;
  const char* XmlTag() const override { return "fibAppSet"; }
};

class TFibExpLineSet : public TFibLineSet {
 public:
  using TFibLineSet::TFibLineSet;
  const char* XmlTag() const override { return "fibExpSet"; }
};

class TFibRetLineSet : public TFibLineSet {
 public:
  using TFibLineSet::TFibLineSet;
  const char* XmlTag() const override { return "fibRetSet"; }
};

// Time lines of one projection, joined by a connector at the last member's second price.
class TTimeLineSet : public TLineSet {
 public:
  using TLineSet::TLineSet;
  const char* XmlTag() const override { return "timeSet"; }
  bool IsOutOfRange() const override;
  void Paint(RenderContext& ctx) override;
  bool CanMoveGroupVertically() const override { return true; }
  bool HasPriceLabel() const override { return false; }
};

// Bar labels in date order, each with its changes from the label before it.
class TBarLabelSet : public TLineSet {
 public:
  using TLineSet::TLineSet;
  const char* XmlTag() const override { return "barLabelSet"; }
  // Bar labels only, inserted by date (AddSorted); anything else is freed.
  TLine* Add(std::unique_ptr<TLine> member) override;
  // Appends, then moves the label forward past members dated later (after equal dates).
  TLine* AddSorted(std::unique_ptr<TLine> label);
  void Paint(RenderContext& ctx) override;
  bool HasPriceLabel() const override { return false; }
};

}  // namespace vx
