// CDrawRCrossTip: the box of label and value pairs a chart pane shows beside the cross-hair:
// the date (and time) of the bar under the cursor and its prices, volume and other values.
// While the shell's floating value window is open the box draws nothing and sends the pairs
// there instead.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "chartlib/quotepanels/DrawRTable.h"

constexpr uint32_t kCrossTipStyle = 0x9f42;
// Chart flags.
constexpr int32_t kCrossTipVolumeDeal = 0x01;
constexpr int32_t kCrossTipIntraday = 0x02;
constexpr int32_t kCrossTipKLine = 0x04;  // also: the box keeps its right edge
constexpr int32_t kCrossTipNetValueRow = 0x10;
constexpr int32_t kCrossTipRateRow = 0x20;
constexpr int32_t kCrossTipIndexLatest = 0x40;
constexpr int32_t kCrossTipNetValueChart = 0x80;
constexpr int32_t kCrossTipFutures = 0x100;
constexpr int32_t kCrossTipNoTurnover = 0x200;
// The display option that anchors a K-line box at its right edge.
constexpr uint32_t kCrossTipRightAnchorOption = 0x100000;

class CDrawRCrossTip : public CDrawRTable {
public:
    explicit CDrawRCrossTip(CCutBase* pOwnerPane);
    ~CDrawRCrossTip() override;

    // The pairs for the chart flags; SetupTable's result.
    int BuildRows(CZqView* pHost, int32_t flags);
    // Value i into the value row of pair i; resizes to the widest value, then draws or sends
    // the pairs to the floating value window.
    void ShowValues(const std::vector<CString>& values, CZqView* pHost, CDC* pDC);
    void Draw(CDC* pDC, const CRect& update) override;

    // The "|label=value" text of the pairs.
    CString JoinPairs(const std::vector<CString>& values) const;

    int32_t chartFlags = 1;
    std::vector<CString> labels;
};

// The panes' maker of their value box (a box for the chart flags kind).
CZqDrawObj* MakeCrossTip(int kind, CZqView* host);
void InstallCrossTipMaker();
