/* Market data library: the binary interface shared by the library and its callers.
 *
 * One reader is open at a time. Open a file with a data-type code, a folder, a file name and an
 * info record; read bar records until MktReadBar returns 0 or the bar count is reached; close.
 * Every buffer is the caller's; failures are negative result codes, never exceptions. */
#ifndef OSTREL4_H
#define OSTREL4_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(OSTREL4_BUILDING)
#define OSTREL4_API __attribute__((visibility("default")))
#else
#define OSTREL4_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One bar: 32 bytes. DateTime counts days since 1899-12-30 with the time of day as fraction. */
typedef struct TMktBarRec {
  double DateTime;
  float Open;
  float High;
  float Low;
  float Close;
  float Volume;
  float OpenInterest;
} TMktBarRec;

/* Indexes into TMktInfoRec.Fields: 1 when the data carries the field. */
enum TMktField { mfDate = 0, mfTime, mfOpen, mfHigh, mfLow, mfClose, mfVolume, mfOpenInterest };

/* Tick-bar inputs share the flag bytes: they are read before the reader overwrites them. */
enum TMktTickInput { mtiIsDay = 0, mtiIsEvening = 1, mtiIsBarsPerDay = 2, mtiExtendPct = 4 };

/* The caller's record handed to MktFileOpen: 32 bytes. Outputs a reader has no value for keep
 * what the caller set. */
typedef struct TMktInfoRec {
  int32_t PriceFormat; /* out: price-format code of the data */
  int32_t BarCount;    /* in: bars per day for tick bars; out: bars MktReadBar will deliver */
  float FirstDate;     /* out: day number of the first bar */
  float LastDate;      /* out: day number of the last bar */
  uint8_t Fields[8];   /* in: tick-bar flags; out: the eight field-present flags */
  int32_t Periodicity; /* out: 'D', 'W', 'M', 'Q', 'A', 'I', 'T' or the vendor's letter */
  float HighestPrice;  /* out: highest price seen by readers that derive the format */
} TMktInfoRec;

/* Result codes. The texts belong to the calling programs. */
enum TMktResult {
  mrSuccessful = 0,
  mrInvalidParam = -1,
  mrCantAccessDataFile = -2,
  mrFileAlreadyOpen = -3,
  mrMemAllocFailed = -4,
  mrFileRead = -5,
  mrFileWrite = -6,
  mrFileSeek = -7,
  mrFileExists = -8,
  mrInvalidPath = -9,
  mrFileNotFound = -10,
  mrRecordNotFound = -11,
  mrObjectNotCreated = -12,
  mrFunctionUndefined = -13,
  mrStackUnderflow = -14,
  mrItemListFull = -15,
  mrNoGraphicsFound = -16,
  mrNoFontsFound = -17,
  mrChartsUninitialized = -18,
  mrMaxLinesExceeded = -19,
  mrMaxGridsExceeded = -20
};

/* Row indexes of the data-type table; the codes are matched without regard to case. */
enum TMktDataType {
  mdtAIQ = 0,
  mdtCAN,
  mdtCQG,
  mdtCSF,
  mdtCSI,
  mdtCSIS,
  mdtCT,
  mdtDJ,
  mdtVXI,
  mdtES,
  mdtFS,
  mdtGT,
  mdtMS,
  mdtMSA,
  mdtMSFL,
  mdtMSFLS,
  mdtMT,
  mdtQLK,
  mdtTC,
  mdtTC4,
  mdtTC4S,
  mdtTT,
  mdtTXT,
  mdtCount
};

/* The part of a file that MktFileOpenPart prepares for reading. */
enum TMktPart {
  mpFirstBars = 0, /* the first Count bars */
  mpLastBars = 1,  /* the last Count bars */
  mpFromDate = 2   /* from the first bar dated on or after FromDate, Count bars at most */
};

/* Item callback: an item's display name and the key MktFileOpen takes as its Name. Both texts
 * are valid only during the call. Return true to go on, false to stop. */
typedef bool (*TMktItemListProc)(const char* DisplayName, const char* ItemKey);

/* Chart-list callback: a list's name, " - " and the text of its type. The result is ignored. */
typedef int32_t (*TMktChartListProc)(const char* ListText);

/* Opens Name in Dir with the reader of DataType; the bar count or a negative TMktResult. */
OSTREL4_API int32_t MktFileOpen(const char* DataType, const char* Dir, const char* Name,
                                TMktInfoRec* Info);
