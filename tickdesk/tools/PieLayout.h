// Where the interval statistics' pie puts its slices and their percentage labels: π as
// 22/7, counter-clockwise from 3 o'clock, the last slice closing the circle.
#pragma once
#include <functional>
#include <vector>

struct PiePoint {
    int x = 0, y = 0;
};

struct PieSlice {
    int index = 0;        // class, and colour entry
    int percent = 0;
    PiePoint start, end;  // on the circle, counter-clockwise from start to end
    bool labelled = false;
    PiePoint label;       // the label's left and top
};

struct PieRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The frame made a circle touching its right edge: left = right − height when they differ.
PieRect SquarePieFrame(PieRect frame);

// The slices of percentages above 0 (clamped to 100); measure gives a label's width and
// height in pixels.
std::vector<PieSlice> LayoutPie(const PieRect& rect, const int* percents, int count,
                                const std::function<void(const char* text, int* width, int* height)>& measure);
