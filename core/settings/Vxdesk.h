// The option sets of the drawing tools in the desk file "VxDesk.Ini" of the root folder: ratio
// and count rows (ticked or not, with a value, a line width and a colour), the lists of them with
// the switches of their section, and small option records for the tools without rows. Every
// constructor reads the file as it is now (from its text kept in memory while the file is
// unchanged) and every save writes it before returning.
//
// Switches use one of three encodings, fixed per key: "True"/"False" (true only for exactly
// "True"), "1"/"0" (any non-zero integer is true; other text gives the key's default) and
// "Yes"/"No" (true only for exactly "Yes"). A row or number that does not read gives its default,
// and the constructor reports all such values in one message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/services/Refusal.h"
#include "core/settings/IniFields.h"
#include "platform/fs/FileLock.h"

namespace vx {

class IniFile;
class TVxDeskIni;
struct TDeskListSaves;

// One ratio row: R<n> "1,0.618" (ticked, 0.618), Width<n>, Color<n>.
class TRatio {
 public:
  // From the row text: ticked when its first character is '1'; the value is characters 3 to 12,
  // with '.' or ',' as the separator. False (the row untouched) when the value does not read.
  TRatio(std::string name, int32_t color, int32_t width);
  virtual ~TRatio() = default;
  virtual bool SetFromText(const std::string& text);

  float Value = 0;
  std::string Name;  // the row's key, at most 31 characters
  bool Enabled = false;
  int32_t Width = 1;
  int32_t Color = 0;
};

// A Gann angle row "1,4x1": the value is price units per time unit (4). A row without both ','
// and 'x', or whose price or time does not read, or a time of 0, has the value 1.
class TGannRatio : public TRatio {
 public:
  using TRatio::TRatio;
  bool SetFromText(const std::string& text) override;  // always true
};

// One count row: R<n> "0,144".
class TCount {
 public:
  TCount(std::string name, int32_t color, int32_t width);
  // False (the row untouched) when the count does not read.
  bool SetFromText(const std::string& text);

  std::string Name;  // at most 31 characters
  bool Enabled = false;
  int32_t Count = 0;
  int32_t Width = 1;
  int32_t Color = 0;
};

// The rows of one section (keys "R1", "R2", ... in order) with the switches of the section; each
// section uses some of the switches, the others stay zero, false or empty.
class TRatioList {
 public:
  TRatioList() = default;  // CreateEmpty: nothing read
  virtual ~TRatioList();
  TRatioList(TRatioList&&) noexcept;
  TRatioList& operator=(TRatioList&&) noexcept;

  int Count() const { return static_cast<int>(rows_.size()); }
  const std::string& Names(int i) const { return rows_[static_cast<size_t>(i)]->Name; }
  TRatio& Items(int i) { return *rows_[static_cast<size_t>(i)]; }
  const TRatio& Items(int i) const { return *rows_[static_cast<size_t>(i)]; }
  void Add(std::unique_ptr<TRatio> row) { rows_.push_back(std::move(row)); }
  void Clear() { rows_.clear(); }

  bool DrawUp = false;
  bool UseCloses = false;
  bool UseInternal = false;
  bool UseLongLines = false;
  bool ShowLabels = false;
  bool UsePercent = false;
  bool SpecifiedRatio = false;
  bool PricePerBar = false;
  bool UseTics = false;
  bool Extend = false;
  int32_t TicsPerBar = 0;
  int32_t Price = 0, Time = 0;
  std::string CurrentSet;
  int32_t PricePerTick = 0;
  bool DrawDirectionUp = false;
  bool Reflect = false, Repeat = false, DrawBorder = false, BoxOnly = false, Snap = false;
  int32_t LineColor = 0, BoxColor = 0;
  bool Automatic = false;
  bool ShowReferenceLines = false, ShowAllProjections = false;

