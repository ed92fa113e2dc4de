// The shared library's own unit: the exports live in the kernel library linked in whole.
#include "Pennix4.h"
