// SavedViewState: what a page keeps of its table window between sessions: the selected report
// tab and the tab lines, one per line, ended by CR LF, in a fixed room of text.
#pragma once
#include <cstdint>
#include "platform/classlib/StringArray.h"

struct SavedViewState {
    static constexpr size_t kTabTextSize = 14400;

    int16_t selectedTab = 0;
    char tabText[kTabTextSize] = {};
};

// Clears the text and writes the lines, each followed by CR LF, as long as whole lines fit
// (with the terminator); a line that does not fit and every line after it are left out. The
// number of lines written.
int WriteSavedTabText(SavedViewState& state, const CStringArray& lines);
// Splits the text at CR LF and appends the non-empty lines; the text is read only up to the
// end of its room, terminated or not.
void ReadSavedTabText(const SavedViewState& state, CStringArray& lines);
