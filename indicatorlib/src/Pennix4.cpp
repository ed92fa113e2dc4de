// The shared library's own unit: the exports live in the kernel library linked in whole.
#include "indicatorlib/include/Pennix4.h"
