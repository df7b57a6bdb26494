// The frame's part of the page file: its window placement as eleven 32-bit values (length,
// flags, show command, minimised x y, maximised x y, normal left top right bottom).
#pragma once
#include <windows.h>

class CArchive;

constexpr int kPlacementValueCount = 11;

// Screen limits of the stored normal rectangle: 800 x 600 on a low-resolution screen,
// 1024 x 768 otherwise; an off-screen, inverted or oversized rectangle is moved to the
// top-left corner with the limit less 40 (width) and 130 (height).
void CorrectStoredPlacement(WINDOWPLACEMENT& placement, bool bLowResolution);

void WritePlacement(CArchive& ar, const WINDOWPLACEMENT& placement);
// Reads all eleven values before anything is taken; a file that ends where they would begin
// (one written before frames stored them) answers false, one that ends among them throws,
// with *pOut unchanged either way.
bool ReadPlacement(CArchive& ar, WINDOWPLACEMENT* pOut);
