/*
 * Ties a small grid to the window that hosts it. The parent is looked up again on each call, so
 * nothing about it is stored here. It supplies the current stock as a pane host, and it receives
 * the + and - keys and double clicks as plain window messages. Derived grids lay out their columns
 * through SetOwnColumns.
 */
#include "tickdesk/reports/GridRightBase.h"
#include <cstring>
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/reports/RightPaneHost.h"

IMPLEMENT_DYNAMIC(CGridRightBase, CZqGridTable)

RightPaneHost* CGridRightBase::GetPaneHost() const
{
    if (m_hWnd == NULL)
        return nullptr;
    // A parent without a permanent window object gives null, and dynamic_cast passes null on, so
    // that case and a parent that is no pane host both end as null.
    return dynamic_cast<RightPaneHost*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

StockEntry* CGridRightBase::GetCurrentStock()
{
    RightPaneHost* host = GetPaneHost();
    return host != nullptr ? const_cast<StockEntry*>(host->GetPaneStock()) : nullptr;
}

bool CGridRightBase::IsParentOfClass(LPCSTR className) const
{
    if (m_hWnd == NULL)
        return false;
    const CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (parent == nullptr)
        return false;
    // By name: the pane classes are defined above this folder.
    for (const CRuntimeClass* c = parent->GetRuntimeClass(); c != nullptr; c = c->m_pBaseClass)
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            return true;
    return false;
}

void CGridRightBase::SetOwnColumns(std::initializer_list<int> columnIds)
{
    // Clearing first makes a second call replace the columns instead of adding to them.
    DeleteColumnDescriptors(-1, -1);
    for (int id : columnIds)
        AddColumnById(id);
    RebuildColumnIndex();
    ReportTabSetting setting;
    setting.flags = kInitColumns;
    setting.rows = 1;
    setting.fixedRows = 1;
    InitTable(&setting);
}

BOOL CGridRightBase::HandleKey(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_ADD || key == VK_SUBTRACT) {
        if (m_hWnd != NULL)
            if (HWND parent = ::GetParent(m_hWnd))
                ::SendMessageA(parent, WM_KEYDOWN, key, 0);
        // Taken even without a parent, so the table does not see these two keys.
        return TRUE;
    }
    return CZqGridTable::HandleKey(key, repeat, flags);
}

void CGridRightBase::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_hWnd != NULL)
        if (HWND parent = ::GetParent(m_hWnd))
            ::SendMessageA(parent, WM_LBUTTONDBLCLK, flags, MAKELPARAM(point.x, point.y));
    CZqGridCtrl::OnLButtonDblClk(flags, point);
}

void CGridRightBase::HandleLButtonDown(UINT flags, CPoint point) { CZqGridCtrl::HandleLButtonDown(flags, point); }
