// CSplitterWnd: a static splitter, a fixed grid of panes made once with CreateStatic and
// CreateView. Each row but the last keeps its height, each column but the last its width;
// the last ones take what is left. The bars between the panes are plain.
#pragma once
#include <vector>
#include "platform/classlib/Wnd.h"

class CDC;
struct CCreateContext;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = 0xE900);
    // Makes a view of the class as the pane; the context names its document.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return 0xE900 + row * 16 + col; }
    // The pane becomes its frame's active view.
    void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
    virtual void RecalcLayout();
    // Width of the bars between panes.
    static constexpr int kSplitterGap = 4;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;

    DECLARE_MESSAGE_MAP()
};
