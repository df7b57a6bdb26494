/*
 * Asks the registered callback on each call and answers white when it is absent or returns false.
 */
#include "formulaui/manager/EditorBackground.h"

namespace {
EditorBackgroundFn g_source = nullptr;
}

void SetEditorBackgroundSource(EditorBackgroundFn source) { g_source = source; }

COLORREF GetEditorBackground() {
    COLORREF colour = RGB(255, 255, 255);
    if (g_source != nullptr && g_source(&colour)) return colour;
    return RGB(255, 255, 255);
}
