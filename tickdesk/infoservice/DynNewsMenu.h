// The tracking of the ticker's context menu: the system's tracking at the point unless a test
// reads the built menu back and answers with a command of its own.
#pragma once
#include <windows.h>

class CWnd;

constexpr UINT kDynNewsMenuResource = 115;
constexpr UINT kDynNewsAnnouncementCommand = 1080;
constexpr UINT kDynNewsFirstFieldCommand = 10000;
constexpr UINT kDynNewsLastFieldCommand = 10100;
constexpr int kDynNewsFloatingWidth = 400;
constexpr int kDynNewsFloatingLines = 4;

// (the built pop-up, the screen point, the owner) → the chosen command, 0 for none.
using DynNewsMenuTracker = UINT (*)(HMENU popup, POINT screen, CWnd* owner);
// Null puts the system's tracking back; returns the tracker set before.
DynNewsMenuTracker SetDynNewsMenuTracker(DynNewsMenuTracker tracker);
