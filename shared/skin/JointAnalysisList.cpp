#include "shared/skin/JointAnalysisList.h"
#include "shared/skin/ListBackground.h"

BEGIN_MESSAGE_MAP(CJointAnalysisList, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CJointAnalysisList::~CJointAnalysisList() { DropHeader(); }

int CJointAnalysisList::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    if (m_imageList.GetImageCount() == 0) {
        SetImageList(&m_imageList, LVSIL_SMALL);
        SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    }
    SetBkColor(GetListBackgroundColor());
    return 0;
}

BOOL CJointAnalysisList::SubclassHeader(int32_t nValue)
{
    HWND hHeader = GetHeaderHandle();
    if (hHeader == nullptr || m_pHeader != nullptr)
        return FALSE;
    auto header = std::make_unique<CJointHeaderCtrl>(nValue);
    if (!header->SubclassWindow(hHeader))
        return FALSE;
    m_pHeader = std::move(header);
    return TRUE;
}

void CJointAnalysisList::DropHeader()
{
    if (m_pHeader != nullptr && m_pHeader->m_hWnd != nullptr)
        m_pHeader->UnsubclassWindow();
    m_pHeader.reset();
}

void CJointAnalysisList::OnDestroy()
{
    DropHeader();
    CListCtrl::OnDestroy();
}
