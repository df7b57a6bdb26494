#include "tickdesk/settings/DlgMassData.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/ProfileWriteAside.h"
#include "tickdesk/settings/ApplicationProfile.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/GridMassData.h"

namespace {

CDlgMassData* g_massData = nullptr;

constexpr char kOutsideRange[] = "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕";
constexpr char kNotAscending[] = "您设置的区间不是有效区间，右区间必须大于左区间！";

bool ReadShort(const CString& text, int& value)
{
    CString trimmed = text;
    trimmed.Trim();
    const char* begin = trimmed;
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || errno == ERANGE || read < -32768 || read > 32767)
        return false;
    value = static_cast<int>(read);
    return true;
}

}  // namespace

int CheckMassClassRange(int lower, int upper)
{
    if (lower >= upper)
        return 2;
    return lower > 3 && upper <= 30000 ? 0 : 1;
}

IMPLEMENT_DYNAMIC(CDlgMassData, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgMassData, CVelBaseDialog)
    ON_BN_CLICKED(kMassDataApply, OnApply)
END_MESSAGE_MAP()

CDlgMassData::CDlgMassData(CWnd* pParent, CDlgMassData** ppOwner) : CVelBaseDialog(kMassDataDialog, pParent, ppOwner) {}

CDlgMassData::~CDlgMassData()
{
    delete m_pGrid;
}

BOOL CDlgMassData::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_pGrid = new CGridMassData;
    m_pGrid->SetAutoDelete(false);
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(8, 8);
    if (CWnd* lower = GetDlgItem(kMassDataLower)) {
        CRect edit;
        lower->GetWindowRect(&edit);
        ScreenToClient(&edit);
        client.bottom = edit.top - 24;
    }
    if (m_pGrid->Create(client, this, kMassDataGrid, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP) == 0)
        return TRUE;
    m_pGrid->SetColumns(nullptr);
    m_pGrid->RequestData(-1);
    ShowRange();
    m_pGrid->SetFocus();
    return FALSE;
}

void CDlgMassData::ShowRange()
{
    if (m_pGrid == nullptr)
        return;
    m_lower = m_pGrid->GetClassBegin();
    m_upper = m_pGrid->GetClassEnd();
    CString text;
    text.Format("%d", m_lower);
    SetDlgItemText(kMassDataLower, text);
    text.Format("%d", m_upper);
    SetDlgItemText(kMassDataUpper, text);
}

bool CDlgMassData::ReadRange(int& lower, int& upper)
{
    for (UINT id : {kMassDataLower, kMassDataUpper}) {
        CString text;
        GetDlgItemText(id, text);
        if (!ReadShort(text, id == kMassDataLower ? lower : upper)) {
            if (CWnd* edit = GetDlgItem(id))
                edit->SetFocus();
            MessageBox("请输入整数。", "提示", MB_OK | MB_ICONINFORMATION);
            return false;
        }
    }
    return true;
}

void CDlgMassData::OnApply()
{
    if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == NULL)
        return;
    int lower = 0, upper = 0;
    if (!ReadRange(lower, upper))
        return;
    if (lower == m_pGrid->GetClassBegin() && upper == m_pGrid->GetClassEnd())
        return;
    const int check = CheckMassClassRange(lower, upper);
    if (check != 0) {
        MessageBox(check == 1 ? kOutsideRange : kNotAscending, "错误", MB_OK | MB_ICONERROR);
        ShowRange();
        return;
    }
    m_pGrid->SetClasses(static_cast<int16_t>(lower), static_cast<int16_t>(upper));
    // Through a copy beside the profile: a failed write leaves the old file whole.
    ProfileWriteAside profile(ApplicationProfileFile());
    CString text;
    text.Format("%d", lower);
    profile.WriteString("UserData", "MassClassBegin", text);
    text.Format("%d", upper);
    profile.WriteString("UserData", "MassClassEnd", text);
    profile.Commit();
    ShowRange();
    m_pGrid->RequestData(-1);
    m_pGrid->CZqGridCtrl::InvalidateGrid(TRUE);
}

void CDlgMassData::ShowCurrentRowInPage()
{
    const StockEntry* stock = m_pGrid->GetSelectedStock();
    CZqChildFrame* frame = GetActiveChildFrame();
    CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
    if (stock == nullptr || page == nullptr)
        return;
    std::vector<const StockEntry*> stocks;
    m_pGrid->CollectStocks(stocks);
    std::vector<StockKey> keys;
    for (const StockEntry* one : stocks)
        if (one != nullptr)
            keys.push_back(one->key);
    page->ShowStock(stock, 0, 0, &keys);
}

BOOL CDlgMassData::PreTranslateMessage(MSG* pMsg)
{
    const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    const HWND lower = ::GetDlgItem(m_hWnd, kMassDataLower), upper = ::GetDlgItem(m_hWnd, kMassDataUpper);
    if (key && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != NULL && pMsg->hwnd != lower && pMsg->hwnd != upper &&
        pMsg->wParam != VK_ESCAPE) {
        if (pMsg->message == WM_KEYDOWN) {
            if (pMsg->wParam == VK_RETURN) {
                ShowCurrentRowInPage();
                return TRUE;
            }
            m_pGrid->SetFocus();
            if (m_pGrid->PreTranslateMessage(pMsg))
                return TRUE;
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

CWnd* OpenMassDataWindow(CWnd* pParent, const StockKey* stock)
{
    if (g_massData == nullptr) {
        auto* dialog = new CDlgMassData(pParent, &g_massData);
        g_massData = dialog;
        if (!dialog->Create(kMassDataDialog, pParent)) {
            // Not made: no window will clear the slot or delete the object.
            g_massData = nullptr;
            delete dialog;
            return nullptr;
        }
    }
    if (CGridMassData* grid = g_massData->GetGrid()) {
        grid->SetStockHint(stock);
        grid->RequestData(-1);
    }
    g_massData->ShowWindow(SW_SHOW);
    g_massData->SetForegroundWindow();
    return g_massData;
}

CDlgMassData* FindMassDataWindow()
{
    return g_massData;
}
