/*
 * Shows the engine's alarm conditions as tick boxes and number fields, and writes them back when
 * the sheet is confirmed. Two tables tie the controls to flag bits and threshold slots, and
 * filling and reading walk the same tables, so both directions stay in step. Fill touches only the
 * controls; ApplyToEngine reads them, changes the engine and saves it.
 */
#include "tickdesk/tools/HQAlarmSetPageCon.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include "tickdesk/tools/ToolMessageBox.h"

BEGIN_MESSAGE_MAP(CHQAlarmSetPageCon, CVelPropertyPage)
    ON_BN_CLICKED(kAlarmDefaultsButton, OnDefaults)
END_MESSAGE_MAP()

namespace {

// The threshold member indexes both m_thresholds and GetAlarmThresholdDefault. The rows do not
// follow the stored order (kThresholdOrderRatio is in row 3 but slot 6), so a row's position must
// not serve as the index.
struct ThresholdControl {
    UINT box;
    uint32_t flag;
    UINT edit;
    int threshold;
    const char* invalid;
};
// In the order they are applied.
constexpr ThresholdControl kThresholds[] = {
    {10134, kAlarmRise, 10171, kThresholdRise, "请输入正确的涨幅数据"},
    {10135, kAlarmFall, 10172, kThresholdFall, "请输入正确的跌幅数据"},
    {10136, kAlarmVolumeRatio, 10173, kThresholdVolumeRatio, "请输入正确的量比数据"},
    {10140, kAlarmOrderRatio, 10174, kThresholdOrderRatio, "请输入正确的委比数据"},
    {10141, kAlarmOrderDifference, 10175, kThresholdOrderDifference, "请输入正确的委差数据"},
    {10137, kAlarmBigTradeMove, 10176, kThresholdBigTradeMove, "请输入正确的异常大笔升跌数据"},
    {10138, kAlarmBigOrderAmount, 10043, kThresholdBigOrderAmount, "请输入正确的异常大笔限值数据"},
    {10139, kAlarmBigOrderShare, 10044, kThresholdBigOrderShare, "请输入正确的异常大笔份额数据"},
};
constexpr struct {
    UINT box;
    uint32_t flag;
} kPlainBoxes[] = {{10131, kAlarmNewHigh}, {10132, kAlarmNewLow}, {10133, kAlarmHalt}};

// Strips blanks and tabs at both ends: " 5.0 " has first 1 and last 3, so 3 characters remain. A
// text of nothing but blanks becomes empty.
std::string Trimmed(const char* text)
{
    std::string s(text);
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

CHQAlarmSetPageCon::CHQAlarmSetPageCon(CHQAlarmManager* pEngine)
    : CVelPropertyPage(kAlarmConditionPage, 0), m_pEngine(pEngine)
{
}

BOOL CHQAlarmSetPageCon::OnInitDialog()
{
    CVelPropertyPage::OnInitDialog();
    if (m_pEngine != nullptr)
        Fill(m_pEngine->m_flags, m_pEngine->m_thresholds);
    // The defaults button sits 30 pixels above the page's bottom when that moves it down.
    RECT page{}, button{};
    ::GetClientRect(m_hWnd, &page);
    const HWND defaults = ::GetDlgItem(m_hWnd, kAlarmDefaultsButton);
    ::GetWindowRect(defaults, &button);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&button), 2);
    const LONG down = page.bottom - 30 - button.bottom;
    if (down > 0)
        ::SetWindowPos(defaults, NULL, button.left, button.top + down, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void CHQAlarmSetPageCon::Fill(uint32_t flags, const double* thresholds)
{
    char text[64];
    for (const ThresholdControl& c : kThresholds) {
        // Two decimals are shown and the same text is parsed on OK, so a ticked threshold of 1.256
        // comes back as 1.26.
        std::snprintf(text, sizeof text, "%.2f", thresholds[c.threshold]);
        ::SetDlgItemTextA(m_hWnd, c.edit, text);
        ::CheckDlgButton(m_hWnd, c.box, (flags & c.flag) != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    for (const auto& b : kPlainBoxes)
        ::CheckDlgButton(m_hWnd, b.box, (flags & b.flag) != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// Nothing reaches the engine before OK.
void CHQAlarmSetPageCon::OnDefaults()
{
    double defaults[kAlarmThresholdCount];
    for (int i = 0; i < kAlarmThresholdCount; ++i)
        defaults[i] = GetAlarmThresholdDefault(i);
    // 0x7FF without the 0x4 bit is 0x7FB, the value of kAlarmDefaultFlags: every box ticked but
    // the halt one.
    Fill(0x7FFu & ~kAlarmHalt, defaults);
}

BOOL CHQAlarmSetPageCon::ApplyToEngine()
{
    if (m_pEngine == nullptr || m_hWnd == NULL)
        return FALSE;
    uint32_t flags = 0;
    for (const ThresholdControl& c : kThresholds)
        if (::IsDlgButtonChecked(m_hWnd, c.box) == BST_CHECKED)
            flags |= c.flag;
    for (const auto& b : kPlainBoxes)
        if (::IsDlgButtonChecked(m_hWnd, b.box) == BST_CHECKED)
            flags |= b.flag;
    m_pEngine->m_flags = flags;
    for (const ThresholdControl& c : kThresholds) {
        if ((flags & c.flag) == 0)
            continue;  // an unticked threshold keeps its value, valid or not
        char text[128] = {};
        ::GetDlgItemTextA(m_hWnd, c.edit, text, sizeof text);
        const std::string value = Trimmed(text);
        if (!IsNumericText(value.c_str())) {
            // The rejected slot falls back to its default while the field still shows the typed
            // text. Rows already passed keep their new values, and the file is not written.
            m_pEngine->m_thresholds[c.threshold] = GetAlarmThresholdDefault(c.threshold);
            ToolMessageBox(m_hWnd, c.invalid, "提示", MB_OK);
            return FALSE;
        }
        m_pEngine->m_thresholds[c.threshold] = std::atof(value.c_str());
    }
    // Zero from Save means failure; the engine then still holds the new settings in memory.
    if (!m_pEngine->Save(m_pEngine->GetPath())) {
        const CString message = "保存条件时发生意外，文件:" + m_pEngine->GetPath() + "无法打开!";
        ToolMessageBox(m_hWnd, message.GetString(), "提示", MB_OK);
        return FALSE;
    }
    return TRUE;
}
