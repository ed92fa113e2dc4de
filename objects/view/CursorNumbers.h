// The program's cursors by number, as the drawing tools and the panes ask for them (the windows
// draw them); each is named after its picture.
#pragma once

namespace vx {

constexpr int kCursorCount = 49;

enum TVxCursorNumber : int {
  crEraseOne = 1,
  crEraseGroup = 2,
  crPTSquare = 3,
  crAndrewsLines = 4,
  crLine = 5,  // "TREND_LINE_CURSOR" of a plain line
  crParallelLines = 6,
  crTrendLine = 7,
  crFibP = 8,
  crFibC = 9,
  crFibT2 = 10,
  crFibT3 = 11,
  crText = 12,
  crLabels = 13,
  crWave2 = 14,
  crWave3 = 15,
  crWave4 = 16,
  crWave5 = 17,
  crWaveC = 18,
  crGannAngles = 19,
  crTimeC = 20,
  crPriceLine = 21,
  crHighLine = 22,
  crLowLine = 23,
  crCloseLine = 24,
  crOpenLine = 25,
  crBabsonLines = 26,
  crRegressionLine = 27,
  crPriceC = 28,
  crPricePct = 29,
  crTimeLine = 30,
  crDateLabel = 31,
  crDot = 32,
  crZoom = 33,
  crCycleAccordion = 34,
  crCutoff = 35,
  crBox = 36,
  crBHL = 37,
  crEditPrimary = 38,
  crEditReference = 39,
  crDragging = 40,
  crSelectSwing = 41,
  crEllipse = 42,
  crRetracementAngles = 43,
  crDraggingHz = 44,
  crDraggingVt = 45,
  crFibAuto = 46,
  crDateC = 47,
  crEraseKeep = 48,
  crMoveLine = 49,
};

}  // namespace vx
