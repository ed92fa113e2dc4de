/*
 * Lists the drawing tools by kind and builds the ones that have a factory. Two lookups share the
 * TToolKind key: a fixed table of descriptions, the same for the whole program, and a map of
 * factories held by each TToolFactories object. A kind can therefore be described by ToolInfo and
 * still yield nullptr from Create until some layer registers a factory for it. The constructor
 * fills in the line, eraser, parallel and cutoff tools, and Register adds, replaces or removes
 * entries afterwards.
 */
#include "tools/ToolCatalogue.h"

#include "tools/EraseTool.h"
#include "tools/LineTools.h"
#include "tools/ParallelTool.h"

namespace vx {

namespace {

using K = TToolKind;

// T must derive from TLineTool and be constructible from a pane alone, because the factory's
// result converts to a TLineTool pointer. A tool that needs more arguments takes a capturing
// lambda, as the erasers do.
template <class T>
TToolFactory Make() {
  return [](IToolPane& pane) { return std::make_unique<T>(pane); };
}

// The mode is captured by value, so the factory stays valid after this call returns and one class
// can serve three kinds.
TToolFactory Eraser(TEraseMode mode) {
  return [mode](IToolPane& pane) { return std::make_unique<TEraseTool>(pane, mode); };
}

}  // namespace

TToolFactories::TToolFactories()
    : factories_{
      {K::Trend, Make<TTrendTool>()},
      {K::TimeLine, Make<TTimeLineTool>()},
      {K::PriceLine, Make<TPriceLineTool>()},
      {K::OpenLine, Make<TOpenLineTool>()},
      {K::HighLine, Make<THighLineTool>()},
      {K::LowLine, Make<TLowLineTool>()},
      {K::CloseLine, Make<TCloseLineTool>()},
      {K::EraseOne, Eraser(emOne)},
      {K::EraseGroup, Eraser(emGroup)},
      {K::EraseKeepOne, Eraser(emKeepOne)},
      {K::Parallel, Make<TParallelTool>()},
      {K::TrainingCutoff, Make<TTrainingModeCutoffTool>()},
  } {}

// Rows must stand in the order of the enum, because ToolInfo uses the kind as an index: Parallel
// is enumerator 10 and so must be row 10. A new kind needs its row at the same position. Class
// names and cursor numbers repeat (the six price Fibonacci kinds share cursor 8), so neither
// identifies a kind.
const std::vector<TToolInfo>& ToolCatalogue() {
  // Built on the first call and then shared, so references to its rows stay valid while the
  // program runs.
  static const std::vector<TToolInfo> catalogue = {
      {K::Trend, "TTrendTool", 7, "TREND_LINE_CURSOR", 2, true},
      {K::TimeLine, "TTimeLineTool", 30, "TIME_LINE_CURSOR", 2, true},
      {K::PriceLine, "TPriceLineTool", 21, "PRICE_LINE_CURSOR", 2, true},
      {K::OpenLine, "TOpenLineTool", 25, "OPEN_LINE_CURSOR", 2, true},
      {K::HighLine, "THighLineTool", 22, "HIGH_LINE_CURSOR", 2, true},
      {K::LowLine, "TLowLineTool", 23, "LOW_LINE_CURSOR", 2, true},
      {K::CloseLine, "TCloseLineTool", 24, "CLOSE_LINE_CURSOR", 2, true},
      {K::EraseOne, "TEraseTool", 1, "ERASE_ONE_CURSOR", 1, true},
      {K::EraseGroup, "TEraseTool", 2, "ERASE_GROUP_CURSOR", 1, true},
      {K::EraseKeepOne, "TEraseTool", 48, "ERASE_KEEP_ME", 1, true},
      {K::Parallel, "TParallelTool", 6, "PARALLEL_LINES_CURSOR", 3, false},
      {K::TrainingCutoff, "TTrainingModeCutoffTool", 35, "CUTOFF_CURSOR", 1, false},
      {K::Regression, "TRegressionLineTool", 27, "REGRESSION_LINE_CURSOR", 2, false},
      {K::Babson, "TBabsonTool", 26, "BABSON_LINES_CURSOR", 3, false},
      {K::Andrews, "TAndrewsTool", 4, "ANDREWS_LINES_CURSOR", 3, false},
      {K::GannAngles, "TGannAnglesTool", 19, "GANN_ANGLES_CURSOR", 2, false},
      {K::PTSquare, "TPTSquareTool", 3, "PT_SQUARE_CURSOR", 2, false},
      {K::PTBox, "TPTSquareTool", 36, "BOX_CURSOR", 2, false},
      {K::RetAngles, "TRetAnglesTool", 43, "RETRACEMENT_ANGLES_CURSOR", 3, true},
      {K::FibRetDn, "TFibRetDnTool", 8, "FIB_P_CURSOR", 2, true},
      {K::FibRetUp, "TFibRetUpTool", 8, "FIB_P_CURSOR", 2, true},
      {K::FibExpDn, "TFibExpDnTool", 8, "FIB_P_CURSOR", 2, true},
      {K::FibExpUp, "TFibExpUpTool", 8, "FIB_P_CURSOR", 2, true},
      {K::FibAppDn, "TFibAppDnTool", 8, "FIB_P_CURSOR", 3, true},
      {K::FibAppUp, "TFibAppUpTool", 8, "FIB_P_CURSOR", 3, true},
      {K::FibWave2, "TFibWave2Tool", 14, "WAVE_2_CURSOR", 2, false},
      {K::FibWave3, "TFibWave3Tool", 15, "WAVE_3_CURSOR", 2, false},
      {K::FibWave4, "TFibWave4Tool", 16, "WAVE_4_CURSOR", 2, false},
      {K::FibWave5, "TFibWave5Tool", 17, "WAVE_5_CURSOR", 2, false},
      {K::FibWaveC, "TFibWaveCTool", 18, "WAVE_C_CURSOR", 2, false},
      {K::FibTime2, "TFibTime2Tool", 10, "FIB_T_2_CURSOR", 2, false},
      {K::FibTime3, "TFibTime3Tool", 11, "FIB_T_3_CURSOR", 3, false},
      {K::AutoFibTime, "TAutoFibTimeTool", 46, "FIB_AUTO_CURSOR", 1, false},
      {K::TimeLineForCustomPriceReport, "TTimeLineForCustomPriceReportTool", 20, "TIME_C_CURSOR",
       2, false},
      {K::Time2ForCustomPriceReport, "TTime2ForCustomPriceReportTool", 10, "FIB_T_2_CURSOR", 2,
       false},
      {K::Time3ForCustomPriceReport, "TTime3ForCustomPriceReportTool", 11, "FIB_T_3_CURSOR", 3,
       false},
      {K::TimeCounts, "TTimeCountsTool", 20, "TIME_C_CURSOR", 2, false},
      {K::DateFile, "TDateFileTool", 47, "DATE_C_CURSOR", 2, false},
      {K::CycleAccordion, "TCycleAccordionTool", 34, "CYCLE_ACCORDION_CURSOR", 2, false},
      {K::PriceCounts, "TPriceCountsTool", 28, "PRICE_C_CURSOR", 2, false},
      {K::PricePct, "TPricePctTool", 29, "PRICE_PCT_CURSOR", 2, false},
      {K::AddText, "TAddTextTool", 12, "TEXT_CURSOR", 2, false},
      {K::PivotLabels, "TPivotLabelsTool", 13, "LABELS_CURSOR", 1, true},
      {K::BarLabels, "TBarLabelsTool", 31, "DATE_LABEL_CURSOR", 1, true},
  };
  return catalogue;
}

// The kind must be a real enumerator, since the index is not checked.
const TToolInfo& ToolInfo(TToolKind kind) {
  return ToolCatalogue()[static_cast<size_t>(kind)];
}

void TToolFactories::Register(TToolKind kind, TToolFactory factory) {
  // An empty function is erased and not stored, so an entry in the map can be called and Has
  // agrees with Create.
  if (factory)
    factories_[kind] = std::move(factory);
  else
    factories_.erase(kind);
}

// Looks up with find, because the method is const and a missing kind must not gain an entry. Each
// successful call makes a separate tool, which the caller owns.
std::unique_ptr<TLineTool> TToolFactories::Create(TToolKind kind, IToolPane& pane) const {
  const auto at = factories_.find(kind);
  return at == factories_.end() ? nullptr : at->second(pane);
}

}  // namespace vx
