/* The shared-memory bar feed: an array of 104-byte bar records in the POSIX shared memory of the
 * current user, handed out by libShareBarData.so. A feed program writes a record, then tells the
 * main program which record it was (kind and index) on the main program's local socket. */
#ifndef SHAREBARDATA_H
#define SHAREBARDATA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the address of the record array into *Data (a null pointer when the shared memory
 * cannot be had). The array stays valid while the library is loaded. */
void GetDLLData(void** Data);
/* The number of records of the array (0 when it cannot be had). */
int32_t GetDLLDataCount(void);

#ifdef __cplusplus
}
#endif

#endif
