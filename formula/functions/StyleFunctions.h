// The style, colour and pen-style words of formula output lines, and RGB. Each answers one
// number in either mode and looks at no data source.
#pragma once
#include <cstdint>
#include "formula/engine/FunExpresion.h"

// Style words are bit flags; NOTDRAWLINETEXT is NOTDRAWLINE | NOTDRAWTEXT.
enum DrawingStyleWord : int32_t {
    kStyleStick = 0x1, kStyleColorStick = 0x2, kStyleVolStick = 0x4, kStyleLineStick = 0x8,
    kStyleCrossDot = 0x10, kStyleCircleDot = 0x20, kStylePointDot = 0x40, kStyleDraw3D = 0x200,
    kStyleDrawCylinder = 0x400, kStyleLineDraw3D = 0x8000, kStyleNotDrawLine = 0x10000,
    kStyleNotDrawText = 0x20000, kStyleNotDrawLineText = kStyleNotDrawLine | kStyleNotDrawText,
    kStyleNotTable = 0x80000, kStyleNotDraw = 0x100000, kStyleDrawYuanZhu = 0x8000000,
    kStyleDrawJianBian = 0x10000000, kStyleNotMaxMin = 0x40000000,
};

// Colours: red in the low byte, green in the second, blue in the third.
enum ColourWord : int32_t {
    kColourBlack = 0x000000, kColourRed = 0x0000FF, kColourGreen = 0x00FF00, kColourBlue = 0xFF0000,
    kColourWhite = 0xFFFFFF, kColourGray = 0xC0C0C0, kColourYellow = 0x00FFFF, kColourCyan = 0xC08000,
    kColourMagenta = 0xFF80FF, kColourBrown = 0x000080,
};

enum PenStyleWord : int32_t { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4 };

// The routine of one word: its value, whatever the arguments, mode or data source.
template <int32_t kWord>
CalcValue FixedWordRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int*) {
    return CalcValue(static_cast<double>(kWord));
}

// RGB(R, G, B): R + 256 G + 65536 B, each component truncated with its low 8 bits kept. A list
// of fewer than two nodes gives 0 with status 0; a missing node gives 0.
CalcValue RgbRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
