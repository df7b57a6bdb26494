#include "formulaui/backtest/ExchTrade.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ListCtrl.h"

const char* GetExchTradeTypeName(int type) {
    switch (type) {
    case kExchTradeBuy: return "买入";
    case kExchTradeSell: return "卖出";
    case kExchTradeStopLoss: return "止损";
    case kExchTradeTakeProfit: return "止赢";
    case kExchTradeRetreat: return "回落";
    case kExchTradeSideways: return "横盘";
    case kExchTradeTargetClose:
    case kExchTradeForcedClose: return "平仓";
    default: return "其它";
    }
}

void ExchTrade::FillRow(CListCtrl& list, LPCSTR nameText) const {
    CString text;
    text.Format("%d", date);
    const int row = list.InsertItem(list.GetItemCount(), text, IsBuy() ? 1 : 0);
    if (row < 0) return;
    list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<uint32_t>(date)));
    list.SetItemText(row, 1, nameText != nullptr ? nameText : "");
    list.SetItemText(row, 2, GetTypeName());
    text.Format("%.2f", price);
    list.SetItemText(row, 3, text);
    text.Format("%d", volume);
    list.SetItemText(row, 4, text);
    if (!IsBuy()) text.Format("%.2f", profit);
    else text.Empty();
    list.SetItemText(row, 5, text);
}

void ExchTrade::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The packed record is the stored form, field by field little-endian.
        ar.Write(this, sizeof *this);
        return;
    }
    // Read into locals: the record is packed and its fields take no references.
    int16_t t = 0;
    int32_t d = 0, v = 0, p = 0;
    double pr = 0.0, pf = 0.0;
    ar >> t >> d >> pr >> v >> pf >> p;
    *this = ExchTrade{t, d, pr, v, pf, p};
}
