/*
 * Builds column records whose widths fit 8 bits and whose mask and format take defaults for -1.
 */
#include "tickdesk/grid/ColumnProperty.h"

uint8_t ClampColumnWidth(int width)
{
    // Tested before the cast, which would wrap -1 to 255; 300 gives 255.
    if (width < 0)
        return 0;
    return static_cast<uint8_t>(width > 255 ? 255 : width);
}

// The id written as heading is what AddColumn later looks up in the string table. savedWidth
// copies the member width, already clamped because it is declared first: 300 stores 255 in both.
ColumnProperty::ColumnProperty(uint16_t id, int32_t mask, int32_t format, int32_t style, int32_t heading,
                               int32_t colour, int columnWidth)
    : dataMask(mask == -1 ? kColumnDefaultMask : mask),
      dataFormat(format == -1 ? kColumnDefaultFormat : format),
      styleWord(style),
      headingFormat(heading),
      colourId(colour),
      width(ClampColumnWidth(columnWidth)),
      savedWidth(width)
{
    headingText.Format("%u", static_cast<unsigned>(id));
}

ColumnProperty::ColumnProperty(LPCSTR heading, int32_t mask, int32_t format, int32_t style, int32_t headingWord,
                               int columnWidth)
    : headingText(heading),
      dataMask(mask == -1 ? kColumnDefaultMask : mask),
      dataFormat(format == -1 ? kColumnDefaultFormat : format),
      styleWord(style),
      headingFormat(headingWord),
      colourId(-1),
      width(ClampColumnWidth(columnWidth)),
      savedWidth(width)
{
}
