// A device context for measuring a table's texts: a client DC of the host's window, or a
// screen-compatible memory DC when the host has no window. Fonts selected into it are
// deselected when it goes.
#pragma once
#include <windows.h>
#include "platform/classlib/DC.h"

class CFont;
class CZqView;

class TableMeasureDC {
public:
    explicit TableMeasureDC(CZqView* pHost);
    ~TableMeasureDC();
    TableMeasureDC(const TableMeasureDC&) = delete;
    TableMeasureDC& operator=(const TableMeasureDC&) = delete;

    CDC* Get() { return &m_dc; }
    // Selects the font (nothing for null).
    void Use(CFont* font);

private:
    CDC m_dc;
    HWND m_window = NULL;
    bool m_memory = false;
    HGDIOBJ m_oldFont = NULL;
};
