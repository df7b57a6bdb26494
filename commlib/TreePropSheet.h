// CTreePropSheet: the skinned sheet with a tree of its pages at the left in place of the row
// of tabs, and a page frame with a caption strip above the page area. A page caption
// "父::子" shows page 子 below item 父 (PagePath.h). The hidden tab control still keeps the
// pages and their images in order; the tree follows it.
#pragma once
#include "platform/classlib/ImageList.h"
#include "platform/classlib/String.h"
#include "shared/skin/ZqPropertySheetBase.h"

class CPageFrame;
class CTreeCtrl;

class CTreePropSheet : public CZqPropertySheetBase {
    DECLARE_DYNAMIC(CTreePropSheet)
public:
    static constexpr UINT kTreeId = 32494;
    static constexpr UINT kFrameId = 0xFFFF;

    CTreePropSheet(LPCSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CTreePropSheet() override;

    // 1; 0 and nothing changed once the window exists. The caption and image flags are
    // taken only with tree mode on.
    BOOL SetTreeMode(BOOL bTreeMode, BOOL bShowCaption, BOOL bTreeImages);
    BOOL SetTreePaneWidth(int nWidth);
    // Keeps a copy of the list; page i shows image i.
    void SetPageImages(const CImageList* pImages);
    void SetEmptyPageText(LPCSTR pszTemplate) { m_strEmptyPageText = pszTemplate; }

    virtual CString MakeEmptyPageText(const CString& strTemplate, const CString& strCaption);
    virtual CTreeCtrl* NewTreeControl();
    virtual CPageFrame* NewPageFrame();

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CTreeCtrl* GetPageTree() const { return m_pTree; }
    CPageFrame* GetPageFrame() const { return m_pFrame; }
    int GetTreePaneWidth() const { return m_nPaneWidth; }
    const CImageList& GetPageImages() const { return m_pageImages; }

    void RebuildPageTree();
    HTREEITEM FindTreeItemOfPage(int nPage) const;
    BOOL SelectTreeItemOfPage(int nPage);
    void SelectNextPageItem();
    void SelectPreviousPageItem();
    void RefreshPageCaption();

protected:
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCurSelId(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRemovePage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIsDialogMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Moves every child window by dx, dy.
    void ShiftChildWindows(int dx, int dy);

private:
    // TRUE cancels the selection change (the page refused).
    BOOL OnTreeSelChanging(HTREEITEM hNewItem);
    HTREEITEM FindItemBelow(HTREEITEM hParent, int nPage) const;
    HTREEITEM LastItemBelow(HTREEITEM hItem) const;
    void SelectActivePageItem();

    CImageList m_pageImages;
    int m_bTreeMode;
    CTreeCtrl* m_pTree;
    CPageFrame* m_pFrame;
    int m_bSelecting;
    int m_bShowCaption;
    int m_bTreeImages;
    CImageList m_captionIcons;
    CString m_strEmptyPageText;
    int m_nPaneWidth;
};