  // ---- Constructors by section ----
  static TRatioList CreateFibTimeAutoHHLL();
  static TRatioList CreateFibTimeAutoRET();
  static TRatioList CreateFibTimeAutoAPP();
  static TRatioList CreateTime2();
  static TRatioList CreateTime3();
  static TRatioList CreateCT2();
  // A Fibonacci price section (16 rows) with the Fibonacci price defaults, or those from 0.236.
  static TRatioList CreateFibPrice(const std::string& section);
  static TRatioList CreateFibPriceFrom0236(const std::string& section);
  static TRatioList CreateGann();
  static TRatioList CreatePTSquare();
  static TRatioList CreatePricePct();
  static TRatioList CreateRetAngle();
  // Rows only, standard defaults ([PTSquareHorizontalRatios], [PTSquareVerticalRatios]).
  static TRatioList CreateRows(const std::string& section, int rowCount);
  // [PTSquareAngleRatios], 12 rows.
  static TRatioList CreatePTSquareAngles();
  static TRatioList CreateEmpty() { return {}; }

  // ---- Saves (false when the file could not be written; the user was told) ----
  // A list a constructor read is saved against what the file holds then: only the keys the
  // list changed since it was read (or last saved) are written, so what another program saved
  // meanwhile in the others stays; a key both changed, each its own way, is told and nothing is
  // written. A list made otherwise writes every key.
  bool SaveTime2() const;
  bool SaveTime3() const;
  // The six keys of a Fibonacci price section, no rows.
  bool SaveFibPriceApp() const;
  bool SaveAutoFibPriceApp() const;
  bool SaveFibPriceExp() const;
  bool SaveFibPriceRet() const;
  bool SaveAutoFibPriceRet() const;
  // The six keys, then every row.
  bool SaveToSection(const std::string& section) const;
  bool SaveGann() const;
  bool SavePTSquare() const;
  bool SavePricePct() const;
  bool SaveRetAngle() const;

 private:
  friend struct TDeskListSaves;
  std::vector<std::unique_ptr<TRatio>> rows_;
  // The file as the list was read from it (with the keys its saves wrote since), and how the
  // list reads it.
  std::shared_ptr<IniFile> read_;
  std::function<void(TVxDeskIni&, TRatioList&)> reader_;
};

class TCountsList {
 public:
  TCountsList() = default;
  TCountsList(TCountsList&&) noexcept = default;
  TCountsList& operator=(TCountsList&&) noexcept = default;

  int Count() const { return static_cast<int>(rows_.size()); }
  const std::string& Names(int i) const { return rows_[static_cast<size_t>(i)].Name; }
  TCount& Items(int i) { return rows_[static_cast<size_t>(i)]; }
  const TCount& Items(int i) const { return rows_[static_cast<size_t>(i)]; }
  void Add(TCount row) { rows_.push_back(std::move(row)); }
  void Clear() { rows_.clear(); }

  bool RepeatEnabled = false, ShowLabels = false, UseLongLines = false, StartAtZero = false,
       UseTics = false;
  std::string CurrentSet;
  int32_t LineColor = 0;

  static TCountsList CreateCDTimeCounts();
  static TCountsList CreatePriceCounts();
  static TCountsList CreateTDTimeCounts();
  bool SaveCDTimeCounts() const;
  bool SavePriceCounts() const;
  // Saved against what is stored, as a ratio list is.
  bool SaveTDTimeCounts() const;

