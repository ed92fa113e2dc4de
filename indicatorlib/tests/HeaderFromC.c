/* Compiled as C: the header must be plain C and the calls must link by their plain names. */
#include "indicatorlib/include/Pennix4.h"

int pennix_call_from_c(void) {
  const float in[4] = {3, 7, 7, 2};
  float value = 0;
  int index = -1;
  if (MktOperatorB(in, 4, MKT_OPB_MAX, 0, &value, &index) != MKT_OK) return -1;
  return index;
}
