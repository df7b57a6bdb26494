// One row or one column of a quote table: its size rule, label, separator line and colours.
// The colours are pointers into the display settings, so a changed colour shows at the next
// repaint.
#pragma once
#include <windows.h>
#include <cstdint>

// Line flags (the high byte of a builder's flags word, such as 0x0a00).
constexpr uint8_t kLineFill = 0x01;       // takes the space the other lines leave
constexpr uint8_t kLineValue = 0x02;      // its cells are painted
constexpr uint8_t kLinePercent = 0x04;    // percent of the available size
constexpr uint8_t kLineEqual = 0x08;      // the available size shared equally
constexpr uint8_t kLineArrow = 0x10;      // an up or down marker after the value
constexpr uint8_t kLineMark = 0x20;       // a marker before every shown value
constexpr uint8_t kLineKeepSign = 0x80;   // the sign character stays in the text ('+' never)

constexpr int kLineLabelSize = 64;
constexpr int kLineNoSeparator = 5;  // PS_NULL

// A black that colour pointers may point at.
extern const COLORREF kTableBlack;

// The colour of a display setting, which the lines keep pointing at; null when unknown.
const COLORREF* DisplayColor(int16_t id);

struct RTableLineDef {
    // Percent (low byte) and flags (high byte) from flagsWord; minimum 0; no separator line.
    void Init(int32_t newSize, const char* text, uint16_t flagsWord, uint16_t format, const COLORREF* newLabelColor,
              const COLORREF* newValueColor, uint8_t newExtra);
    // At most 63 characters; null empties the label.
    void SetLabel(const char* text);
    // A solid separator after the line in the ruled-line colours of the settings.
    void SetSolidSeparator();
    // The percent share, values above 100 counting as 0.
    int Percent() const { return percent > 100 ? 0 : percent; }
    bool Has(uint8_t flag) const { return (flags & flag) != 0; }

    uint8_t percent = 0;
    uint8_t flags = 0;
    uint8_t extra = 0;
    int32_t size = 0;
    int32_t minimum = 0;
    char label[kLineLabelSize] = {};
    int32_t separatorPenStyle = kLineNoSeparator;
    int32_t separatorPenWidthX = 1;
    int32_t separatorPenWidthY = 1;
    const COLORREF* rowSeparatorColor = &kTableBlack;
    const COLORREF* columnSeparatorColor = &kTableBlack;
    const COLORREF* labelColor = nullptr;  // none: the current text colour
    const COLORREF* valueColor = nullptr;  // none: chosen by the sign character
    uint16_t textFormat = DT_LEFT;
};
