// The price pane as the "Setups" menu puts a study on it.
#pragma once

#include "core/studies/SetupStudyCommand.h"

namespace vx {

class TVxChartBox;

class TChartBoxStudyPane : public IStudyPane {
 public:
  explicit TChartBoxStudyPane(TVxChartBox& box) : box_(box) {}
  void ReplaceStudy(const std::string& title) override;
  void SetStudy(std::unique_ptr<TStudy> study) override;
  TStudy* Study() const override;
  void RunStudy() override;
  void Repaint() override;

 private:
  TVxChartBox& box_;
};

}  // namespace vx
