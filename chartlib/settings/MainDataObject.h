// The data interface that every page frame carries: what the chart library asks of the
// active page frame's markets and stock lists. Only what the block routines need so far.
#pragma once
#include <windows.h>
#include "shared/market/CodeHashTable.h"

class CPtrArray;

class MainDataObject : public CodeHashTable {
public:
    // Records itself as the last constructed object.
    MainDataObject();
    ~MainDataObject() override;
    MainDataObject(const MainDataObject&) = delete;
    MainDataObject& operator=(const MainDataObject&) = delete;

    // The window told ("Compile Data", wParam 45) before a block file or definition changes;
    // null when there is none.
    virtual HWND GetDataWindow() const { return nullptr; }
    // Appends the stocks of the active stock list (selection code 5) to out; false when there
    // is no active list.
    virtual bool GetActiveStocks(CPtrArray& /*out*/) { return false; }
};

// The last constructed object still alive; null before a page frame exists.
MainDataObject* GetMainDataObject();