 private:
  friend struct TDeskListSaves;
  std::vector<TCount> rows_;
  std::shared_ptr<IniFile> read_;
  std::function<void(TVxDeskIni&, TCountsList&)> reader_;
};

// [AndrewsOptions]: 10 standard rows and the pitchfork's switches.
class TAndrewsOptions : public TRatioList {
 public:
  TAndrewsOptions();  // reads the section
  bool Save() const;  // the keys, no rows
  bool AutoSchiff = false;
  int32_t LowerLineCount = 0, UpperLineCount = 0;  // never negative
  bool Extend = false;
  int32_t LineColor = 16711935;
};

// [BabsonOptions]: 10 standard rows and the Babson lines' switches.
class TBabsonOptions : public TRatioList {
 public:
  TBabsonOptions();
  bool Save() const;
  bool FibDivisions = false;
  int32_t DivisionLineCount = 0, LowerLineCount = 0, UpperLineCount = 0;  // never negative
  bool Extend = false;
  int32_t LineColor = 32768;
};

// ---- Option records: the constructor reads the section, Save writes it, both by the record's
// table of keys ----

struct TDateFileOptions {
  TDateFileOptions();
  static TIniFields<TDateFileOptions> Fields();
  bool Save() const;
  bool ShowLabels = false;
  int32_t LineColor = 16711935;
  bool LongLines = true;
  std::string DataFileName;
};

// Each switch is on exactly when its key holds "Yes".
struct TBarLabelOptions {
  TBarLabelOptions();
  static TIniFields<TBarLabelOptions> Fields();
  bool Save() const;
  bool Date = false, Price = false, PriceChange = false, PercentChange = false, DeltaTD = false,
       DeltaCD = false, ShowClose = false, ROC = false, SwingRatios = false;
};

// Mode "New" draws a new base line and its parallel; anything else picks an existing trend line.
struct TParallelOptions {
  TParallelOptions();
  static TIniFields<TParallelOptions> Fields();
  bool Save() const;
  bool NewLine = true;
  int32_t LineColor = 16711680;
};

struct TRegressionOptions {
  TRegressionOptions();
  static TIniFields<TRegressionOptions> Fields();
  static TRegressionOptions CreateCopy(const TRegressionOptions& other) { return other; }
  bool Save() const;
  bool ShowTrendLine = true;
  bool ShowSDBands = true;
  uint8_t PriceType = 1;
  bool AutoUpdate = false;
  float UpperSDs = 1, LowerSDs = 1;
  int32_t LineColor = 8421376;
};

// Extension: "Both", "Right", "Arrow" (compared with case) or anything else for none.
struct TTrendOptions {
  TTrendOptions();
  static TIniFields<TTrendOptions> Fields();
  bool Save() const;
  std::string Extension = "None";
  int32_t LineColor = 255;
};

struct TCycleAccordionOptions {
  TCycleAccordionOptions();
  static TIniFields<TCycleAccordionOptions> Fields();
  bool Save() const;
  int32_t LineCount = 4;
  bool ToEndOfScreen = false;
  bool ShowLabels = false;
  int32_t LineColor = 16711680;
  bool LongLines = true;
};

// [Last Day Projection]: the previous day's levels of intraday charts.
struct TLastDayProjectionOptions {
  TLastDayProjectionOptions();
  explicit TLastDayProjectionOptions(const IniFile& ini);  // from that file
  static TIniFields<TLastDayProjectionOptions> Fields();
  bool Save() const;
  bool PrintLabels = true;
  bool High = true, Low = true, Open = true, Close = true;
  int32_t LineColor = 12632256;
};

// [Daily Pivot Levels]: R1, S1, R2 and S2 of intraday charts.
struct TDailyPivotLevelsOptions {
  TDailyPivotLevelsOptions();
  explicit TDailyPivotLevelsOptions(const IniFile& ini);
  static TIniFields<TDailyPivotLevelsOptions> Fields();
  bool Save() const;
  bool PrintLabels = true;
  bool R1 = true, S1 = true, R2 = true, S2 = true;
  bool Thick = false;
  int32_t LineColor = 12632256;
};

// The keys of the fast Fibonacci time projections kept in [FibTimeAutoHHLLRatios] (the line
// colour is written to [FibTimeAutoRetRatios] and [FibTimeAutoAPPRatios] too).
struct TFastFibTimeOptions {
  TFastFibTimeOptions();
  static TIniFields<TFastFibTimeOptions> Fields();
  bool Save() const;
  bool LabelsOn = true;
  int32_t LineColor = 0;
  std::string CurrentSet;
};

// ---- The file ----

// "VxDesk.Ini" of the root folder, read when made; the readers fill a list from a section (they
// clear it first), the writers change the file's view, and Commit writes the changes. Values
// that do not read are collected and shown in one message by ReportWarnings, after what no
// message told yet of the file itself (ReportIniNotices: damage, lines not read).
// Holds the desk file's lock while it lives: what the saves made meanwhile read, compare and
// write is what is stored at that moment. An OK that saves a list and panels holds it over all
// of them, so a save refused as stale comes before any is written.
class TDeskFileLock {
 public:
  TDeskFileLock();

