// The program's printer and print dialogs live with the shared windows (core/ui/Printing.h).
#pragma once

#include "core/ui/Printing.h"
