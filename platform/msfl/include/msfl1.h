/* The file library: reads MetaStock data folders (MASTER, EMASTER, XMASTER and the F<n>.DAT /
 * F<n>.MWD data files) for the market data library, which loads it at run time.
 *
 * A caller initialises the library, opens a folder, walks its securities, locks one, and reads
 * its data records from the first one on; Shutdown closes everything. */
#ifndef MSFL1_H
#define MSFL1_H

#include <stdint.h>

#if defined(MSFL1_BUILDING)
#define MSFL1_API __attribute__((visibility("default")))
#else
#define MSFL1_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. 0 is success; the positive codes are messages that still deliver a result. */
enum {
  MSFL_SUCCESS = 0,
  MSFL_MSG_NO_DATA_FILE = 6, /* security delivered; its data file is missing */
  MSFL_ERR_NOT_INITIALIZED = -301,
  MSFL_ERR_BAD_VERSION = -302,
  MSFL_ERR_BAD_DIRECTORY = -303, /* folder missing or without a readable master */
  MSFL_ERR_BAD_DIR_NUMBER = -304,
  MSFL_ERR_END_OF_SECURITIES = -305, /* the walk has no further security */
  MSFL_ERR_BAD_SECURITY = -306,
  MSFL_ERR_NOT_LOCKED = -307,
  MSFL_ERR_DATA_FILE = -308,   /* the data file cannot be opened or its header read */
  MSFL_ERR_END_OF_DATA = -309, /* no further data record */
  MSFL_ERR_NULL_ARGUMENT = -310,
  MSFL_ERR_DIRECTORY_ALREADY_OPEN = -371, /* success: the folder's number is returned */
  MSFL_ERR_ALREADY_INITIALIZED = -399     /* success */
};

/* The lowest interface version this library serves. */
#define MSFL_INTERFACE_VERSION 7001

/* Field bits of MSFLSecurityInfo.Fields. */
enum {
  MSFL_FIELD_DATE = 0x01,
  MSFL_FIELD_CLOSE = 0x02,
  MSFL_FIELD_VOLUME = 0x04,
  MSFL_FIELD_HIGH = 0x08,
  MSFL_FIELD_LOW = 0x10,
  MSFL_FIELD_OPEN = 0x20,
  MSFL_FIELD_OPEN_INTEREST = 0x40,
  MSFL_FIELD_TIME = 0x80
};

typedef struct MSFLSecurityInfo {
  uint32_t Handle;          /* names the security in the data calls */
  char Name[64];            /* zero-terminated; the long name when the folder has one */
  char Symbol[16];          /* zero-terminated */
  char Periodicity;         /* 'D', 'W', 'M', 'I', ... */
  uint8_t Interval;         /* minutes per bar of an intraday security */
  uint8_t PriceDenominator; /* 0 for decimal prices */
  uint8_t Fields;           /* MSFL_FIELD_* bits */
  int32_t FirstDate;        /* YYYYMMDD */
  int32_t LastDate;         /* YYYYMMDD */
  uint32_t FileNumber;      /* n of F<n>.DAT / F<n>.MWD */
} MSFLSecurityInfo;

typedef struct MSFLDataRec {
  int32_t Date; /* YYYYMMDD */
  int32_t Time; /* HHMMSST: hours, minutes, seconds and tenths; 0 for daily data */
  float Open;
  float High;
  float Low;
  float Close;
  float Volume;
  float OpenInterest;
} MSFLDataRec;

MSFL1_API int32_t MSFL1_Initialize(const char* Application, const char* User, int32_t Version);
/* Opens a folder; *DirNumber names it in MSFL1_GetFirstSecurityInfo. */
MSFL1_API int32_t MSFL1_OpenDirectory(const char* Path, int32_t* DirNumber, int32_t Flags);
MSFL1_API int32_t MSFL1_GetFirstSecurityInfo(int32_t DirNumber, MSFLSecurityInfo* Info);
/* After is the handle to continue from; 0 continues the current walk. */
MSFL1_API int32_t MSFL1_GetNextSecurityInfo(uint32_t After, MSFLSecurityInfo* Info);
/* The first security of the folder (in walk order) whose key equals Key: its symbol, a blank,
 * and its periodicity letter or, for intraday securities ('I'), its interval in decimal. The
 * result is that of the walk for the security (0 or 6), or MSFL_ERR_BAD_SECURITY when no
 * security has the key. */
MSFL1_API int32_t MSFL1_FindSecurity(int32_t DirNumber, const char* Key, MSFLSecurityInfo* Info);
MSFL1_API int32_t MSFL1_LockSecurity(uint32_t Security, int32_t LockType);
/* The number of data records: 32-bit, as files may hold more than 65,535 records. */
MSFL1_API int32_t MSFL1_GetDataRecordCount(uint32_t Security, uint32_t* Count);
MSFL1_API int32_t MSFL1_SeekBeginData(uint32_t Security);
MSFL1_API int32_t MSFL1_ReadDataRec(uint32_t Security, MSFLDataRec* Record);
MSFL1_API int32_t MSFL1_Shutdown(void);

#ifdef __cplusplus
}
#endif

#endif /* MSFL1_H */
