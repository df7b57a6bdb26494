// CAnalysisHeaderCtrl: the header of an analysis list. A right click names the column under
// the cursor to the list's owner ("Compile Data" 10) and pops up that owner's column menu.
#pragma once
#include "platform/classlib/HeaderCtrl.h"

class FieldNameMap;

class CAnalysisHeaderCtrl : public CHeaderCtrl {
public:
    enum Mode { kColumnMenu = 0, kLinkedFieldMenu = 1 };
    enum : UINT {
        kColumnMenuResource = 7014,
        kAddColumn = 32784, kEditColumn = 32785, kDeleteColumn = 32786,
        kLinkedFirstField = 11223, kLinkedLastField = 11270, kLinkedTopField = 11271,
    };
    // What the owner hears before the menu: wParam of "Compile Data".
    static constexpr WPARAM kColumnHit = 10;
    // Mode 0 shows its menu only from this column on (the leading columns are fixed).
    static constexpr int kFirstMenuColumn = 2;

    explicit CAnalysisHeaderCtrl(int mode) : m_mode(mode) {}
    int GetMode() const { return m_mode; }

    // The header item under a screen point; the item count when none is.
    int ColumnAtScreenPoint(POINT screen) const;
    // Mode 1's menu from the group "联动分析" of the field names; false (nothing made) without
    // the map, the group or any of its ids.
    static bool BuildLinkedFieldMenu(const FieldNameMap* names, HMENU menu);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnRightButtonDown(POINT client);
    void ShowColumnMenu(POINT screen, CWnd* owner);
    void ShowLinkedFieldMenu(POINT screen, CWnd* owner);

    int m_mode;
};
