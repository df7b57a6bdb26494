/*
 * Turns a tab's semicolon-separated definition into three combo selections and builds a new
 * definition from them on OK. EditTabProperties hands the name and definition to the dialog;
 * OnInitDialog parses the text into members and then fills the lists, which preselect from those
 * members. The page kind decides which pop-up menus are offered, so a change of kind refills that
 * list. OnOK reads the combos rather than the parsed members, and the caller's definition changes
 * on IDOK alone.
 */
#include "tickdesk/settings/OrnTabPropertySet.h"
#include "tickdesk/settings/TabCategories.h"

IMPLEMENT_DYNAMIC(OrnTabPropertySet, CVelBaseDialog)

BEGIN_MESSAGE_MAP(OrnTabPropertySet, CVelBaseDialog)
    ON_CBN_SELCHANGE(kTabPropertyKind, OnPageKindChanged)
    ON_CBN_SELCHANGE(kTabPropertyPopup, OnPopupChanged)
END_MESSAGE_MAP()

namespace {

// These two values must stay in step with PageKinds(), and the two texts below with Popups(),
// because FillPopups compares against them to choose the menus.
constexpr int kBlockKind = 200;
constexpr int kOwnStocksKind = 300;
constexpr char kBlockMenu[] = "板块";
constexpr char kOwnStocksMenu[] = "自选股";

LRESULT AddItem(HWND combo, LPCSTR text, LPARAM value)
{
    const LRESULT at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (at >= 0)
        ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), value);
    return at;
}

// An empty or unlisted text selects the first item, so whatever stands first in a list is its
// fallback.
void SelectByText(HWND combo, const CString& text)
{
    LRESULT at = text.IsEmpty() ? CB_ERR
                                : ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    if (at == CB_ERR)
        at = 0;
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

}  // namespace

OrnTabPropertySet::OrnTabPropertySet(CWnd* pParent) : CVelBaseDialog(kTabPropertyDialog, pParent) {}

const OrnTabPropertySet::Table& OrnTabPropertySet::PageKinds()
{
    static const Table kinds{{300, "自选股"}, {200, "板块股"}, {8100, "分类股"}};
    return kinds;
}

const OrnTabPropertySet::Table& OrnTabPropertySet::Popups()
{
    // The numbers are what OnOK writes in decimal as the fifth field and ReadDefinition looks up
    // again: 20 gives "板块". A number missing here leaves m_strPopup empty.
    static const Table popups{{10, "外汇"}, {8, "外盘"},   {4, "期货"},         {2, "港股"},  {1, "沪深股票"},
                              {20, "板块"}, {40, "自选股"}, {80, "排名"}, {100, "自定义菜单"}, {200, "市场一级"}};
    return popups;
}

BOOL OrnTabPropertySet::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // Parsing must come first: the three fills preselect from the members it sets.
    ReadDefinition();
    FillCategories();
    FillPageKinds();
    FillPopups(m_nPageKind);
    SetWindowText(m_strName + "属性设置");
    return TRUE;
}

void OrnTabPropertySet::ReadDefinition()
{
    m_nPageKind = kBlockKind;
    m_strCategory.Empty();
    m_strPopup.Empty();
    const std::vector<CString> fields = SplitTabFields(m_strDefinition, ';');
    if (fields.size() >= 3) {
        m_nPageKind = ParseTabDecimal(fields[1]);
        MarketType word = 0;
        // A field with several comma-separated words has no single category, so the name stays
        // empty and FillCategories selects its first item.
        if (SplitTabFields(fields[2], ',').size() <= 1 && ParseTabWord(fields[2], word))
            m_strCategory = TabCategoryName(word);
        if (fields.size() >= 5) {
            const int popup = ParseTabDecimal(fields[4]);
            for (const auto& entry : Popups()) {
                if (entry.first == popup)
                    m_strPopup = entry.second;
            }
        }
    }
    m_strPageKind.Format("%d", m_nPageKind);
}

