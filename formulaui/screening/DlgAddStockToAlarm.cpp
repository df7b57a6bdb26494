/*
 * Runs the dialog that puts the first stock of the active view into a chosen alert or a new one.
 * OnInitDialog lists the alerts, then asks the main window for the view's stocks, which must
 * arrive as a message in WindowProc before that call returns. Choosing a row makes its alert the
 * manager's current one; Add then sends only the stock, so the row has to be chosen first. The
 * dialog edits no alert itself, it sends requests to the manager window.
 */
#include "formulaui/screening/DlgAddStockToAlarm.h"
#include <commctrl.h>
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr char kCaption[] = "提示...";
constexpr UINT kAlarmImages = 7107;
constexpr struct {
    const char* title;
    int width;
} kColumns[] = {{"选股条件", 70}, {"选股类型", 70}, {"选股股票", 70}, {"选股状态", 80}};

}  // namespace

CDlgAddStockToAlarm::CDlgAddStockToAlarm(AlarmTargets* targets, CWnd* parent)
    : CVelBaseDialog(kAddStockToAlarmTemplate, parent), m_targets(targets) {}

LRESULT CDlgAddStockToAlarm::SendService(WPARAM code, LPARAM value) const {
    // A window given by SetMainWindow goes before the shared one. The 0 for a missing window means
    // no stocks to OnInitDialog, which then closes the dialog, and a null stock to FirstStock.
    const HWND main = m_mainWindow != NULL ? m_mainWindow : GetFormulaMainWindow();
    return main != NULL && ::IsWindow(main) ? AfxSendInProcess(main, g_msgCompileData, code, value) : 0;
}

LRESULT CDlgAddStockToAlarm::SendManager(WPARAM code, LPARAM value) const {
    const HWND manager = m_targets != nullptr ? m_targets->ManagerWindow() : NULL;
    return manager != NULL && ::IsWindow(manager) ? AfxSendInProcess(manager, g_msgCompileData, code, value) : 0;
}

void CDlgAddStockToAlarm::Close() {
    if ((m_nFlags & WF_MODALLOOP) != 0) EndDialog(IDCANCEL);
    else DestroyWindow();
}

BOOL CDlgAddStockToAlarm::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    m_images = ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kAlarmImages), 16, 1, RGB(255, 255, 255),
                                    IMAGE_BITMAP, 0);
    if (m_images != NULL) ListView_SetImageList(list, m_images, LVSIL_SMALL);
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_CENTER;
        column.cx = kColumns[i].width;
        column.pszText = const_cast<char*>(kColumns[i].title);
        ::SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    const std::vector<AlarmTargetView> alerts = m_targets != nullptr ? m_targets->Alerts() : std::vector<AlarmTargetView>();
    for (size_t a = 0; a < alerts.size(); ++a) {
        const AlarmTargetView& alert = alerts[a];
        // Block alerts get no row, so row and alert numbers can differ. With a block alert at
        // index 1 of three, m_rows is {0, 2}, and row 1 stands for alert 2.
        if (alert.blockAlert) continue;
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        // The next row number is the count of rows stored so far, which keeps the list and m_rows
        // in step even after a failed insertion.
        item.iItem = static_cast<int>(m_rows.size());
        item.pszText = const_cast<char*>(alert.name.GetString());
        item.iImage = alert.active ? 0 : 1;
        const int row = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        if (row < 0) continue;
        CString count;
        count.Format("%d支股票", alert.stockCount);
        const CString cells[3] = {alert.typeText, count, alert.running ? "预警中..." : "预警停止"};
        for (int c = 0; c < 3; ++c) {
            LVITEMA sub = {};
            sub.iSubItem = c + 1;
            sub.pszText = const_cast<char*>(cells[c].GetString());
            ::SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&sub));
        }
        m_rows.push_back(static_cast<int>(a));
    }
    // The window handle tells the main program where to deliver. A positive answer is not enough:
    // m_stocks must also have been filled by the time the call returns, or there is nothing to
    // add.
    if (SendService(kServiceViewStocks, reinterpret_cast<LPARAM>(m_hWnd)) <= 0 || m_stocks.empty()) {
        Close();
        return TRUE;
    }
    if (const StockEntry* first = FirstStock()) {
        CString caption;
        caption.Format("将股票%s(%s)加入预警", first->GetName().GetString(), first->GetCode().GetString());
        SetWindowText(caption);
    }
    // No alert is chosen yet, so both add buttons start disabled until a row is picked.
    EnableButtons(-1);
    return TRUE;
}

StockEntry* CDlgAddStockToAlarm::FirstStock() const {
    if (m_stocks.empty()) return nullptr;
    StockKey key = m_stocks.front();
    auto* stock = reinterpret_cast<StockEntry*>(SendService(kServiceStock, reinterpret_cast<LPARAM>(&key)));
    // The main program's answer counts only when it is this very security.
    return stock != nullptr && stock->key == m_stocks.front() ? stock : nullptr;
}

