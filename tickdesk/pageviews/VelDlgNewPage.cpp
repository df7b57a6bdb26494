#include "tickdesk/pageviews/VelDlgNewPage.h"
#include <string>
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/ResourceHandle.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/PinyinTable.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/PageSettingsHooks.h"

namespace {
constexpr int kListExtraHeight = 300;
constexpr UINT kWarning = MB_OK | MB_ICONWARNING;
}  // namespace

IMPLEMENT_DYNAMIC(CVelDlgNewPage, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CVelDlgNewPage, CVelBaseDialog)
    ON_CBN_SELCHANGE(CVelDlgNewPage::kNameBox, OnSelchangeName)
    ON_CBN_EDITCHANGE(CVelDlgNewPage::kNameBox, OnEditchangeName)
    ON_BN_CLICKED(CVelDlgNewPage::kDeleteButton, OnDelete)
    ON_CONTROL(CBN_KILLFOCUS, CVelDlgNewPage::kNameBox, OnNameNothing)
    ON_CONTROL(CBN_EDITUPDATE, CVelDlgNewPage::kNameBox, OnNameNothing)
END_MESSAGE_MAP()

CVelDlgNewPage::CVelDlgNewPage(CWnd* pParent) : CVelBaseDialog(IDD, pParent) {}

UINT CVelDlgNewPage::IconOfMode(int mode)
{
    switch (mode) {
    case kModeSaveAs:
        return 10112;
    case kModeOpen:
        return 10113;
    default:
        return 10157;
    }
}

DWORD CVelDlgNewPage::NameBoxKind(int mode)
{
    if (mode == kModeName || mode == kModeSaveAs || mode == kModeProperties)
        return CBS_SIMPLE;
    return mode == kModeOpen ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
}

CString CVelDlgNewPage::InitialsOf(LPCSTR name)
{
    CString initials;
    const std::string text = name != nullptr ? name : "";
    for (size_t i = 0; i < text.size() && initials.GetLength() < kMaxInitials; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            const CString letters = GetPinyinLetters(CString(text.substr(i, 2).c_str()));
            if (!letters.IsEmpty())
                initials += letters[0];
            ++i;
        } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            initials += static_cast<char>(c);
        } else if (c >= 'a' && c <= 'z') {
            initials += static_cast<char>(c - 'a' + 'A');
        }
    }
    return initials;
}

BOOL CVelDlgNewPage::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    RecreateNameBox();
    if (HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IconOfMode(m_nMode))))
        ::SendDlgItemMessageA(m_hWnd, kIconControl, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
    if (m_nMode != kModeSaveAs && m_nMode != kModeProperties) {
        CRect rect;
        GetWindowRect(&rect);
        SetWindowPos(nullptr, 0, 0, rect.Width(), kReducedHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_nMode == kModeName || m_nMode == kModeProperties) {
        m_nameBox.SetWindowText(m_definition.name);
        if (m_nMode == kModeProperties)
            m_strFormerName = m_definition.name;
        SetDlgItemText(kCodeEdit, m_definition.wizardCode);
        SetDlgItemText(kDescriptionEdit, m_definition.description);
        ::CheckDlgButton(m_hWnd, kProtectedCheck, m_definition.notOverwritable != 0 ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, kSplitterCheck, m_definition.noResize != 0 ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemText(kTabNameEdit, m_definition.tabName);
    }
    if (m_nMode == kModeOpen)
        FillOpenList();
    m_nameBox.SetFocus();
    m_nameBox.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    ::SendDlgItemMessageA(m_hWnd, kCodeEdit, EM_LIMITTEXT, kCodeLimit, 0);
    return FALSE;  // the focus is set
}

void CVelDlgNewPage::RecreateNameBox()
{
    CWnd* pOld = GetDlgItem(kNameBox);
    if (pOld == nullptr)
        return;
    CRect rect;
    pOld->GetWindowRect(&rect);
    ScreenToClient(&rect);
    ::DestroyWindow(pOld->GetSafeHwnd());
    const DWORD kind = NameBoxKind(m_nMode);
    if (kind != CBS_SIMPLE)
        rect.bottom += kListExtraHeight;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_UPPERCASE | CBS_SORT | CBS_AUTOHSCROLL | kind;
    m_nameBox.Create(style, rect, this, kNameBox);
    m_nameBox.SetFont(GetFontHandle(), FALSE);
}

void CVelDlgNewPage::FillOpenList()
{
    ::SendMessageA(::GetDlgItem(m_hWnd, kCodeEdit), EM_SETREADONLY, TRUE, 0);
    ::SendMessageA(::GetDlgItem(m_hWnd, kDescriptionEdit), EM_SETREADONLY, TRUE, 0);
    const CPageSettings settings;
    PageFrameDirectory* pDirectory = GetPageFrameDirectory();
    const PageDefinition* pActive = pDirectory != nullptr ? pDirectory->GetActivePageDefinition() : nullptr;
    for (const CString& name : settings.ListPages()) {
        PageDefinition definition;
        if (settings.ReadPageDefinition(name, definition) == 0 || definition.showInMainMenu == 0)
            continue;
        if (pActive != nullptr && pActive->name.CompareNoCase(name) == 0)
            continue;
        m_nameBox.AddString(name);
    }
    if (m_nameBox.GetCount() > 0) {
        m_nameBox.SetCurSel(0);
        OnSelchangeName();
        GetDlgItem(kDeleteButton)->ShowWindow(SW_SHOW);
    } else {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
    }
}

CString CVelDlgNewPage::NameText() const
{
    CString text;
    if (m_nameBox.GetSafeHwnd() != NULL)
        m_nameBox.GetWindowText(text);
    return text;
}

void CVelDlgNewPage::OnEditchangeName()
{
    SetDlgItemText(kCodeEdit, InitialsOf(NameText()));
}

void CVelDlgNewPage::ShowSelected()
{
    const int selected = m_nameBox.GetCurSel();
    if (selected < 0)
        return;
    CString name;
    m_nameBox.GetLBText(selected, name);
    PageDefinition definition;
    if (CPageSettings().ReadPageDefinition(name, definition) == 1) {
        SetDlgItemText(kCodeEdit, definition.wizardCode);
        SetDlgItemText(kDescriptionEdit, definition.description);
    }
}

void CVelDlgNewPage::OnSelchangeName() { ShowSelected(); }

void CVelDlgNewPage::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCodeEdit, m_definition.wizardCode);
    DDX_Text(pDX, kDescriptionEdit, m_definition.description);
    if (m_nMode == kModeName || m_nMode == kModeProperties) {
        DDX_Check(pDX, kProtectedCheck, m_definition.notOverwritable);
        DDX_Check(pDX, kSplitterCheck, m_definition.noResize);
        DDX_Text(pDX, kTabNameEdit, m_definition.tabName);
    }
}

