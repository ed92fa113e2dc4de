#include "portfolio/ScanPrintLayout.h"

#include <algorithm>

namespace vx {

namespace {

// Text cut from its end, with "...", until it fits Width.
std::string Fitted(const std::string& Text, int Width, const TTextWidth& W) {
  if (W(Text) <= Width) return Text;
  std::string cut = Text;
  while (!cut.empty()) {
    cut.pop_back();
    if (W(cut + "...") <= Width) return cut + "...";
  }
  return {};
}

// Text broken at spaces into lines no wider than Width; a word wider than a line is cut.
std::vector<std::string> Wrapped(const std::string& Text, int Width, const TTextWidth& W) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at <= Text.size()) {
    size_t end = Text.find(' ', at);
    if (end == std::string::npos) end = Text.size();
    const std::string word = Text.substr(at, end - at);
    const std::string joined = line.empty() ? word : line + " " + word;
    if (!line.empty() && W(joined) > Width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    at = end + 1;
  }
  lines.push_back(line);
  for (std::string& l : lines) l = Fitted(l, Width, W);
  return lines;
}

TPrintBox Box(int X, int Y, int W, int H, std::string Text, TPrintAlign Align) {
  return {X, Y, W, H, std::move(Text), Align};
}

}  // namespace

bool BoxesOverlap(const TPrintBox& A, const TPrintBox& B) {
  return A.X < B.X + B.W && B.X < A.X + A.W && A.Y < B.Y + B.H && B.Y < A.Y + A.H;
}

TScanPrint LayoutScanPrint(const TScanPrintInput& In, const TTextWidth& Width) {
  TScanPrint out;
  const int lh = In.LineHeight, pad = In.Padding, pageW = In.PageWidth;

  // Each column as wide as its screen width or its widest text, whichever is more; on paper too
  // narrow for that the chart names give way first (cut), then every column.
  TScanRow headings;
  for (int c = 0; c < kScanColumns; ++c) headings[size_t(c)] = ScanColumns()[size_t(c)].Heading;
  std::vector<int> widths;
  for (int c = 0; c < kScanColumns; ++c) {
    int w = Width(headings[size_t(c)]);
    for (const TScanRow& r : In.Rows) w = std::max(w, Width(r[size_t(c)]));
    widths.push_back(std::max(int(ScanColumns()[size_t(c)].Width * In.Scale), w + 2 * pad));
  }
  int others = 0;
  for (int c = 1; c < kScanColumns; ++c) others += widths[size_t(c)];
  if (others + widths[0] > pageW) {
    const int least = Width(headings[0]) + 2 * pad;
    if (others + least <= pageW) {
      widths[0] = pageW - others;
    } else {
      out.Fits = false;
      const int total = others + widths[0];
      for (int& w : widths) w = std::max(1, int(int64_t(w) * pageW / total));
    }
  }
  for (int c = 0; c < kScanColumns && out.Fits; ++c)
    for (const TScanRow& r : In.Rows)
      if (c > 0 && Width(r[size_t(c)]) > widths[size_t(c)] - 2 * pad) out.Fits = false;

  // The top: the date at the left, the page number at the right and the title centred between
  // them, or on a line of its own when it would touch either.
  // The page number's room: that of the last page's number, with its widest digits, counted as
  // if the title took a line of its own (the most pages).
  std::vector<const TScanRow*> items;
  for (const TScanRow& r : In.Rows) items.push_back(&r);
  std::vector<std::string> coverage;
  for (const std::string& line : In.Coverage)
    for (std::string& l : Wrapped(line, pageW, Width)) coverage.push_back(std::move(l));
  const size_t count = items.size() + (coverage.empty() ? 0 : 1 + coverage.size());
  auto pagesFor = [&](int HeaderLines) {
    const int perPage = std::max(1, (In.PageHeight - (HeaderLines + 2) * lh - lh) / lh);
    return std::max(1, int((count + size_t(perPage) - 1) / size_t(perPage)));
  };
  const int pageTextW = [&] {
    std::string widest = PrintedPageText(pagesFor(2), pagesFor(2));
    for (char& c : widest)
      if (c >= '0' && c <= '9') c = '8';
    return Width(widest);
  }();
  const int printedW = std::min(Width(In.Printed), std::max(0, pageW - pageTextW - pad));
  const int titleW = std::min(Width(In.Title), pageW);
  const int titleX = (pageW - titleW) / 2;
  const bool titleAlone = titleX < printedW + pad || titleX + titleW > pageW - pageTextW - pad;
  const int headerLines = titleAlone ? 2 : 1;
  const int headingsY = (headerLines + 1) * lh;
  const int top = headingsY + lh;

  // The rows, then an empty line and the lines of what they do not cover, flowed over the pages.
  const int perPage = std::max(1, (In.PageHeight - top - lh) / lh);
  const int pages = pagesFor(headerLines);

  auto row = [&](TScanPrintPage& page, int Y, const TScanRow& cells) {
    int x = 0;
    for (int c = 0; c < kScanColumns; ++c) {
      const int w = widths[size_t(c)];
      const int inner = std::max(0, w - 2 * pad);
      page.Cells.push_back(Box(x, Y, w, lh, {}, TPrintAlign::Left));
      if (!cells[size_t(c)].empty())
        page.Texts.push_back(
            Box(x + pad, Y, inner, lh, Fitted(cells[size_t(c)], inner, Width),
                ScanColumns()[size_t(c)].RightAligned ? TPrintAlign::Right : TPrintAlign::Left));
      x += w;
    }
  };
  for (int p = 0; p < pages; ++p) {
    TScanPrintPage page;
    page.Texts.push_back(
        Box(0, 0, printedW, lh, Fitted(In.Printed, printedW, Width), TPrintAlign::Left));
    page.Texts.push_back(Box(pageW - pageTextW, 0, pageTextW, lh, PrintedPageText(p + 1, pages),
                             TPrintAlign::Right));
    page.Texts.push_back(Box(titleX, titleAlone ? lh : 0, titleW, lh,
                             Fitted(In.Title, titleW, Width), TPrintAlign::Centre));
    row(page, headingsY, headings);
    const size_t first = size_t(p) * size_t(perPage);
    const size_t last = std::min(count, first + size_t(perPage));
    for (size_t i = first; i < last; ++i) {
      const int y = top + int(i - first) * lh;
      if (i < items.size())
        row(page, y, *items[i]);
      else if (i > items.size())
        page.Texts.push_back(
            Box(0, y, pageW, lh, coverage[i - items.size() - 1], TPrintAlign::Left));
    }
    out.Pages.push_back(std::move(page));
  }
  return out;
}

}  // namespace vx