 private:
  vx::FileLock lock_;
};

class TVxDeskIni {
 public:
  TVxDeskIni();
  // Over a file object already made (its text as that object holds it).
  explicit TVxDeskIni(std::shared_ptr<vx::IniFile> file);
  // The desk file of the root.
  static std::string Path();
  ~TVxDeskIni();
  TVxDeskIni(const TVxDeskIni&) = delete;
  TVxDeskIni& operator=(const TVxDeskIni&) = delete;

  vx::IniFile& Ini() { return *ini_; }
  const std::shared_ptr<vx::IniFile>& File() const { return ini_; }

  // Row texts of a default table, or nullptr for the standard defaults.
  void ReadRatioRows(TRatioList& list, const std::string& section,
                     const std::vector<std::string>* defaults, int rowCount);
  void ReadGannRows(TRatioList& list, const std::string& section, int rowCount);
  void ReadCountRows(TCountsList& list, const std::string& section,
                     const std::vector<std::string>& defaults);
  void ReadRatioList(TRatioList& list, const std::string& section);
  void ReadFibPriceRatios(TRatioList& list, const std::string& section,
                          const std::vector<std::string>* defaults, int rowCount);
  void ReadTime2Ratios(TRatioList& list);
  void ReadTime3Ratios(TRatioList& list);
  void ReadCT2Ratios(TRatioList& list);
  void ReadGannOptions(TRatioList& list);
  void ReadPTSquareOptions(TRatioList& list);
  void ReadPricePctRatios(TRatioList& list);
  void ReadRetAngleRatios(TRatioList& list);
  void ReadCDTimeCounts(TCountsList& list);
  void ReadPriceCounts(TCountsList& list);
  void ReadTDTimeCounts(TCountsList& list);

  void WriteRatioRows(const TRatioList& list, const std::string& section);
  void WriteCDTimeCounts(const TCountsList& list);
  void WritePriceCounts(const TCountsList& list);
  void WriteTDTimeCounts(const TCountsList& list);
  void WriteFibPriceRatios(const TRatioList& list, const std::string& section);
  void WriteTime2Ratios(const TRatioList& list);
  void WriteTime3Ratios(const TRatioList& list);
  void WriteGannOptions(const TRatioList& list);
  void WritePricePctRatios(const TRatioList& list);
  void WritePTSquareOptions(const TRatioList& list);
  void WriteRetAngleRatios(const TRatioList& list);

  // ---- Keys by encoding ----
  bool ReadTrueFalse(const std::string& section, const std::string& key, bool def);
  bool ReadYesNo(const std::string& section, const std::string& key, bool def);
  bool ReadOneZero(const std::string& section, const std::string& key, bool def);
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def);
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def);
  // A number with '.' or ','; the default (and a warning) when it does not read.
  double ReadNumber(const std::string& section, const std::string& key, double def);
  // Width<n> and Color<n> of a row, as every reader of the rows takes them: the width 1 or 3
  // (the set-up panel's toggle holds no other), the colour a whole number. A missing key reads
  // as the default; an empty one, one that is no whole number or a width of another number as
  // the default too, with a warning.
  int32_t ReadRowWidth(const std::string& section, int n, int32_t def);
  int32_t ReadRowColor(const std::string& section, int n, int32_t def);
  void WriteTrueFalse(const std::string& section, const std::string& key, bool value);
  void WriteYesNo(const std::string& section, const std::string& key, bool value);
  void WriteOneZero(const std::string& section, const std::string& key, bool value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // Fixed point with three decimals.
  void WriteNumber(const std::string& section, const std::string& key, double value);

  // The keys of a table (numbers that do not read are kept for ReportWarnings).
  template <class R>
  void ReadFields(const std::string& section, R& record, TIniFields<R> fields) {
    ReadIniFields(*ini_, section, record, fields, &warnings_);
  }
  template <class R>
  void WriteFields(const std::string& section, const R& record, TIniFields<R> fields) {
    WriteIniFields(*ini_, section, record, fields);
  }

  // Writes the changes; refused with the reason when the file cannot be written.
  [[nodiscard]] std::optional<TRefusal> Commit();
  // One message listing the values that did not read (nothing when all did).
  void ReportWarnings();
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  // A whole number of a row's key that Takes; missing, the default; no whole number, or one it
  // does not take, the default with a warning (Why after the value for the second).
  int32_t ReadRowInteger(const std::string& section, const std::string& key, int32_t def,
                         bool (*takes)(int32_t), const char* why);

  std::shared_ptr<vx::IniFile> ini_;
  std::vector<std::string> warnings_;
};

