// What an analysis unit asks of the splitter that holds it (the split pages' splitter
// implements it): the lock of a unit's width or height, and the pane-id test.
#pragma once
#include <windows.h>

class CWnd;

class UnitSplitter {
public:
    virtual ~UnitSplitter() = default;
    // Locks or unlocks the unit's width (bWidth) or height; the slot gets what the splitter
    // answers (may be null).
    virtual void SetUnitLock(CWnd* pUnit, int* pSlot, BOOL bLocked, BOOL bWidth) = 0;
    // Whether the splitter answers to the pane id; -1 asks whether it is in its no-pane state.
    virtual BOOL IsPaneId(int nId) const = 0;
    // The split pages' part: the zoom of the cell of pKeep (command 30197) and the layout of
    // the cells (keepSizes: the current sizes stay). Nothing in a splitter without them.
    virtual void ToggleZoom(CWnd* pKeep, UINT nCommand) {}
    virtual int LayoutCells(BOOL bKeepSizes) { return 0; }
    // The first cell's share of the split, as page files keep it (0.5 in a splitter without one).
    virtual float GetCellRatio() const { return 0.5f; }
    virtual void SetCellRatio(float fRatio) {}
};

// The window's splitter side, or null when the window is no unit splitter.
UnitSplitter* AsUnitSplitter(CWnd* pWnd);
