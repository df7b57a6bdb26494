#include "tickdesk/settings/SystemBaseSetPage.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <iterator>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/DisplaySettingsRefresh.h"
#include "tickdesk/frame/PageFrameShell.h"
#include "tickdesk/settings/ApplicationProfile.h"
#include "tickdesk/settings/SystemSetProSheet.h"

namespace {

constexpr int32_t kEditFirst = 26165, kEditLast = 26185;
constexpr int32_t kListFirst = 26186, kListLast = 26206;
constexpr int32_t kCheckFirst = 26207, kCheckLast = 26227;
constexpr int32_t kHotKeyFirst = 26228, kHotKeyLast = 26238;
constexpr int32_t kMultiDayKey = 26170;
constexpr int32_t kMultiMinuteKey = 26172;
constexpr int32_t kServerTestKey = 26178;
constexpr int kTemplateKindOfOption = 8;
constexpr int kMaxNumber = 0xFFFF;
constexpr BYTE kHotKeyModifiers = HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT;

const char* const kMultiCharts[] = {"1*2", "1*3", "1*4", "2*1", "2*2", "3*1", "3*2",
                                    "3*3", "3*4", "4*1", "4*2", "4*3", "4*4"};
const char* const kGridLines[] = {"1,横向表格线", "2,纵向表格线", "3,纵横表格线", "4,无表格线"};
const char* const kWindowStyles[] = {"1,单窗口风格", "2,多窗口风格"};

struct NumberRule {
    int id;
    long long minimum;
    const char* fallback;
};
constexpr NumberRule kNumberRules[] = {{26175, 1, "10"}, {26176, 100, "800"}, {26165, 1, "1"}, {26170, 1, "10"}};

// The options of the advanced page; every other valued option is the basic page's.
constexpr int32_t kAdvancedKeys[] = {26170, 26172, 26177, 26178, 26209, 26211, 26212, 26214, 26215};

// One value through a copy beside the file: a failed write leaves the file as it was.
void WriteAside(const CString& file, LPCSTR section, LPCSTR key, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    ProfileWriteAside aside(file);
    if (aside.WriteString(section, key, text))
        aside.Commit();
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemBaseSetPage, CZqPropertyPageBase)
    ON_COMMAND(kReload, OnReload)
    ON_CBN_SELCHANGE(26187, OnMultiChartChange)
END_MESSAGE_MAP()

CSystemBaseSetPage::ControlKind CSystemBaseSetPage::KindOfKey(int32_t key)
{
    if (key >= kEditFirst && key <= kEditLast)
        return ControlKind::Edit;
    if (key >= kListFirst && key <= kListLast)
        return ControlKind::List;
    if (key >= kCheckFirst && key <= kCheckLast)
        return ControlKind::Check;
    if (key >= kHotKeyFirst && key <= kHotKeyLast)
        return ControlKind::HotKey;
    return ControlKind::None;
}

UINT CSystemBaseSetPage::TemplateOfKey(int32_t key)
{
    for (int32_t advanced : kAdvancedKeys)
        if (advanced == key)
            return kAdvancedPage;
    return kBasicPage;
}

bool CSystemBaseSetPage::ReadNumber(const CString& text, long long& value)
{
    CString trimmed = text;
    trimmed.Trim();
    const char* p = trimmed;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    if (*p == '\0')
        return false;
    long long read = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        read = read * 10 + (*p - '0');
        if (read > 0x7FFFFFFFLL)
            return false;
    }
    value = negative ? -read : read;
    return true;
}

int CSystemBaseSetPage::RoundToFiveMinutes(long long minutes)
{
    if (minutes < 5)
        return 5;
    const long long rounded = (minutes + 2) / 5 * 5;
    return static_cast<int>(rounded > 0x7FFFFFFBLL ? 0x7FFFFFFBLL : rounded);
}

CSystemBaseSetPage::CSystemBaseSetPage(UINT nIDTemplate, CZqChildFrame* pFrame) : CZqPropertyPageBase(nIDTemplate, pFrame)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_HOTKEY_CLASS};
    ::InitCommonControlsEx(&controls);
}

CSystemBaseSetPage::CSystemBaseSetPage(CZqChildFrame* pFrame) : CSystemBaseSetPage(kBasicPage, pFrame) {}

BOOL CSystemBaseSetPage::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    FillLists();
    ReloadControls();
    return m_pFocusOption == nullptr;  // FALSE: the focus went to the option's control
}

BOOL CSystemBaseSetPage::OnSetActive()
{
    const BOOL result = CZqPropertyPageBase::OnSetActive();
    // The sheet focuses the first control once the page shows: the option's control takes
    // the focus after that.
    HWND control = m_pFocusOption != nullptr ? ::GetDlgItem(m_hWnd, m_pFocusOption->key) : NULL;
    if (control != NULL)
        PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    return result;
}

void CSystemBaseSetPage::FillLists()
{
    const auto fill = [this](int id, const char* const* items, size_t count) {
        HWND list = ::GetDlgItem(m_hWnd, id);
        if (list == NULL)
            return;
        ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
        for (size_t i = 0; i < count; ++i)
            ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    };
    fill(26187, kMultiCharts, std::size(kMultiCharts));
    for (int id : {26188, 26189, 26190})
        fill(id, kGridLines, std::size(kGridLines));
    fill(26194, kWindowStyles, std::size(kWindowStyles));
}

