#include "tickdesk/settings/DlgDrawLineList.h"
#include "chartlib/objects/DrawLineBase.h"
#include "chartlib/objects/FigureLines.h"
#include "chartlib/objects/ZqMinuteFigure.h"

BEGIN_MESSAGE_MAP(CDlgDrawLineList, CVelBaseDialog)
    ON_BN_CLICKED(kDrawLineProperties, OnProperties)
    ON_BN_CLICKED(kDrawLineDelete, OnDelete)
    ON_BN_CLICKED(kDrawLineDeleteAll, OnDeleteAll)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgDrawLineList::CDlgDrawLineList(CZqMinuteFigure* pFigure, CZqView* pHost, CWnd* pParent)
    : CVelBaseDialog(kDrawLineListDialog, pParent), m_pFigure(pFigure), m_pHost(pHost)
{
}

BOOL CDlgDrawLineList::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (m_list.SubclassDlgItem(kDrawLineList, this))
        FillList();
    CenterWindow();
    return TRUE;
}

void CDlgDrawLineList::FillList()
{
    if (m_pFigure == nullptr)
        return;
    for (POSITION pos = m_pFigure->lines.GetHeadPosition(); pos != NULL;) {
        auto* object = static_cast<CZqDrawObj*>(m_pFigure->lines.GetNext(pos));
        const CDrawLineBase* line = dynamic_cast<const CDrawLineBase*>(object);
        const COLORREF colour = line != nullptr ? line->pen.lopnColor : 0;
        const CString name = object != nullptr ? object->GetName() : CString();
        const SettingItem item = SettingItem::Of(0, 0, 0, colour, name);
        m_list.InsertItem(m_list.GetCount(), &item);
    }
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
}

CZqDrawObj* CDlgDrawLineList::LineAt(int index) const
{
    if (m_pFigure == nullptr || index < 0 || index >= static_cast<int>(m_pFigure->lines.GetCount()))
        return nullptr;
    POSITION pos = m_pFigure->lines.FindIndex(index);
    return pos != NULL ? static_cast<CZqDrawObj*>(m_pFigure->lines.GetAt(pos)) : nullptr;
}

BOOL CDlgDrawLineList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The settings list would take its own double clicks as reflected notices; here a double
    // click opens the line.
    if (message == WM_COMMAND && LOWORD(wParam) == kDrawLineList && HIWORD(wParam) == LBN_DBLCLK) {
        OnProperties();
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CVelBaseDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CDlgDrawLineList::OnProperties()
{
    if (m_pHost == nullptr || m_list.GetSafeHwnd() == NULL)
        return;
    if (CZqDrawObj* line = LineAt(m_list.GetCurSel()))
        CFigureLines(*m_pFigure).SelectLine(line, m_pHost, 0, 1);
}

void CDlgDrawLineList::OnDelete()
{
    if (m_pHost == nullptr || m_list.GetSafeHwnd() == NULL)
        return;
    const int index = m_list.GetCurSel();
    CZqDrawObj* line = LineAt(index);
    // Entry and line go together, so the rest of the list still matches the figure.
    if (line == nullptr)
        return;
    m_list.DeleteItem(index);
    CFigureLines(*m_pFigure).SelectLine(line, m_pHost, 2, 1);
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(index < m_list.GetCount() ? index : m_list.GetCount() - 1);
}

void CDlgDrawLineList::OnDeleteAll()
{
    if (m_pFigure == nullptr || m_pHost == nullptr || m_list.GetSafeHwnd() == NULL)
        return;
    m_list.DeleteAllItemData();
    m_list.ResetContent();
    CFigureLines(*m_pFigure).LineCommand(m_pHost, 3, 1);
}

void CDlgDrawLineList::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press anywhere drags the dialog as its caption does.
    CVelBaseDialog::OnLButtonDown(nFlags, point);
    ::ReleaseCapture();
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

int OpenDrawLineList(CWnd* pParent, CZqView* pHost, CZqMinuteFigure* pFigure)
{
    CDlgDrawLineList dialog(pFigure, pHost, pParent);
    return static_cast<int>(dialog.DoModal());
}
