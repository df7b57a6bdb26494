/*
 * Lets the user type one bar for a security and hands it to the owner window. The security arrives
 * in the "Compile Drag Data" message, from which WindowProc fills m_stock. The send button then
 * runs SendBar, which reads the seven texts, has BuildServerEditBar turn them into a BarRecord and
 * passes that to SendModifyRequest. Until a stock has arrived, SendBar just puts the focus in the
 * code box.
 */
#include "tickdesk/tools/UpdatePanHouData.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

UINT DragMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    return message;
}

// NaN gives 0 and values beyond the int32 range stick to its ends; both are tested before the
// cast, which could not hold them. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Rounded(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(std::llround(value));
}

}  // namespace

BarRecord BuildServerEditBar(const CString (&texts)[7], int priceUnit)
{
    BarRecord bar{};
    bar.date = static_cast<int32_t>(std::strtol(texts[0], nullptr, 10));
    int32_t* prices[4] = {&bar.open, &bar.high, &bar.low, &bar.close};
    // A typed 2.01 is 2010 in units of 1000, not the 2009 a truncation would give.
    for (int i = 0; i < 4; ++i)
        *prices[i] = Rounded(std::atof(texts[1 + i]) * priceUnit);
    const int32_t volume = Rounded(std::atof(texts[5]));
    // Cast directly, a typed -5 would turn into 4294967291.
    bar.volume = static_cast<uint32_t>(volume > 0 ? volume : 0);
    bar.amount = Rounded(std::atof(texts[6]) * 0.001);
    return bar;
}

CUpdatePanHouData::CUpdatePanHouData(ServerBarEditOwner* pOwner, CUpdatePanHouData** ppSelf, int operation)
    : CVelBaseDialog(kServerBarDialog, pOwner != nullptr ? pOwner->OwnerWindow() : nullptr, ppSelf),
      m_pOwner(pOwner), m_operation(operation)
{
    // Set before Create, so that code reached while the window is being made already finds the
    // dialog.
    if (ppSelf != nullptr)
        *ppSelf = this;
    Create(kServerBarDialog, pOwner != nullptr ? pOwner->OwnerWindow() : nullptr);
    if (GetSafeHwnd() != NULL)
        ShowWindowAnimated(SW_SHOW);
}

void CUpdatePanHouData::SendBar()
{
    // The text of the code box is not read: the key is the one held in m_stock.
    if (GetStockCodeLength(&m_stock.key) == 0 || m_pOwner == nullptr) {
        ::SetFocus(::GetDlgItem(GetSafeHwnd(), kServerBarCode));
        return;
    }
    CString texts[7];
    for (int i = 0; i < 7; ++i)
        GetDlgItemText(kServerBarFields[i], texts[i]);
    const BarRecord bar = BuildServerEditBar(texts, GetPriceUnit(&m_stock.key));
    m_pOwner->SendModifyRequest(m_operation, m_stock.key, &bar, 1);
}

BOOL CUpdatePanHouData::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kServerBarSend) {
        SendBar();
        return TRUE;
    }
    // Empties the seven fields; the chosen security stays for the next bar.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kServerBarClear) {
        for (int id : kServerBarFields)
            SetDlgItemText(id, "");
        return TRUE;
    }
    if (LOWORD(wParam) == IDOK)  // Enter does not close the window
        return TRUE;
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CUpdatePanHouData::PreTranslateMessage(MSG* pMsg)
{
    // The wizard is asked last because the call may open its window; on NULL the key goes on to
    // the base class.
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSDEADCHAR && pMsg->wParam != VK_SPACE &&
        pMsg->hwnd == ::GetDlgItem(GetSafeHwnd(), kServerBarCode) &&
        GetToolFrameServices().PassKeyToExpressWindow(this, pMsg) != NULL)
        return TRUE;
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CUpdatePanHouData::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Registration gives 0 on failure, which would match WM_NULL.
    if (message != 0 && message == DragMessage()) {
        // lParam is a pointer, so where it came from is checked before it is read.
        if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
        const StockEntry* entry = FindStock(&info->key, false);
        if (entry == nullptr)
            return 1;
        m_stock.CopyFrom(entry);
        // strnlen ends at the size of the field, for a name that fills it without a terminator.
        const std::string text = std::string(entry->GetCode().GetString()) + "-" +
                                 std::string(entry->name, strnlen(entry->name, sizeof(entry->name)));
        SetDlgItemText(kServerBarCode, text.c_str());
        ::SetFocus(::GetDlgItem(GetSafeHwnd(), kServerBarCode));
        return 1;
    }
    if (message == WM_CLOSE) {
        OnCancel();
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