void CVelDlgNewPage::Refuse(LPCSTR text, UINT focusControl)
{
    ShowPageSettingsMessage(text, kWarning, "提示");
    if (CWnd* pControl = GetDlgItem(static_cast<int>(focusControl)))
        pControl->SetFocus();
}

void CVelDlgNewPage::Close(int result)
{
    m_nEndResult = result;
    EndDialog(result);
}

void CVelDlgNewPage::OnOK()
{
    UpdateData(TRUE);
    const CString name = NameText();
    m_definition.name = name;
    if (m_nMode == kModeOpen) {
        Close(IDOK);
        return;
    }
    if (name.IsEmpty()) {
        Refuse("页面名称不能为空，请输入。", kNameBox);
        return;
    }
    if (ContainsForbiddenPageNameCharacter(name)) {
        Refuse(ForbiddenPageNameText(), kNameBox);
        return;
    }
    // The name becomes a file name and a section of the page settings.
    if (!IsPlainPageName(name)) {
        Refuse("页面名称不能用作文件名，请换一个名称。", kNameBox);
        return;
    }
    if (m_definition.wizardCode.IsEmpty()) {
        Refuse("键盘精灵不能为空，请输入。", kCodeEdit);
        return;
    }
    CString list;
    if (IsSystemPageName(name, &list)) {
        CString text;
        text.Format("\r\n1、抱歉！\" %s \"是系统页面名称，请换一个名称。\r\n\r\n2、%s", static_cast<LPCSTR>(name),
                    static_cast<LPCSTR>(list));
        Refuse(text, kNameBox);
        return;
    }
    if (m_nMode == kModeProperties) {
        PageDefinition existing;
        if (name.CompareNoCase(m_strFormerName) != 0 && CPageSettings().ReadPageDefinition(name, existing) != 0) {
            CString text;
            text.Format("页面 [%s] 已经存在,请换个名称。", static_cast<LPCSTR>(name));
            ShowPageSettingsMessage(text, MB_OK);
            return;
        }
        Close(IDOK);
        return;
    }
    PageFrameDirectory* pDirectory = GetPageFrameDirectory();
    if (pDirectory != nullptr && pDirectory->IsPageOpen(name)) {
        Refuse("该页面已经打开,无法产生", kNameBox);
        return;
    }
    Close(IDOK);
}

void CVelDlgNewPage::OnDelete()
{
    const int selected = m_nameBox.GetCurSel();
    if (selected < 0)
        return;
    CString name;
    m_nameBox.GetLBText(selected, name);
    // An open page is saved and closed before the question.
    if (ClosePageBeforeDelete(name) == 0) {
        ShowPageSettingsMessage("当前页面不能删除!", kWarning, "提示");
        return;
    }
    CString question;
    question.Format("您确定删除页面\" %s \"吗？", static_cast<LPCSTR>(name));
    if (ShowPageSettingsMessage(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, "提示") != IDYES)
        return;
    const CPageSettings settings;
    PageDefinition definition;
    const int read = settings.ReadPageDefinition(name, definition);
    if (definition.notOverwritable != 0) {
        ShowPageSettingsMessage("系统页面，不能删除!", kWarning, "提示");
        return;
    }
    if (read == 1) {
        PageWizardEntry entry;
        entry.code = definition.wizardCode;
        entry.name = definition.name;
        UpdateKeyboardWizardEntry(&entry, 1);
    }
    if (!settings.DeletePageByName(name))
        return;
    m_nameBox.DeleteString(static_cast<UINT>(selected));
    if (m_nameBox.GetCount() == 0) {
        GetDlgItem(kDeleteButton)->EnableWindow(FALSE);
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        SetDlgItemText(kCodeEdit, "");
        SetDlgItemText(kDescriptionEdit, "");
        m_nameBox.Invalidate();
    } else {
        m_nameBox.SetCurSel(0);
        ShowSelected();
    }
}

int RunVelDlgNewPage(int nMode, LPCSTR lpszCaption, LPCSTR lpszDefaultName, PageDefinition* pChosen)
{
    CVelDlgNewPage dialog(AfxGetMainWnd());
    dialog.m_nMode = nMode;
    dialog.m_strCaption = lpszCaption != nullptr ? lpszCaption : "";
    if (pChosen != nullptr)
        dialog.m_definition = *pChosen;
    if (lpszDefaultName != nullptr && lpszDefaultName[0] != '\0')
        dialog.m_definition.name = lpszDefaultName;
    const int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK && pChosen != nullptr)
        *pChosen = dialog.m_definition;
    return result;
}
