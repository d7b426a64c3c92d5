/*
 * Holds the program's texts as pairs of number and string, for lookup by the ids that the rest of
 * the program uses.
 */
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

// An ampersand marks the letter after it as the access key, so "S&core" answers to C while
// "&Start" has S. The reset failures are numbered from their code: code 3 is idsResetFailedFirst +
// 2, the UART text.
const StringResource programStrings[] = {
    {idsTitle, "AURELOPHON"},
    {idsStart, "&Start"},
    {idsAgain, "&Again"},
    {idsScore, "S&core"},
    {idsPlay, "&Play"},
    {idsSelectStart, "SELECT Start FOR NEW TEST"},
    {idsExit, "E&xit"},
    {idsBegin, "SELECT Start BUTTON TO BEGIN"},
    {idsClickExample, "CLICK ONE OF THE EXAMPLES"},
    {idsUseKeys, "USE KEYS 1-6 FOR ANSWER"},
    {idsCorrect, "CORRECT !!!!"},
    {idsWrong, "WRONG......."},
    {idsPlayMode, "NOW IN PLAY MODE"},
    {idsNoMidiActive, "NO MIDI ACTIVE"},
    {idsMidiInterrupted, "Unexpected MIDI interruption"},
    {idsMidiResetError, "MIDI Reset Error"},
    {idsResetFailedFirst, "Unable to send RESET command"},
    {idsResetFailedFirst + 1, "No acknowledge from RESET command"},
    {idsResetFailedFirst + 2, "Unable to send UART command"},
    {idsResetFailedFirst + 3, "Error with Poly-on command"},
    {idsResetFailedFirst + 4, "Error with Omni-on command"},
    {idsAttention, "Attention"},
    {idsNotSupported, "This feature not yet supported"},
    {idsMidiNotActive, "MIDI Not Active"},
    {idsConfirmExit, "Confirm Exit"},
    {idsReallyExit, "Do you really want to exit ?"},
};
// Taken from the array itself, so it follows when entries are added or removed.
const int programStringCount = static_cast<int>(sizeof programStrings / sizeof programStrings[0]);