void CSystemBaseSetPage::ReloadControls()
{
    if (m_hWnd == NULL)
        return;
    OptionItemArray& options = GetPublicData()->GetOptionList();
    HWND focus = NULL;
    for (INT_PTR i = options.GetSize() - 1; i >= 0; --i) {
        OptionItem* option = options[i];
        if (option == nullptr || option->type != kOptionValue)
            continue;
        HWND control = ::GetDlgItem(m_hWnd, option->key);
        if (control == NULL)
            continue;
        if (option == m_pFocusOption)
            focus = control;
        switch (KindOfKey(option->key)) {
        case ControlKind::Edit:
            ::SetWindowTextA(control, option->value);
            break;
        case ControlKind::List: {
            // The item of that text, else the first whose text begins with it (the search
            // starts after the first item and ends with it).
            int index = static_cast<int>(
                ::SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(option->value.GetString())));
            if (index == CB_ERR && !option->value.IsEmpty())
                index = static_cast<int>(
                    ::SendMessageA(control, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(option->value.GetString())));
            ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            break;
        }
        case ControlKind::Check: {
            long long state = 0;
            ReadNumber(option->value, state);
            ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(state >= 0 && state <= 2 ? state : 0), 0);
            break;
        }
        case ControlKind::HotKey: {
            long long v = 0;
            ReadNumber(option->value, v);
            const BYTE key = static_cast<BYTE>(v & 0xFF);
            const BYTE modifiers = static_cast<BYTE>((v / 65536) & 0xFF) & kHotKeyModifiers;
            ::SendMessageA(control, HKM_SETHOTKEY, MAKEWORD(key, modifiers), 0);
            break;
        }
        case ControlKind::None:
            break;
        }
    }
    if (focus != NULL)
        GotoDlgCtrl(CWnd::FromHandle(focus));
}

void CSystemBaseSetPage::ValidateNumbers()
{
    for (const NumberRule& rule : kNumberRules) {
        HWND edit = ::GetDlgItem(m_hWnd, rule.id);
        if (edit == NULL)
            continue;
        char text[64] = "";
        ::GetWindowTextA(edit, text, sizeof text);
        long long value = 0;
        if (!ReadNumber(text, value) || value < rule.minimum || value > kMaxNumber)
            ::SetWindowTextA(edit, rule.fallback);
    }
}

CString CSystemBaseSetPage::ValueOfControl(int32_t key) const
{
    HWND control = ::GetDlgItem(m_hWnd, key);
    CString value;
    switch (KindOfKey(key)) {
    case ControlKind::Edit:
    case ControlKind::List: {
        char text[512] = "";
        ::GetWindowTextA(control, text, sizeof text);
        value = text;
        break;
    }
    case ControlKind::Check:
        value.Format("%i", static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0)));
        break;
    case ControlKind::HotKey: {
        const WORD hotKey = static_cast<WORD>(::SendMessageA(control, HKM_GETHOTKEY, 0, 0));
        const int modifiers = HIBYTE(hotKey) & kHotKeyModifiers;
        value.Format("%d", modifiers * 65536 + LOBYTE(hotKey));
        break;
    }
    case ControlKind::None:
        break;
    }
    return value;
}

void CSystemBaseSetPage::StoreExtras(OptionItem* option, const CString& before)
{
    long long number = 0;
    if (option->key == kMultiMinuteKey) {
        // A count that is not a multiple of 5 goes to the nearest one (never divided by 5); a
        // text that is no number keeps the count there was.
        if (ReadNumber(option->value, number))
            option->value.Format("%d", RoundToFiveMinutes(number));
        else
            option->value = before;
    } else if (option->key == kMultiDayKey) {
        if (ReadNumber(option->value, number))
            WriteAside(ApplicationProfileFile(), "多日线天数", "多日线天数", number);
    } else if (option->key == kServerTestKey) {
        if (ReadNumber(option->value, number))
            WriteAside(GetFolderPath(kFolderSetting) + "Peltomark.ini", "通讯测试时间", "自动连接测试最长等待时间", number);
    }
}

void CSystemBaseSetPage::OnOK()
{
    ValidateNumbers();
    OptionItemArray& options = GetPublicData()->GetOptionList();
    for (INT_PTR i = options.GetSize() - 1; i >= 0; --i) {
        OptionItem* option = options[i];
        if (option == nullptr || option->type != kOptionValue || KindOfKey(option->key) == ControlKind::None ||
            ::GetDlgItem(m_hWnd, option->key) == NULL)
            continue;
        const CString before = option->value;
        option->value = ValueOfControl(option->key);
        StoreExtras(option, before);
        if (option->value != before)
            SaveOptionToCurrentTemplate(option, kTemplateKindOfOption, option->value);
    }
    if (CZqChildFrame* pFrame = GetActiveChildFrame())
        ApplyDisplaySettingsToAllFrames(pFrame);
    if (PageFrameShell* pShell = GetPageFrameShell())
        pShell->ApplySystemOptions();
    CZqPropertyPageBase::OnOK();
}

void CSystemBaseSetPage::OnCancel()
{
    if (CZqChildFrame* pFrame = GetActiveChildFrame())
        ApplyDisplaySettingsToAllFrames(pFrame);
    CZqPropertyPageBase::OnCancel();
}

bool EditValuedOptionAlone(CWnd* pParent, OptionItem* option)
{
    if (option == nullptr)
        return false;
    CSystemSetProSheet sheet("系统设置", pParent);
    const UINT page = CSystemBaseSetPage::TemplateOfKey(option->key);
    auto* pPage = new CSystemBaseSetPage(page, GetActiveChildFrame());
    pPage->m_pFocusOption = option;
    sheet.AddKeyedPage(pPage, static_cast<int>(page), 0);
    return sheet.DoModal() == IDOK;
}
