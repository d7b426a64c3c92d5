/*
 * Holds the one shared clock pointer, null until a clock is installed.
 */
#include "platform/clock/clock.h"

Clock *programClock = nullptr;
