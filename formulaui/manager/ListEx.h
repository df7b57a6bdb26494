// CListEx: a list control that draws chosen rows in their own text colour (the alert lists).
// A colour stays with its row index, whatever row later moves into that index.
#pragma once
#include <unordered_map>
#include "platform/classlib/ListCtrl.h"

class CListEx : public CListCtrl {
public:
    CListEx() : m_colours(17) {}

    // Stores the colour, redraws that row and updates the window at once.
    void SetItemColor(int row, COLORREF colour);
    // False when the row has no colour of its own.
    bool GetItemColor(int row, COLORREF* colour) const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unordered_map<int, COLORREF> m_colours;
};