/* Opens Name in Dir as MktFileOpen does, but prepares only a part of the data for MktReadBar,
 * which then hands out the bars of the part in their order and nothing after it. Part is a
 * TMktPart; Count (at least 1) bounds the part; FromDate (mpFromDate only) is a date-time, days
 * since 1899-12-30, compared with each bar's date-time as the reader delivers it.
 *
 * The bars are exactly those MktFileOpen and MktReadBar deliver at the same places. Info
 * describes the part: BarCount is the number of bars MktReadBar will deliver, FirstDate and
 * LastDate are those of the part's first and last bars, and a reader that derives the highest
 * price, the price format or the periodicity from the bars derives them from the part's bars.
 *
 * The text readers find a part at the end by reading back from the end of the file (TXT, CSF,
 * CAN, CQG and VXI; QLK reads from the start), the CT, MS, MSA and CSI readers by record
 * arithmetic; none of them reads the bars before the part. Finding a part from the end takes the
 * bars' dates to rise through the file as the vendors write them (a text line dated after all the
 * lines that follow it, which MktFileOpen would let hide them, hides nothing read from the end).
 * The other readers read from the start and pass over the bars before the part; they report the
 * highest price, price format and periodicity of the whole file, and for mpFirstBars its last
 * date.
 *
 * Returns the part's bar count (0 when it holds no bar; the reader then stays open as after
 * MktFileOpen) or a negative TMktResult: mrInvalidParam for an unknown Part or a Count below 1. */
OSTREL4_API int32_t MktFileOpenPart(const char* DataType, const char* Dir, const char* Name,
                                    TMktInfoRec* Info, int32_t Part, int32_t Count,
                                    double FromDate);
/* The lines of the open file that are no bars because their fields do not all read as the
 * layout's date, time and numbers (the last line of a file whose copy or download stopped in
 * the middle of it, a line of rubbish): their number, and in First and Last (each may be NULL)
 * the 1-based line numbers of the first and the last of them. The count is that of the lines
 * the open looked at: the whole file for MktFileOpen, the lines read to find the part for
 * MktFileOpenPart. 0 when there are none, nothing is open or the reader reads no text lines
 * (the binary readers stop at a record cut short and count only whole records). */
OSTREL4_API int32_t MktFileSkipped(int32_t* First, int32_t* Last);
/* Why a text line is no bar: its fields do not all read (as MktFileSkipped counts them), it is
 * dated before the line kept before it (out of date order), or it is dated as that line (its
 * date, and time, already read). The line kept is always the first of its date. */
enum TMktLeftOut { mloUnreadable = 0, mloOutOfOrder = 1, mloRepeatedDate = 2, mloCount };
/* The lines of the open file left out for Reason (a TMktLeftOut), among the lines the open
 * looked at as for MktFileSkipped: their number, and in Lines (may be NULL) the 1-based line
 * numbers of the first Size of them; the library knows the first three, and a place past them or
 * past the count gets 0. 0 for an unknown Reason, when nothing is open or for a reader of no text
 * lines. */
OSTREL4_API int32_t MktFileLeftOut(int32_t Reason, int32_t* Lines, int32_t Size);
/* 1 when the next bar was written into Bar, 0 at the end or when nothing is open. */
OSTREL4_API int32_t MktReadBar(TMktBarRec* Bar);
/* Closes the open reader; true when there was one. */
OSTREL4_API bool MktFileClose(void);
/* Walks the items of Dir; 0 at the end, -15 when Proc stopped the walk, or a negative code. */
OSTREL4_API int32_t MktGetItemList(const char* DataType, const char* Dir, TMktItemListProc Proc);

OSTREL4_API bool MktTC2000Open(void);
OSTREL4_API bool MktTC2000Close(void);
OSTREL4_API bool MktTC2000GetChartLists(TMktChartListProc Proc);
OSTREL4_API int32_t MktTC2000SetListNumber(int32_t ListNumber);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(TMktBarRec) == 32, "TMktBarRec is 32 bytes");
static_assert(offsetof(TMktBarRec, Open) == 8 && offsetof(TMktBarRec, High) == 12 &&
                  offsetof(TMktBarRec, Low) == 16 && offsetof(TMktBarRec, Close) == 20 &&
                  offsetof(TMktBarRec, Volume) == 24 && offsetof(TMktBarRec, OpenInterest) == 28,
              "TMktBarRec layout");
static_assert(sizeof(TMktInfoRec) == 32, "TMktInfoRec is 32 bytes");
static_assert(offsetof(TMktInfoRec, BarCount) == 4 && offsetof(TMktInfoRec, FirstDate) == 8 &&
                  offsetof(TMktInfoRec, LastDate) == 12 && offsetof(TMktInfoRec, Fields) == 16 &&
                  offsetof(TMktInfoRec, Periodicity) == 24 &&
                  offsetof(TMktInfoRec, HighestPrice) == 28,
              "TMktInfoRec layout");
#else
_Static_assert(sizeof(TMktBarRec) == 32, "TMktBarRec is 32 bytes");
_Static_assert(sizeof(TMktInfoRec) == 32, "TMktInfoRec is 32 bytes");
#endif

#endif /* OSTREL4_H */
