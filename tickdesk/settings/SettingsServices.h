// The settings dialogs' part of the start-up: every hook through which the folders below reach
// the settings dialogs (the frame's sheet, the key dialog of the keyboard page, the tab
// strip's manager, the colour palette of the settings list).
#pragma once
#include <functional>
#include <windows.h>

class CSystemSetProSheet;
class CZqChildFrame;

void InstallSettingsServices();

// The sheet "系统设置" of the frame with its pages, opened on a page index or key; the sheet's
// modal result.
INT_PTR RunSystemSettingsSheet(CZqChildFrame* pFrame, int nStartPage);

// How the built sheet is run: modally by default; tests look at it modeless instead. The
// previous runner comes back; an empty one puts the modal run back.
using SettingsSheetRunner = std::function<INT_PTR(CSystemSetProSheet& sheet)>;
SettingsSheetRunner SetSettingsSheetRunner(SettingsSheetRunner runner);
