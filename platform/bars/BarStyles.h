// Style bits of control bars and the sides a bar docks on. The style word keeps the bits of
// the classic control-bar styles, so that bar tables written with them read the same here.
#pragma once
#include <windows.h>

#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_GRIPPER 0x00400000L

// The top dock row's id: a bar docked into it goes before every other top bar.
constexpr UINT kDockBarTopId = 59419;

enum BarSide : int {
    kBarSideNone = -1,
    kBarSideTop = 0,
    kBarSideBottom = 1,
    kBarSideLeft = 2,
    kBarSideRight = 3,
};

// The side named by a style word's alignment bits, else by its border bits (a bar with a
// bottom border sits at the top, and so on); none when neither names one.
BarSide BarSideFromStyle(DWORD dwStyle);
// The alignment bit of a side (0 for none).
DWORD BarAlignFromSide(BarSide side);
inline bool IsHorizontalSide(BarSide side) { return side == kBarSideTop || side == kBarSideBottom; }
