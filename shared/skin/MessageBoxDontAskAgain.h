// MessageBoxDontAskAgain: the program's own message box. It takes the standard type bits and
// answers with the standard button ids, and it can carry a do-not-ask-again or
// do-not-show-again check box: an answer given with the box ticked is kept in again.ini, and
// later calls with the same section and kind return IDCANCEL without showing anything.
#pragma once
#include <windows.h>

// The program's own type bits (above the system's), also added to the result when ticked.
constexpr UINT kMbDontAskAgain = 0x1000000;   // check box "下次不再询问!"
constexpr UINT kMbDontShowAgain = 0x2000000;  // check box "下次不再提示!" (unless ask mode)
constexpr UINT kMbHelpButton = 0x4000;        // "&Help" after the other buttons
// Control ids of the box.
constexpr int kMbIconId = 1000;
constexpr int kMbTextId = 1001;
constexpr int kMbHelpId = 300;
constexpr int kMbCheckId = 5555;

// hOwner null: the desktop window. lpszCaption null or empty: the application's title (string
// 57344), else "Error". lpszSection null: nothing is remembered. With bModeless the box is
// created without a modal loop and its window handle is returned; a tick is then remembered
// when the box closes.
int MessageBoxDontAskAgain(HWND hOwner, const char* lpszText, const char* lpszCaption, UINT nType,
                           UINT nHelpContext = 0, BOOL bModeless = FALSE, const char* lpszSection = nullptr);
