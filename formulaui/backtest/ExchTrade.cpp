/*
 * Names, shows and stores a single back-test trade. FormatCell makes the texts of the trade list's
 * cells, and FillRow builds on it to insert a complete row into a list control. Serialize writes
 * the packed struct as raw bytes but reads it field by field, so the order of the fields ties both
 * directions together.
 */
#include "formulaui/backtest/ExchTrade.h"
#include <cstdio>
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

void ExchTrade::FormatCell(int column, LPCSTR nameText, char* out, size_t size) const {
    if (out == nullptr || size == 0) return;
    out[0] = '\0';
    switch (column) {
    case 0: std::snprintf(out, size, "%d", date); break;
    case 1: std::snprintf(out, size, "%s", nameText != nullptr ? nameText : ""); break;
    case 2: std::snprintf(out, size, "%s", GetTypeName()); break;
    case 3: std::snprintf(out, size, "%.2f", price); break;
    case 4: std::snprintf(out, size, "%d", volume); break;
    case 5:
        // A buy keeps the empty text set above, so its profit of 0 does not show as 0.00.
        if (!IsBuy()) std::snprintf(out, size, "%.2f", profit);
        break;
    default: break;
    }
}

void ExchTrade::FillRow(CListCtrl& list, LPCSTR nameText) const {
    char text[64];
    FormatCell(0, nameText, text, sizeof text);
    const int row = list.InsertItem(list.GetItemCount(), text, GetImage());
    if (row < 0) return;
    // The step through uint32_t keeps the widening to a 64-bit DWORD_PTR free of sign extension.
    list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<uint32_t>(date)));
    // The name may be longer than a number: it goes in whole.
    list.SetItemText(row, 1, nameText != nullptr ? nameText : "");
    for (int column = 2; column < 6; ++column) {
        FormatCell(column, nameText, text, sizeof text);
        list.SetItemText(row, column, text);
    }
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
    // The order must follow the struct: 2 + 4 + 8 + 4 + 8 + 4 = 30 bytes, as many as one Write
    // puts out.
    ar >> t >> d >> pr >> v >> pf >> p;
    *this = ExchTrade{t, d, pr, v, pf, p};
}
