// One item of a title strip: a text in its colour, optionally followed by a value.
#pragma once
#include <windows.h>
#include <cstdint>

enum ColoredTextFlag : uint8_t {
    kColoredTextArrow = 1,      // an up or down arrow before the value
    kColoredTextHighlight = 2,  // the text's cell filled with the highlight colour
    kColoredTextArrowDown = 4,  // with the arrow: it points down whatever the value's sign
};

struct ColoredText {
    const char* text = "";
    double value = 0;  // 0: no value text
    COLORREF colour = 0;
    int16_t decimals = 2;
    uint8_t flags = 0;
    uint8_t spare = 0;
};
