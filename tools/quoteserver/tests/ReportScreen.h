// Another process's quote report as its pixels show it: the grid window's rectangle taken
// from the screen, the 现价 column found by its heading text, a stock's row by its code text
// and a price by its text within that row and column, each drawn here in the font the grid
// draws it in. A price is in the column when its ink overlaps the heading's across.
#pragma once
#include <windows.h>
#include <algorithm>
#include <set>
#include <string>
#include "ScreenPixels.h"
#include "TextFinder.h"
#include "TextMask.h"

struct ReportFonts {
    HFONT heading = nullptr;  // the heading row
    HFONT fixed = nullptr;    // the fixed columns (code and name)
    HFONT data = nullptr;     // the other cells
    HFONT decimals = nullptr; // the underlined decimals of the price columns
};

class ReportScreen {
public:
    ReportScreen(HWND grid, const ReportFonts& fonts) : grid_(grid), fonts_(fonts) {}

    bool Capture()
    {
        RECT rect = {};
        return ::IsWindowVisible(grid_) && ::GetWindowRect(grid_, &rect) && pixels_.Capture(rect);
    }
    const ScreenPixels& Pixels() const { return pixels_; }

    // Finds the heading in the top rows; false when it is not drawn.
    bool FindColumn(const std::string& heading)
    {
        const TextMask mask(fonts_.heading, heading);
        column_ = TextFinder(pixels_).Best(mask, {0, 0, pixels_.Width(), std::min(pixels_.Height(), kHeadingBand)});
        columnWidth_ = mask.Width();
        return column_.MissRatio() <= kMostMissed;
    }
    int ColumnLeft() const { return column_.x; }
    int ColumnRight() const { return column_.x + columnWidth_; }

    // The vertical centre of the code's text left of the column, or -1 when it is not drawn.
    int FindRow(const std::string& code) const
    {
        const RECT area = {0, column_.y + 1, ColumnLeft(), pixels_.Height()};
        double bestRatio = 1.0;
        int centre = -1;
        // The code column may be a fixed column or not: the closer of the two fonts decides.
        for (HFONT font : {fonts_.fixed, fonts_.data}) {
            const TextMask mask(font, code);
            const TextMatch match = TextFinder(pixels_).Best(mask, area);
            if (match.MissRatio() < bestRatio) {
                bestRatio = match.MissRatio();
                centre = match.CentreY(mask);
            }
        }
        return bestRatio <= kMostMissed ? centre : -1;
    }

    // How far the price's best place in the row and column is from its mask (0: exact).
    double PriceMiss(int rowCentre, const std::string& price) const
    {
        const TextMask mask(fonts_.data, fonts_.decimals, price);
        // Tops that put the text's centre within a few pixels of the row's centre.
        const int top = rowCentre - mask.Height() / 2;
        const RECT area = {ColumnLeft() - mask.Width() + 1, top - kRowSlack, ColumnRight(), top + kRowSlack + 1};
        return TextFinder(pixels_).Best(mask, area).MissRatio();
    }
    // Which of the texts the cell shows: the one closest to the pixels, when it is close and
    // clearly closer than every other (a digit apart may be only a few pixels); else empty.
    std::string ShownPrice(int rowCentre, const std::set<std::string>& texts) const
    {
        std::string best;
        double bestMiss = 1.0, secondMiss = 1.0;
        for (const std::string& text : texts) {
            const double miss = PriceMiss(rowCentre, text);
            if (miss < bestMiss) {
                secondMiss = bestMiss;
                bestMiss = miss;
                best = text;
            } else {
                secondMiss = std::min(secondMiss, miss);
            }
        }
        return bestMiss <= kMostMissed && secondMiss - bestMiss >= kLeastLead ? best : std::string();
    }

private:
    static constexpr int kHeadingBand = 80;   // the heading rows lie within it
    static constexpr int kRowSlack = 4;       // less than half a row
    static constexpr double kMostMissed = 0.15;
    static constexpr double kLeastLead = 0.05;

    HWND grid_;
    ReportFonts fonts_;
    ScreenPixels pixels_;
    TextMatch column_;
    int columnWidth_ = 0;
};
