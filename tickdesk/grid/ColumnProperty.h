// One report column of the column dictionary: its heading text and the words that say how
// its heading and data cells are drawn, its width in characters and an optional caption
// spanning it and columns to its left.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

// Cell-item parts (the mask bits of a cell item and the low byte of a column style word).
constexpr int32_t kItemText = 0x01;
constexpr int32_t kItemData = 0x04;
constexpr int32_t kItemState = 0x08;
constexpr int32_t kItemBackColour = 0x10;
constexpr int32_t kItemTextColour = 0x20;
constexpr int32_t kItemFormat = 0x40;

constexpr int32_t kColumnDefaultMask = 0x75;
constexpr int32_t kColumnDefaultFormat = 0x26;       // right, vertically centred, one line
constexpr int32_t kColumnDefaultHeadingFormat = 21;  // centred, vertically centred, word wrap
constexpr int kColumnDefaultWidth = 8;
constexpr int kColumnUnknownWidth = 7;               // width of an id without a record

// Column style bits above the item mask.
constexpr int32_t kColumnStyleAuto = 0x100;
constexpr int32_t kColumnStyleUnderlinedDecimals = 0x400;
constexpr int32_t kColumnStyleCharacter = 0x10000;
constexpr int32_t kColumnStyleNumber = 0x20000;
constexpr int32_t kColumnStyleHorizontalDrawing = 0x2000000;
constexpr int32_t kColumnStyleTwoRowHeading = 0x10000000;

// A width in characters as the record's 8 bits hold it: 0 to 255, larger values clamped.
uint8_t ClampColumnWidth(int width);

class ColumnProperty {
public:
    // Heading text = the decimal id; a data mask or format of -1 takes the default.
    ColumnProperty(uint16_t id, int32_t dataMask, int32_t dataFormat, int32_t styleWord, int32_t headingFormat,
                   int32_t colourId, int width);
    ColumnProperty(LPCSTR heading, int32_t dataMask, int32_t dataFormat, int32_t styleWord, int32_t headingFormat,
                   int width);
    ColumnProperty(const ColumnProperty&) = delete;
    ColumnProperty& operator=(const ColumnProperty&) = delete;

    CString headingText;
    int32_t dataMask;
    int32_t dataFormat;
    int32_t styleWord;      // -1 until the first descriptor of the column sets it
    int32_t headingFormat;  // -1 until the first descriptor of the column sets it
    int32_t colourId;       // -1: the default colour
    uint8_t width;
    uint8_t savedWidth;     // as last read from or written to the file
    CString spanningCaption;
    std::vector<ColumnProperty*> spanned;  // not owned
};
