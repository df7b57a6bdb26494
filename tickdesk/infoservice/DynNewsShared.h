// What every ticker window shares: the settings record, the quote field ids, the font and
// images, the cursors, the owner and host windows, the strip painter, the hidden owner of
// the floating form, the list of tickers and the two mouse flags. Application thread only.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include <vector>
#include "tickdesk/infoservice/DynNewsSettings.h"

class CDynNewsWnd;

// Draws the index quotes into the rectangle of the DC (final 1: only draws).
using DynNewsStripPainter = void (*)(HDC dc, const RECT& rect, int final);

struct DynNewsShared {
    DynNewsSettings settings = MakeDefaultDynNewsSettings();
    std::vector<int32_t> fieldIds;
    HFONT font = NULL;
    HIMAGELIST images = NULL;
    HCURSOR normalCursor = NULL;
    HCURSOR handCursor = NULL;
    HWND owner = NULL;
    HWND host = NULL;
    DynNewsStripPainter strip = nullptr;
    HWND hiddenOwner = NULL;
    std::vector<CDynNewsWnd*> tickers;
    bool scrollAllowed = true;
    bool firstClickSeen = false;
};

DynNewsShared& GetDynNewsShared();

// The record's field list into its text, then the profile; true on success.
bool SaveDynNewsSettings();
// The profile's record when it is exactly 316 bytes.
bool LoadDynNewsSettings();
// Height of "A" in the ticker font plus 8.
int16_t GetDynNewsLineHeight();
// Every ticker's timer stopped, and started again with the record's period when asked.
void RestartDynNewsTimers(bool restart);
// "Compile Data" 43 to the owner: the push subscription is renewed with the ticker's stocks.
void NotifyDynNewsSourcesChanged();
// The owner restored when minimised or hidden, then brought to the front.
void ActivateMainWindow();
// Sends a registered message to the owner in process; 0 without one.
LRESULT SendToDynNewsOwner(const char* message, WPARAM wParam, const void* data);
