/*
 * Defines the one shared set of measurements, zero until initInstance fills it.
 */
#include "shell/display_metrics.h"

DisplayMetrics displayMetrics;