// A record read from a fresh file by its table, with one message for the values that did not
// read, and written by it (false when the file could not be written; the user was told).
template <class R>
void ReadDeskRecord(const std::string& section, R& record, TIniFields<R> fields) {
  TVxDeskIni ini;
  ini.ReadFields(section, record, fields);
  ini.ReportWarnings();
}
template <class R>
bool SaveDeskRecord(const std::string& section, const R& record, TIniFields<R> fields) {
  TVxDeskIni ini;
  ini.WriteFields(section, record, fields);
  return DoneOrTold(ini.Commit());
}

// ---- The keys of each section (the rows are read and written apart) ----
TIniFields<TRatioList> RatioListFields();  // [FibTimeAuto...Ratios]
TIniFields<TRatioList> FibPriceFields();   // every Fibonacci price section
TIniFields<TRatioList> Time2Fields();
TIniFields<TRatioList> Time3Fields();
TIniFields<TRatioList> CT2Fields();
TIniFields<TRatioList> GannFields();
TIniFields<TRatioList> PTSquareFields();
TIniFields<TRatioList> PricePctFields();
TIniFields<TRatioList> RetAngleFields();
TIniFields<TCountsList> CDTimeCountFields();
TIniFields<TCountsList> TDTimeCountFields();
TIniFields<TCountsList> PriceCountFields();
TIniFields<TAndrewsOptions> AndrewsFields();
TIniFields<TBabsonOptions> BabsonFields();

// ---- Section names ----
extern const char* const kTime2Section;           // "Time2Ratios"
extern const char* const kTime3Section;           // "Time3Ratios"
extern const char* const kFibPriceAppSection;     // "FibPriceAppRatios"
extern const char* const kFibPriceRetSection;     // "FibPriceRetRatios"
extern const char* const kFibPriceExpSection;     // "FibPriceExpRatios"
extern const char* const kAutoFibPriceAppSection;  // "AUTOFibPriceAppRatios"
extern const char* const kAutoFibPriceRetSection;  // "AUTOFibPriceRetRatios"

// ---- Default tables (row texts) ----
// The standard row n (1-based): 0.382 ... 4.236, every row after the ninth 4.236.
std::string StandardRatioRow(int n);
const std::vector<std::string>& FibPriceDefaultRows();
const std::vector<std::string>& FibPriceFrom0236DefaultRows();
const std::vector<std::string>& GannDefaultRows();
const std::vector<std::string>& PricePercentDefaultRows();
const std::vector<std::string>& RangeAngleDefaultRows();
const std::vector<std::string>& TimeCountDefaultRows();
const std::vector<std::string>& PriceCountDefaultRows();

// ---- Free functions ----
// The row text written for a row: "1," or "0," and the value ("%6.3f" without its blanks).
std::string FormatRatioItem(const TRatio& ratio);
std::string FormatCountItem(const TCount& count);
// One number of the desk file ([CPP] BinSize); the default when it does not read (with a
// message when the key holds text that is not a number).
double ReadDeskFloat(const std::string& section, const std::string& key, double def);
bool WriteDeskFloat(const std::string& section, const std::string& key, double value);
// CurrentSet of a section, "No Set" when the key is missing.
std::string ReadCurrentSetName(const std::string& section);
// The same for many sections from one read of the desk file (an empty section gives "").
std::vector<std::string> ReadCurrentSetNames(const std::vector<std::string>& sections);
std::string ReadAutoAppSetName();  // [AUTOFibPriceAppRatios]
std::string ReadAutoRetSetName();  // [AutoFibPriceRetRatios]
std::string ReadAutoExpSetName();  // [AutoFibPriceExpRatios], which nothing writes

// A check box of a ratio panel: its caption and whether it is ticked.
struct TRatioBox {
  std::string Caption;
  bool Checked = false;
};
// Unticks every box, then ticks those whose caption reads as a number within 0.001 of a ratio.
void CheckRatioBoxes(std::span<TRatioBox> boxes, std::span<const float> ratios);

}  // namespace vx
