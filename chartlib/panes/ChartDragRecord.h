// What a drag hands the K-line pane: its kind, the window it started in and the dragged
// object (a formula or a security record). It stays inside the process.
#pragma once
#include <windows.h>
#include <cstdint>

enum ChartDragKind : int32_t {
    kDragNothing = 4,
    kDragReplace = 11,   // a formula replacing the target's
    kDragAddOnto = 12,   // a formula added onto the target
    kDragSecurity = 13,  // a security to overlay
    kDragFormula = 14,   // a formula from anywhere in the program
};
// The third action: a new figure over the target.
constexpr int kDragNewOver = 14;

struct ChartDragRecord {
    int32_t kind = 0;
    HWND source = NULL;
    void* object = nullptr;
};
