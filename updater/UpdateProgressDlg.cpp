#include "updater/UpdateProgressDlg.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/WinApp.h"

BEGIN_MESSAGE_MAP(CUpdateProgressDlg, CDialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
END_MESSAGE_MAP()

CUpdateProgressDlg::CUpdateProgressDlg()
    : CDialog(IDD, NULL), m_hIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(128) : NULL)
{
    Create(IDD, NULL);
}

CUpdateProgressDlg::~CUpdateProgressDlg()
{
    DestroyWindow();
}

void CUpdateProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1000, m_text);
}

BOOL CUpdateProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    return TRUE;
}

void CUpdateProgressDlg::OnOK()
{
    CDialog::OnOK();
}

void CUpdateProgressDlg::OnCancel()
{
    CDialog::OnCancel();
}

void CUpdateProgressDlg::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rect;
    GetClientRect(&rect);
    int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

LRESULT CUpdateProgressDlg::OnQueryDragIcon(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hIcon);
}
