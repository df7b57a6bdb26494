// Colour arithmetic of the flat menus, tool bars and buttons. Packed HLS uses the COLORREF
// layout: hue in the low byte (0..360 degrees as 0..255), lightness in the second byte and
// saturation in the third (0..1 as 0..255).
#pragma once
#include <windows.h>

DWORD RgbToHls(COLORREF rgb);
COLORREF HlsToRgb(DWORD hls);
// Lightness and saturation moved by percentages: a positive p goes toward 255 by
// (255 - v) * p / 100, a negative one scales v by (100 + p) / 100; the hue stays.
COLORREF AdjustColorHLS(COLORREF rgb, int lightnessPercent, int saturationPercent);
