/*
 * Defines the two shared records, which start with their members' defaults.
 */
#include "generation/data_model.h"

TestOptions testOptions;
TestSet testSet;
