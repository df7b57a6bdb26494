#include "chartlib/quotepanels/RTableLineDef.h"
#include <cstring>
#include "chartlib/settings/PublicData.h"

const COLORREF kTableBlack = RGB(0, 0, 0);

namespace {
constexpr int16_t kRowLineColor = 17;     // "横线"
constexpr int16_t kColumnLineColor = 18;  // "竖线"
}  // namespace

const COLORREF* DisplayColor(int16_t id)
{
    const ColorItem* item = GetPublicData()->FindColorItem(id);
    return item != nullptr ? &item->color : nullptr;
}

void RTableLineDef::Init(int32_t newSize, const char* text, uint16_t flagsWord, uint16_t format,
                         const COLORREF* newLabelColor, const COLORREF* newValueColor, uint8_t newExtra)
{
    percent = static_cast<uint8_t>(flagsWord & 0xFF);
    flags = static_cast<uint8_t>(flagsWord >> 8);
    extra = newExtra;
    size = newSize;
    minimum = 0;
    SetLabel(text);
    separatorPenStyle = kLineNoSeparator;
    separatorPenWidthX = 1;
    separatorPenWidthY = 1;
    rowSeparatorColor = &kTableBlack;
    columnSeparatorColor = &kTableBlack;
    labelColor = newLabelColor;
    valueColor = newValueColor;
    textFormat = format;
}

void RTableLineDef::SetLabel(const char* text)
{
    std::memset(label, 0, sizeof label);
    if (text != nullptr)
        std::strncpy(label, text, sizeof label - 1);
}

void RTableLineDef::SetSolidSeparator()
{
    separatorPenStyle = PS_INSIDEFRAME;
    separatorPenWidthX = 1;
    separatorPenWidthY = 1;
    CPublicData* data = GetPublicData();
    if (ColorItem* row = data->FindColorItem(kRowLineColor))
        rowSeparatorColor = &row->color;
    if (ColorItem* column = data->FindColorItem(kColumnLineColor))
        columnSeparatorColor = &column->color;
}
