// The string table: every user-visible text of the program, looked up by its number.
#pragma once

// The text of string id, or nullptr when the table has none.
const char *findString(int id);

// Copies string id into buffer, keeping at most size - 1 characters and a terminating
// NUL; returns the number of characters copied (0 for an unknown id, buffer then "").
int LoadString(int id, char *buffer, int size);
