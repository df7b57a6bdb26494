// The registered messages the main program relays into the library (VelOnMessage).
#pragma once
#include <cstdint>
#include <windows.h>

class CDlgFormulaMan;
class CExpression;

// "Compile Drag Data" with wParam 4106 and "VEL WINDOW DATA EXCHANGE" are handled here; any other
// message goes on to the manager window. 1 when the library handled it itself, else 0.
int BridgeManagerMessage(CDlgFormulaMan* manager, UINT message, WPARAM wParam, LPARAM lParam);

// A dropped source text for the formula that `given` names (name and kind): compiled into a new
// formula with the shared maps; when it compiles cleanly the map entry takes it. 1 when replaced;
// 0 for a formula the map does not hold or a text with errors (the map is left unchanged).
int ReplaceFormulaFromText(const char* text, CExpression* given);

// The relay record of "VEL WINDOW DATA EXCHANGE": a window cell, then the message to relay.
struct WindowExchangeRecord {
    uint32_t window;  // receives the window that had the focus
    uint32_t message;
    uint32_t wParam;
    uint32_t lParam;
};
static_assert(sizeof(WindowExchangeRecord) == 16);

// wParam of "Compile Drag Data" that the manager window takes as it is.
inline constexpr WPARAM kDragDataForManager = 4106;
