/* The tick-bar library: builds intraday bars of a chosen length from a tick file, one date at a
 * time, into a block of arrays the caller owns and the library allocates.
 *
 * The library is loaded at run time by its file name and its three calls are bound by name:
 *   AllocateTickBars(block, count)  sets up the arrays for `count` bars (dates for count + 1)
 *   GetTickBars(path, from, to, block, 0)
 *                                   fills the bars dated from..to, returns their number and
 *                                   stores the next date to ask for after the last bar
 *   FreeTickBars(block)             releases the arrays
 * The tick file layout is in this folder's README.md. */
#ifndef GTICK_TICKBARS_H
#define GTICK_TICKBARS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The file name the library is loaded by. */
#define GTICK_LIBRARY_NAME "libgtick32.so"

typedef struct TickBars {
  /* Set by the caller before GetTickBars. */
  int16_t BarMinutes;     /* bar length in minutes */
  int16_t ExtendPct;      /* a session's short last bar joins the bar before when it is
                             shorter than this percentage of a bar */
  int16_t DaySession;     /* 0: bars of the day session, -1: not */
  int16_t Reserved1;      /* -1 */
  int16_t EveningSession; /* 0: bars of the evening session, -1: not */
  int16_t Reserved2;      /* -1 */
  int16_t Mode;           /* 4 */
  /* Set up by AllocateTickBars, filled by GetTickBars. */
  int32_t* Dates; /* YYYYMMDD or YYMMDD as the file holds them; Dates[n] after the
                     n bars returned holds the next date to ask for */
  int16_t* Times; /* bar start, HHMM */
  float* Open;    /* prices as the file codes them */
  float* High;
  float* Low;
  float* Close;
  int32_t* Volume1; /* volume of ticks at or above the price before them */
  int32_t* Volume2; /* volume of ticks below the price before them */
  int32_t Capacity; /* bars the arrays hold; GetTickBars never returns more */
  /* Kept by the caller for its own walk; the library does not read them. */
  int32_t FirstDate;
  int32_t NextDate;
  int32_t LastDate;
} TickBars;

typedef void (*AllocateTickBarsProc)(TickBars* block, int32_t count);
typedef int16_t (*GetTickBarsProc)(const char* path, int32_t fromDate, int32_t toDate,
                                   TickBars* block, int32_t flags);
typedef void (*FreeTickBarsProc)(TickBars* block);

#ifdef __cplusplus
}
#endif

#endif /* GTICK_TICKBARS_H */
