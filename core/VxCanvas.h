// The drawing calls that model code (studies, analyses, axes, cursors) makes on a pane's surface,
// kept free of any toolkit so layout decisions can be tested with fixed text metrics. The pane
// hands an adapter over its real surface; tests hand a TRecordingCanvas.
#pragma once

#include <cstdint>
#include <string>

using TVxColor = int32_t;  // 0x00BBGGRR

constexpr TVxColor vxBlack = 0x000000;
constexpr TVxColor vxWhite = 0xFFFFFF;
constexpr TVxColor vxRed = 0x0000FF;
constexpr TVxColor vxBlue = 0xFF0000;
constexpr TVxColor vxFuchsia = 0xFF00FF;
constexpr TVxColor vxGray = 0x808080;
constexpr TVxColor vxSilver = 0xC0C0C0;
constexpr TVxColor vxNavy = 0x800000;
constexpr TVxColor vxMaroon = 0x000080;
constexpr TVxColor vxYellow = 0x00FFFF;

enum class TVxPenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Clear = 5 };
enum class TVxPenMode { Copy, Xor, Not, NotXor };
enum class TVxBrushStyle { Solid, Clear };

struct TVxPenState {
  TVxColor Color = vxBlack;
  int Width = 1;
  TVxPenStyle Style = TVxPenStyle::Solid;
  TVxPenMode Mode = TVxPenMode::Copy;
  bool operator==(const TVxPenState&) const = default;
};

struct TVxBrushState {
  TVxColor Color = vxWhite;
  TVxBrushStyle Style = TVxBrushStyle::Solid;
  bool operator==(const TVxBrushState&) const = default;
};

struct TVxFontState {
  std::string Name = "Tahoma";
  int Size = 8;  // points
  TVxColor Color = vxBlack;
  bool operator==(const TVxFontState&) const = default;
};

// Widths and heights of texts (UTF-8) in the current font, in pixels.
class ITextMetrics {
 public:
  virtual ~ITextMetrics() = default;
  virtual int TextWidth(const std::string& text) const = 0;
  virtual int TextHeight(const std::string& text) const = 0;
};

// Lines leave their end pixel unset; FillRect covers left..right-1 and top..bottom-1; text is
// placed by its top-left corner on the brush colour when the brush is solid.
class TVxCanvas : public ITextMetrics {
 public:
  virtual TVxPenState Pen() const = 0;
  virtual void SetPen(const TVxPenState& pen) = 0;
  virtual TVxBrushState Brush() const = 0;
  virtual void SetBrush(const TVxBrushState& brush) = 0;
  virtual TVxFontState Font() const = 0;
  virtual void SetFont(const TVxFontState& font) = 0;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int PenX() const = 0;
  virtual int PenY() const = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void SetPixel(int x, int y, TVxColor color) = 0;
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  virtual void TextOut(int x, int y, const std::string& text) = 0;

  void SetPenColor(TVxColor c) {
    auto p = Pen();
    p.Color = c;
    SetPen(p);
  }
  void SetFontColor(TVxColor c) {
    auto f = Font();
    f.Color = c;
    SetFont(f);
  }
  void SetFontSize(int size) {
    auto f = Font();
    f.Size = size;
    SetFont(f);
  }
  void SetBrushColor(TVxColor c) {
    auto b = Brush();
    b.Color = c;
    SetBrush(b);
  }
};
