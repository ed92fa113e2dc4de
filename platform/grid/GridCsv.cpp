/*
 * Turns grids into separated text and back, and loads and saves them as files. Loading reads the
 * whole file, settles the separator from the first two lines when none is given, then cuts the
 * text into rows in one pass; saving builds the whole text before it hands it to the atomic write.
 * Detection and parsing both carry quoted line breaks as part of a cell and share NextLine, so CR,
 * LF and CR LF each end one line. A failed read or write leaves as GridFileError. No state is kept
 * between calls.
 */
#include "platform/grid/GridCsv.h"

#include <algorithm>
#include <array>

#include "platform/fs/AtomicFile.h"

namespace vx {

namespace {

// The end of the line starting at pos (the index of its CR or LF, or the text's size), stepping
// over quoted fields, whose line breaks belong to the cell.
size_t LineEnd(std::string_view text, size_t pos) {
  // A doubled quote flips this twice and so leaves it as it was; an unclosed quote runs the line
  // to the end of the text.
  bool quoted = false;
  for (size_t i = pos; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    else if (!quoted && (c == '\r' || c == '\n')) return i;
  }
  return text.size();
}

size_t NextLine(std::string_view text, size_t end) {
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') ++end;
  return end;
}

std::array<int, kGridSeparators.size()> CountSeparators(std::string_view line) {
  std::array<int, kGridSeparators.size()> counts{};
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    const size_t k = kGridSeparators.find(c);
    if (k != std::string_view::npos) ++counts[k];
  }
  return counts;
}

bool NeedsQuotes(std::string_view cell, char separator) {
  if (cell.empty()) return true;
  for (char c : cell)
    if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

}  // namespace

char DetectGridSeparator(std::string_view text) {
  const size_t end1 = LineEnd(text, 0);
  const size_t start2 = NextLine(text, end1);
  // A single line, with or without its final break, leaves nothing to compare.
  if (start2 >= text.size()) return ',';
  const auto first = CountSeparators(text.substr(0, end1));
  const auto second = CountSeparators(text.substr(start2, LineEnd(text, start2) - start2));
  int best = -1, bestCount = 0;
  bool tie = false;
  for (size_t k = 0; k < kGridSeparators.size(); ++k) {
    // With "a;b;c" over "1,5;2;3" the comma occurs 0 and 1 times and drops out, while the
    // semicolon occurs twice in both and wins.
    if (first[k] == 0 || first[k] != second[k]) continue;
    if (first[k] > bestCount) {
      best = static_cast<int>(k);
      bestCount = first[k];
      // A higher count cancels a tie found among lower ones.
      tie = false;
    } else if (first[k] == bestCount) {
      tie = true;
    }
  }
  return best < 0 || tie ? ',' : kGridSeparators[static_cast<size_t>(best)];
}

TGridRows ParseGridCsv(std::string_view text, char separator) {
  if (separator == 0) separator = DetectGridSeparator(text);
  TGridRows rows;
  size_t pos = 0;
  while (pos < text.size()) {
    TGridRow row;
    std::string cell;
    bool quoted = false;     // inside a quoted part of the field
    bool lineDone = false;
    while (!lineDone) {
      // Ends a last row that has no line break: "a," gives "a" and an empty cell, as the separator
      // is already passed. An unclosed quote ends here too and keeps its text.
      if (pos >= text.size()) {
        row.push_back(std::move(cell));
        break;
      }
      const char c = text[pos];
      if (quoted) {
        if (c == '"') {
          // A doubled quote stands for one: "a""b" in the file becomes a"b.
          if (pos + 1 < text.size() && text[pos + 1] == '"') {
            cell += '"';
            pos += 2;
          } else {
            quoted = false;
            ++pos;
          }
        } else {
          cell += c;
          ++pos;
        }
        continue;
      }
      if (c == separator) {
        row.push_back(std::move(cell));
        cell.clear();
        ++pos;
      } else if (c == '\r' || c == '\n') {
        row.push_back(std::move(cell));
        // After a final break pos equals the text's size, so the outer loop stops without adding
        // an empty row.
        pos = NextLine(text, pos);
        lineDone = true;
      } else if (c == '"' && cell.empty()) {
        // A quote opens a quoted field only at the field's start; elsewhere it is text.
        quoted = true;
        ++pos;
      } else {
        cell += c;
        ++pos;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string GridCsvField(std::string_view cell, char separator) {
  if (!NeedsQuotes(cell, separator)) return std::string(cell);
  std::string out;
  out.reserve(cell.size() + 2);
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string FormatGridCsv(const TGridRows& rows, char separator) {
  std::string out;
  for (const TGridRow& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out += separator;
      out += GridCsvField(row[i], separator);
    }
    // A row without cells leaves a bare line break, which reads back as one empty cell.
    out += "\r\n";
  }
  return out;
}

TGridRows LoadGridCsv(const std::string& path, char separator) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const std::exception& e) {
    throw GridFileError(e.what());
  }
  return ParseGridCsv(text, separator);
}

void SaveGridCsv(const std::string& path, const TGridRows& rows, char separator) {
  try {
    WriteFileAtomically(path, FormatGridCsv(rows, separator));
  } catch (const std::exception& e) {
    throw GridFileError(e.what());
  }
}

size_t GridColumnCount(const TGridRows& rows) {
  size_t n = 0;
  for (const TGridRow& r : rows) n = std::max(n, r.size());
  return n;
}

}  // namespace vx
