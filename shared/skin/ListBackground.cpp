#include "shared/skin/ListBackground.h"

namespace {
COLORREF g_crListBackground = RGB(0, 0, 0);  // the views' black until the display settings say otherwise
}

COLORREF GetListBackgroundColor() { return g_crListBackground; }
void SetListBackgroundColor(COLORREF crBack) { g_crListBackground = crBack; }