CString CDlgAddStockToAlarm::StockText(const StockEntry* stock) const {
    CString text;
    if (stock != nullptr) text.Format("%s(%s)", stock->GetName().GetString(), stock->GetCode().GetString());
    return text;
}

void CDlgAddStockToAlarm::EnableButtons(int row) {
    const bool chosen = row >= 0 && static_cast<size_t>(row) < m_rows.size();
    const bool running = m_targets != nullptr && m_targets->IsRunning();
    ::EnableWindow(::GetDlgItem(m_hWnd, kAdd), chosen);
    ::EnableWindow(::GetDlgItem(m_hWnd, kAddAndStart), chosen && !running);
}

void CDlgAddStockToAlarm::ChooseRow(int row) {
    // The manager knows alerts by their index in Alerts(), not by list row, so the row is
    // translated through m_rows. A click beside the rows gives -1, which sends nothing and
    // disables the buttons.
    if (row >= 0 && static_cast<size_t>(row) < m_rows.size()) SendManager(kAlarmRequestSetCurrent, m_rows[static_cast<size_t>(row)]);
    EnableButtons(row);
}

void CDlgAddStockToAlarm::Add(bool start) {
    StockEntry* stock = FirstStock();
    // The answer 0 is taken as added and 1 as already contained; anything else, like the -1 used
    // here when there is no stock, is reported as a failure.
    const LRESULT answer = stock != nullptr ? SendManager(kAlarmRequestAddStock, reinterpret_cast<LPARAM>(stock)) : -1;
    // A stock already in the alert leaves the dialog open, so that another alert can be chosen;
    // the other outcomes close it.
    if (answer == 1) {
        const CString text = CString("所选择的预警已包含股票") + StockText(stock) +
                             (start ? ",请重新选择预警（没有改变预警状态）！" : ",请重新选择预警!");
        ::MessageBoxA(m_hWnd, text, kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The parent is read before Close, because a modeless Close destroys m_hWnd and the message
    // box below still needs an owner.
    const HWND owner = ::GetParent(m_hWnd) != NULL ? ::GetParent(m_hWnd) : NULL;
    Close();
    // The start request follows only a successful addition, so a failed one leaves the alerts'
    // running state as it was.
    if (answer == 0 && start) SendManager(kAlarmRequestActivateAndStart, 0);
    const char* text = answer == 0 ? (start ? "成功加入，并且启动了预警系统!" : "已成功加入!")
                                   : (start ? "加入不成功（没有改变预警状态）！" : "加入不成功！");
    ::MessageBoxA(owner, text, kCaption, MB_OK | MB_ICONINFORMATION);
}

void CDlgAddStockToAlarm::NewAlert() {
    StockEntry* stock = FirstStock();
    Close();
    // Without a stock the dialog still closes, but no new alert is requested.
    if (stock != nullptr) SendManager(kAlarmRequestNewWithStock, reinterpret_cast<LPARAM>(stock));
}

BOOL CDlgAddStockToAlarm::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A nonzero lParam means that a control sent the command. kAdd has the same value as IDOK, so
    // clicks must be handled before the IDOK test below, which would swallow them.
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        switch (LOWORD(wParam)) {
        case kAdd: Add(::IsDlgButtonChecked(m_hWnd, kStartToo) == BST_CHECKED); return TRUE;
        case kAddAndStart: Add(true); return TRUE;
        case kNew: NewAlert(); return TRUE;
        case kView: return TRUE;
        default: break;
        }
    }
    if (LOWORD(wParam) == IDOK) return TRUE;  // Enter adds only through the button
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgAddStockToAlarm::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kList && (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        ChooseRow(click->iItem);
        // ChooseRow has already made this alert the current one, so the stock goes to the row that
        // was double-clicked. The start box is not consulted here.
        if (header->code == NM_DBLCLK && click->iItem >= 0) Add(false);
        return TRUE;
    }
    if (header->idFrom == kList && header->code == NM_SETFOCUS) {
        // The search from -1 covers the whole list and gives -1 without a selection, which
        // disables the buttons.
        EnableButtons(static_cast<int>(::SendDlgItemMessageA(m_hWnd, kList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CDlgAddStockToAlarm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        // The stocks come by address: from this process only.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (wParam != kStocksDelivered) return 0;
        if (lParam == 0) return -1;
        // The stocks are copied, so the sender's vector is needed only for the duration of the
        // message.
        m_stocks = *reinterpret_cast<const std::vector<StockKey>*>(lParam);
        return 0;
    }
    if (message == WM_DESTROY && m_images != NULL) {
        ImageList_Destroy(m_images);
        m_images = NULL;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
