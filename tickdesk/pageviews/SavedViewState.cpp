/*
 * Packs a page's tab lines into the fixed text room of the saved state and splits them out again;
 * neither function touches selectedTab.
 */
#include "tickdesk/pageviews/SavedViewState.h"
#include <cstring>

int WriteSavedTabText(SavedViewState& state, const CStringArray& lines)
{
    // Zeroing the whole room also supplies the terminator, since the loop below writes none.
    std::memset(state.tabText, 0, sizeof state.tabText);
    size_t used = 0;
    int written = 0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        // The sum must stay below 14400 to leave a zero byte: in an empty room a line of 14397
        // bytes fits (14399 used), one of 14398 does not.
        const size_t length = static_cast<size_t>(lines[i].GetLength());
        // Whole lines only: a half line would come back as a different tab.
        if (used + length + 2 >= sizeof state.tabText)
            break;
        std::memcpy(state.tabText + used, static_cast<LPCSTR>(lines[i]), length);
        used += length;
        state.tabText[used++] = '\r';
        state.tabText[used++] = '\n';
        ++written;
    }
    return written;
}

void ReadSavedTabText(const SavedViewState& state, CStringArray& lines)
{
    const size_t size = strnlen(state.tabText, sizeof state.tabText);
    size_t start = 0;
    // Running on to i == size closes a last line that lacks its CR LF: "A\r\nB" yields A at i = 1
    // and B at i = 4.
    for (size_t i = 0; i <= size; ++i) {
        const bool end = i == size || (state.tabText[i] == '\r' && i + 1 < size && state.tabText[i + 1] == '\n');
        if (!end)
            continue;
        if (i > start)
            lines.Add(CString(state.tabText + start, static_cast<int>(i - start)));
        start = i + 2;
        ++i;
    }
}
