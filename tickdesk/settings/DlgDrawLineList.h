// CDlgDrawLineList: the modal list "画线列表" of the lines drawn on one chart figure, with their
// colours and names; a line's properties, deleting one line, deleting them all.
#pragma once
#include "platform/classlib/MsgMap.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/pages/SettingListBox.h"

class CZqDrawObj;
class CZqMinuteFigure;
class CZqView;

constexpr UINT kDrawLineListDialog = 241;
constexpr UINT kDrawLineList = 1201;
constexpr UINT kDrawLineProperties = 1200;
constexpr UINT kDrawLineDelete = 106;
constexpr UINT kDrawLineDeleteAll = 3;

class CDlgDrawLineList : public CVelBaseDialog {
public:
    // The figure's lines are worked on for the host view; either may be null (nothing happens).
    CDlgDrawLineList(CZqMinuteFigure* pFigure, CZqView* pHost, CWnd* pParent);

    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnProperties();
    void OnDelete();
    void OnDeleteAll();

    CSettingListBox& GetList() { return m_list; }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The figure's line at the entry's position; null when the list is out of step with it.
    CZqDrawObj* LineAt(int index) const;
    void FillList();

    CZqMinuteFigure* m_pFigure;
    CZqView* m_pHost;
    CSettingListBox m_list;
};

// The page views' runner: the dialog over the page, modally.
int OpenDrawLineList(CWnd* pParent, CZqView* pHost, CZqMinuteFigure* pFigure);