void OrnTabPropertySet::FillCategories()
{
    HWND combo = ::GetDlgItem(m_hWnd, kTabPropertyCategory);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const TabCategory& category : OfferedTabCategories()) {
        // Equal names of different markets appear once.
        if (::SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(category.name))) != CB_ERR)
            continue;
        AddItem(combo, category.name, category.word);
    }
    SelectByText(combo, m_strCategory);
}

void OrnTabPropertySet::FillPageKinds()
{
    HWND combo = ::GetDlgItem(m_hWnd, kTabPropertyKind);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    LRESULT selected = 0;
    for (const auto& kind : PageKinds()) {
        const LRESULT at = AddItem(combo, kind.second, kind.first);
        if (kind.first == m_nPageKind)
            selected = at;
    }
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void OrnTabPropertySet::FillPopups(int nPageKind)
{
    HWND combo = ::GetDlgItem(m_hWnd, kTabPropertyPopup);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // The blank item at index 0 means no menu; OnOK relies on that position.
    AddItem(combo, "", 0);
    for (const auto& popup : Popups()) {
        const bool block = popup.second == kBlockMenu;
        const bool own = popup.second == kOwnStocksMenu;
        // Kind 200 offers just "板块", kind 300 just "自选股", and another kind such as 8100 the
        // remaining eight menus.
        const bool offered = nPageKind == kBlockKind ? block : nPageKind == kOwnStocksKind ? own : !block && !own;
        if (offered)
            AddItem(combo, popup.second, popup.first);
    }
    SelectByText(combo, m_strPopup);
}

int OrnTabPropertySet::SelectedValue(UINT id) const
{
    HWND combo = ::GetDlgItem(m_hWnd, id);
    const LRESULT at = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR)
        return -1;
    return static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

void OrnTabPropertySet::OnPageKindChanged()
{
    const int kind = SelectedValue(kTabPropertyKind);
    if (kind >= 0)
        FillPopups(kind);
}

void OrnTabPropertySet::OnPopupChanged()
{
    // This only prompts: the new pop-up choice stays, and OnOK checks the category itself.
    HWND categories = ::GetDlgItem(m_hWnd, kTabPropertyCategory);
    if (::SendMessageA(categories, CB_GETCOUNT, 0, 0) > 0 && ::SendMessageA(categories, CB_GETCURSEL, 0, 0) == CB_ERR)
        ::MessageBoxA(m_hWnd, "请选择市场类别!", "提示", MB_OK | MB_ICONINFORMATION);
}

void OrnTabPropertySet::OnOK()
{
    const int kind = SelectedValue(kTabPropertyKind);
    if (kind < 0) {
        ::MessageBoxA(m_hWnd, "请选择页面标志!", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // With kind 200, category word 0x1100, name X and menu 20 the result is "82;200;1100;X;20;",
    // the field order that ReadDefinition expects.
    CString definition;
    definition.Format("82;%d;", kind);
    const int word = SelectedValue(kTabPropertyCategory);
    if (word < 0) {
        // Without a category the definition has an empty market; the dialog stays open.
        m_strDefinition = definition + ";" + m_strName + ";";
        return;
    }
    CString market;
    market.Format("%x;", static_cast<unsigned>(word) & 0xFFFF);
    definition += market + m_strName + ";";
    HWND popups = ::GetDlgItem(m_hWnd, kTabPropertyPopup);
    // Index 0 is the blank item and -1 no selection; both leave out the fifth field.
    if (::SendMessageA(popups, CB_GETCURSEL, 0, 0) > 0) {
        CString popup;
        popup.Format("%d;", SelectedValue(kTabPropertyPopup));
        definition += popup;
    }
    m_strDefinition = definition;
    CVelBaseDialog::OnOK();
}

int EditTabProperties(CWnd* pParent, const CString& name, CString& definition)
{
    OrnTabPropertySet dialog(pParent);
    dialog.m_strName = name;
    dialog.m_strDefinition = definition;
    const int result = static_cast<int>(dialog.DoModal());
    // OnOK may have changed the dialog's text without closing it, so a later cancel must not copy
    // it back.
    if (result == IDOK)
        definition = dialog.m_strDefinition;
    return result;
}
