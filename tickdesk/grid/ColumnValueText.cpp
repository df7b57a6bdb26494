/*
 * Draws a quote value without its leading sign and lets colour carry the sign instead.
 * DrawColumnValueText asks ColumnValueColour for the colour, offering the DC's current one as
 * fallback, and puts that one back afterwards.
 */
#include "tickdesk/grid/ColumnValueText.h"
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"

namespace {

constexpr int16_t kRisingColour = 9;    // "上涨"
constexpr int16_t kFallingColour = 10;  // "下跌"

// Leaves colour untouched when the settings lack the id, so the caller's fallback survives.
bool SettingsColour(int16_t id, COLORREF* colour)
{
    ColorItem* item = GetPublicData()->GetColorMember(id);
    if (item == nullptr)
        return false;
    *colour = item->color;
    return true;
}

}  // namespace

COLORREF ColumnValueColour(const char* text, int id, COLORREF fallback)
{
    COLORREF colour = fallback;
    ColumnProperty* record = IsColumnDefined(id) ? GetColProperty(id) : nullptr;
    // The column's own colour wins over the sign; if its id is not in the settings, the sign
    // decides after all.
    if (record != nullptr && record->colourId != -1 && SettingsColour(static_cast<int16_t>(record->colourId), &colour))
        return colour;
    if (text != nullptr && text[0] == '+')
        SettingsColour(kRisingColour, &colour);
    else if (text != nullptr && text[0] == '-')
        SettingsColour(kFallingColour, &colour);
    return colour;
}

void DrawColumnValueText(HDC dc, const char* text, int id, const RECT& rect, int alignment)
{
    if (dc == NULL || text == nullptr || !IsColumnDefined(id))
        return;
    const COLORREF old = ::GetTextColor(dc);
    ::SetTextColor(dc, ColumnValueColour(text, id, old));
    // "+1.25" is drawn as "1.25"; a leading blank is dropped too, but has no colour of its own.
    const char* shown = (text[0] == '+' || text[0] == '-' || text[0] == ' ') ? text + 1 : text;
    RECT r = rect;
    const UINT align = alignment == kColumnTextRight ? DT_RIGHT : DT_LEFT;
    ::DrawTextA(dc, shown, static_cast<int>(std::strlen(shown)), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetTextColor(dc, old);
}
