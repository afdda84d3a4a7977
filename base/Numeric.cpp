// The numeric helpers are header-only; this unit makes sure the header compiles on its own.
#include "base/Numeric.h"
