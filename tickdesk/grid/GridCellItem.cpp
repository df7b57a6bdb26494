#include "tickdesk/grid/GridCellItem.h"
#include "tickdesk/grid/ColumnProperty.h"

namespace {
constexpr COLORREF kNoColour = 0xFF000000;
COLORREF g_defaultColour = kNoColour;
int32_t g_defaultFormat = kColumnDefaultFormat;
}  // namespace

int32_t GridCellItem::MaskBits() const
{
    return mask != nullptr ? *mask : kColumnDefaultMask;
}

int32_t GridCellItem::FormatBits() const
{
    return format != nullptr ? *format : kColumnDefaultFormat;
}

COLORREF* GridDefaultColourWord()
{
    g_defaultColour = kNoColour;  // a caller may have written through the pointer
    return &g_defaultColour;
}

bool IsDefaultColour(const COLORREF* colour)
{
    return colour == nullptr || colour == &g_defaultColour;
}

int32_t* GridDefaultFormatWord()
{
    g_defaultFormat = kColumnDefaultFormat;
    return &g_defaultFormat;
}
