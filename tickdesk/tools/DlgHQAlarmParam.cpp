/*
 * Edits the upper and lower break price of one HQAlarmStock through copies held in the dialog. The
 * constructor takes the copies, OnInitDialog shows them with three decimals, and OnOK writes them
 * back only after both texts pass. AlarmStockName, which the alarm list uses too, looks up the
 * name shown beside the code.
 */
#include "tickdesk/tools/DlgHQAlarmParam.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/ToolMessageBox.h"

CString AlarmStockName(const StockKey& key)
{
    // Without fallback: the default entry would lend a stock that is not listed its name.
    const StockEntry* entry = FindStock(&key, false);
    if (entry == nullptr)
        return "___";
    // One byte longer than the table field and zeroed, so a name that fills the whole field still
    // ends in a null.
    char name[kStockNameSize + 1] = {};
    std::memcpy(name, entry->name, kStockNameSize);
    return name;
}

CDlgHQAlarmParam::CDlgHQAlarmParam(CWnd* pParent, HQAlarmStock* pStock)
    : CVelBaseDialog(kAlarmParamDialog, pParent), m_pStock(pStock)
{
    if (pStock != nullptr) {
        m_upper = pStock->upper;
        m_lower = pStock->lower;
    }
}

BOOL CDlgHQAlarmParam::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", m_upper);
    ::SetDlgItemTextA(m_hWnd, kAlarmParamUpper, text);
    std::snprintf(text, sizeof text, "%.3f", m_lower);
    ::SetDlgItemTextA(m_hWnd, kAlarmParamLower, text);
    if (m_pStock != nullptr) {
        const CString stock = AlarmStockName(m_pStock->key) + " " + m_pStock->key.GetCode();
        ::SetDlgItemTextA(m_hWnd, kAlarmParamStock, stock.GetString());
    }
    return TRUE;
}

void CDlgHQAlarmParam::OnOK()
{
    char upper[64] = {}, lower[64] = {};
    ::GetDlgItemTextA(m_hWnd, kAlarmParamUpper, upper, sizeof upper);
    ::GetDlgItemTextA(m_hWnd, kAlarmParamLower, lower, sizeof lower);
    const char* upperText = upper;
    while (*upperText == ' ')
        ++upperText;
    const struct {
        const char* text;
        const char* invalid;
        const char* negative;
    } checks[] = {{upperText, "上破价输入不合法!", "上破价不能小于0,请重新输入!"},
                  {lower, "下破价输入不合法!", "下破价不能小于0,请重新输入!"}};
    for (const auto& check : checks) {
        // The numeric test comes first: "abc" gets the invalid message, while a text that passes
        // it and starts with a minus gets the negative one. The first failure stops the loop with
        // the dialog still open.
        const char* message = !IsNumericText(check.text) ? check.invalid : check.text[0] == '-' ? check.negative : nullptr;
        if (message != nullptr) {
            ToolMessageBox(m_hWnd, message, "提示", MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // Reached only when both texts passed, so a bad lower price never leaves the stock with just
    // its upper price changed.
    m_upper = std::atof(upperText);
    m_lower = std::atof(lower);
    if (m_pStock != nullptr) {
        m_pStock->upper = m_upper;
        m_pStock->lower = m_lower;
    }
    EndDialog(IDOK);
}
