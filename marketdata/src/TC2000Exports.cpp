// The chart-server calls. Without a chart server on this machine the client cannot connect.
#include "ostrel4.h"

extern "C" {

OSTREL4_API bool MktTC2000Open(void) { return false; }
OSTREL4_API bool MktTC2000Close(void) { return true; }
OSTREL4_API bool MktTC2000GetChartLists(TMktChartListProc) { return true; }
OSTREL4_API int32_t MktTC2000SetListNumber(int32_t ListNumber) { return ListNumber; }

}  // extern "C"
