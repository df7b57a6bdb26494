// The checks every quote panel runs on an answer before it reads a field: a completed
// receipt of the current request (or pushed data), the table's own entry of a pushed quote
// answer, the table's stock named in any other answer, and in history mode only the trend
// answers of the day the trend pane shows. Every later read stays inside `length`.
#pragma once
#include <cstdint>

class CDrawRTable;
class CZqView;

constexpr uint16_t kTrendAnswer = 0x0304;
constexpr uint16_t kTrendAnswer2 = 0x0309;

struct PanelAnswer {
    const uint8_t* packet = nullptr;
    int length = 0;       // bytes of the packet received
    uint16_t type = 0;
    // A pushed quote answer: the table's own entry and its bytes (192 and the market part).
    const uint8_t* entry = nullptr;
    int entryLength = 0;
};

// The answer of a "VEL Comm Data" notice when it is a completed receipt of a packet with a
// whole head that is pushed data or answers the current request; 0 otherwise.
int ReadPanelNotice(const void* notice, PanelAnswer* out);
// 1 with out filled when the table takes the answer of the "VEL Comm Data" notice; 0 when
// it must change nothing.
int TakePanelAnswer(const CDrawRTable& table, const void* notice, CZqView* pHost, PanelAnswer* out);
