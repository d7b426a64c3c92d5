/*
 * Defines the options and current test that generation and drawing share.
 */
#include "generation/test_data.h"

TestOptions testOptions;
TestSet testSet;
