#include "tickdesk/shell/MainFrmTopTitle.h"

IMPLEMENT_DYNAMIC(CMainFrmTopTitle, CDialogBarBase)

CMainFrmTopTitle::CMainFrmTopTitle(int nStyleCode, BOOL bHorizontal, LPCSTR lpszButtonFile)
    : m_nStyleCode(nStyleCode), m_bHorizontal(bHorizontal), m_strButtonFile(lpszButtonFile)
{
}

void CMainFrmTopTitle::SetBarHeight(int nHeight)
{
    if (nHeight > 0)
        m_sizeDefault.cy = nHeight;
}
