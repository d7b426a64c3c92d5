// The JSON form of a test as `generate` prints it.
#pragma once

#include <string>

// One line (no newline) describing testSet after a generation.
std::string testSetJson(bool result, unsigned long draws);
