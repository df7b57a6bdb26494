#include "platform/classlib/SplitterWnd.h"
#include <algorithm>
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/View.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Sizes along one side: every entry but the last as asked (within what is left), the last
// takes the rest.
std::vector<int> LaySide(const std::vector<int>& ideal, int total, int gap)
{
    std::vector<int> sizes(ideal.size(), 0);
    int left = total;
    for (size_t i = 0; i < ideal.size(); ++i) {
        const bool last = i + 1 == ideal.size();
        sizes[i] = last ? std::max(0, left) : std::clamp(ideal[i], 0, std::max(0, left));
        left -= sizes[i] + (last ? 0 : gap);
    }
    return sizes;
}

}  // namespace

CSplitterWnd::CSplitterWnd() {}

CSplitterWnd::~CSplitterWnd() {}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == nullptr || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
        return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    m_rowHeights.assign(static_cast<size_t>(nRows), 0);
    m_colWidths.assign(static_cast<size_t>(nCols), 0);
    RECT rc{};
    pParentWnd->GetClientRect(&rc);
    return Create(nullptr, nullptr, dwStyle | WS_CLIPCHILDREN, rc, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (m_hWnd == NULL || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || pViewClass == nullptr ||
        GetPane(row, col) != nullptr)
        return FALSE;
    CObject* pObject = pViewClass->CreateObject();
    if (pObject == nullptr)
        return FALSE;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return FALSE;
    }
    m_rowHeights[static_cast<size_t>(row)] = sizeInit.cy;
    m_colWidths[static_cast<size_t>(col)] = sizeInit.cx;
    auto* pView = static_cast<CWnd*>(pObject);
    const RECT rc{0, 0, sizeInit.cx, sizeInit.cy};
    // A failed creation has already freed the view.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc, this,
                       static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (m_hWnd == NULL || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols)
        return nullptr;
    const HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hPane != NULL ? CWnd::FromHandlePermanent(hPane) : nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pPane = pWnd != nullptr ? pWnd : GetPane(row, col);
    if (pPane == nullptr)
        return;
    CFrameWnd* pFrame = AfxGetParentFrame(this);
    if (pFrame != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView)))
        pFrame->SetActiveView(static_cast<CView*>(pPane));
    else
        pPane->SetFocus();
}

void CSplitterWnd::RecalcLayout()
{
    if (m_hWnd == NULL)
        return;
    RECT client{};
    GetClientRect(&client);
    const std::vector<int> heights = LaySide(m_rowHeights, client.bottom - client.top, kSplitterGap);
    const std::vector<int> widths = LaySide(m_colWidths, client.right - client.left, kSplitterGap);
    int y = 0;
    for (int row = 0; row < m_nRows; ++row) {
        int x = 0;
        for (int col = 0; col < m_nCols; ++col) {
            const int cx = widths[static_cast<size_t>(col)];
            const int cy = heights[static_cast<size_t>(row)];
            if (CWnd* pPane = GetPane(row, col))
                ::MoveWindow(pPane->GetSafeHwnd(), x, y, cx, cy, TRUE);
            x += cx + kSplitterGap;
        }
        y += heights[static_cast<size_t>(row)] + kSplitterGap;
    }
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CSplitterWnd::OnEraseBkgnd(CDC* pDC)
{
    if (pDC == nullptr)
        return TRUE;
    RECT client{};
    GetClientRect(&client);
    ::FillRect(pDC->GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}
