#include "tickdesk/pages/KeyboardSet.h"
#include <utility>
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FileFind.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/frame/PublicInputDialog.h"

namespace {

const char kNameRefusal[] = "名称不能含有路径、通配符或设备名，请重新输入";

HotKeyItemEditor& Editor()
{
    static HotKeyItemEditor editor;
    return editor;
}

// A name the file system keeps as typed: whole characters of the code page, no dot or space
// at the end (which it would drop, naming another file).
bool IsFileNameAsTyped(const CString& name)
{
    const int length = name.GetLength();
    if (length == 0 || name[length - 1] == '.' || name[length - 1] == ' ')
        return false;
    return ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name, length, nullptr, 0) > 0;
}

// The file title: the name without its extension.
CString TitleOf(const CString& fileName)
{
    const int dot = fileName.ReverseFind('.');
    return dot > 0 ? fileName.Left(dot) : fileName;
}

}  // namespace

IMPLEMENT_DYNCREATE(CKeyboardSet, CZqPropertyPageBase)

BEGIN_MESSAGE_MAP(CKeyboardSet, CZqPropertyPageBase)
    ON_CBN_SELCHANGE(10219, OnTemplateSelected)
    ON_BN_CLICKED(10060, OnSave)
    ON_BN_CLICKED(10057, OnDeleteTemplate)
    ON_BN_CLICKED(10213, OnSaveAs)
    ON_BN_CLICKED(10070, OnEditItem)
    ON_NOTIFY(NM_DBLCLK, 10158, OnKeyListDblClk)
    ON_NOTIFY(LVN_ITEMCHANGED, 10158, OnKeyListIgnored)
    ON_NOTIFY(LVN_COLUMNCLICK, 10158, OnKeyListIgnored)
    ON_NOTIFY(LVN_KEYDOWN, 10158, OnKeyListIgnored)
END_MESSAGE_MAP()

CKeyboardSet::CKeyboardSet() : CZqPropertyPageBase(IDD, static_cast<CZqChildFrame*>(nullptr)) {}

CKeyboardSet::CKeyboardSet(CZqChildFrame* pFrame) : CZqPropertyPageBase(IDD, pFrame) {}

ZQ_SEAM(HotKeyItemEditor);
HotKeyItemEditor CKeyboardSet::SetItemEditor(HotKeyItemEditor editor)
{
    ZQ_SEAM_SET(HotKeyItemEditor, editor);
    return std::exchange(Editor(), std::move(editor));
}

BOOL CKeyboardSet::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    m_templates.SubclassDlgItem(kTemplateCombo, this);
    m_keys.SubclassDlgItem(kKeyList, this);
    if (m_keys.GetHeaderHandle() != NULL) {
        CRect client;
        m_keys.GetClientRect(&client);
        const double width = client.Width() - 20;
        m_keys.InsertColumn(0, "页面名称", LVCFMT_LEFT, static_cast<int>(width * 0.4));
        m_keys.InsertColumn(1, "快键", LVCFMT_LEFT, static_cast<int>(width * 0.3));
        m_keys.InsertColumn(2, "键盘精灵", LVCFMT_LEFT, static_cast<int>(width * 0.3));
    }
    m_keys.SetExtendedStyle(m_keys.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    FillHotKeyList(&m_keys);
    if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) {
        if (HICON icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kItemIcon)))
            ::ImageList_AddIcon(m_images.GetSafeHandle(), icon);
        m_keys.SetImageList(&m_images, LVSIL_SMALL);
        m_keys.SetImageList(&m_images, LVSIL_NORMAL);
    }
    ListTemplates();
    return TRUE;
}

void CKeyboardSet::ListTemplates()
{
    CString colours, fonts, current;
    GetPublicData()->LoadTemplateChoice(colours, fonts, current);
    CFileFind find;
    BOOL more = find.FindFile(GetFolderPath(kFolderKeyboard) + "*.*");
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots() || find.IsDirectory())
            continue;
        // A title that is no plain name could not be opened under it.
        const CString title = TitleOf(find.GetFileName());
        if (IsPlainFileName(title))
            m_templates.AddString(title);
    }
    if (!current.IsEmpty()) {
        const int at = m_templates.FindStringExact(-1, current);
        if (at >= 0)
            m_templates.SetCurSel(at);
    }
}

void CKeyboardSet::RefillKeys()
{
    m_keys.DeleteAllItems();
    FillHotKeyList(&m_keys);
}

int CKeyboardSet::SelectedTemplate(CString& name, CString& path) const
{
    const int at = m_templates.GetCurSel();
    if (at < 0)
        return -1;
    m_templates.GetLBText(at, name);
    path = HotKeyTemplatePath(name);
    return path.IsEmpty() ? -1 : at;
}

void CKeyboardSet::OnTemplateSelected()
{
    CString name, path;
    if (SelectedTemplate(name, path) < 0)
        return;
    GetPublicData()->SaveTemplateChoice("", "", name);
    LoadHotKeyTemplate(path, kHotKeyReplace);
    RefillKeys();
}

void CKeyboardSet::ListedNames(CStringArray& names) const
{
    for (int i = 0; i < m_templates.GetCount(); ++i) {
        CString name;
        m_templates.GetLBText(i, name);
        names.Add(name);
    }
}

CString CKeyboardSet::RefusalOfName(const CString& name) const
{
    if (!IsPlainFileName(name) || !IsFileNameAsTyped(name))
        return kNameRefusal;
    // The file system does not tell letter cases apart: "a" would replace "A".
    if (m_templates.FindStringExact(-1, name) != CB_ERR)
        return kInputExistingRefusal;
    return CString();
}

CString CKeyboardSet::AskTemplateName()
{
    CStringArray names;
    ListedNames(names);
    return ShowPublicInputDialog(this, "请输入名称...", "键盘名称：", nullptr, &names, 0,
                                 [this](const CString& text) { return RefusalOfName(text); });
}

bool CKeyboardSet::AddAndSelect(const CString& name)
{
    const int at = m_templates.AddString(name);
    if (at < 0)
        return false;
    m_templates.SetCurSel(at);
    return true;
}

void CKeyboardSet::SaveUnder(const CString& name)
{
    const CString path = HotKeyTemplatePath(name);
    if (path.IsEmpty())
        return;
    GetPublicData()->SaveTemplateChoice("", "", name);
    RegisterHotKeyList(&m_keys);
    LoadHotKeyTemplate(path, kHotKeyWrite);
}

void CKeyboardSet::OnSave()
{
    CString name;
    m_templates.GetWindowText(name);
    if (name.IsEmpty()) {
        name = AskTemplateName();
        if (name.IsEmpty() || !AddAndSelect(name))
            return;
    }
    SaveUnder(name);
}

void CKeyboardSet::OnSaveAs()
{
    const CString name = AskTemplateName();
    if (name.IsEmpty() || !AddAndSelect(name))
        return;
    SaveUnder(name);
}

void CKeyboardSet::OnDeleteTemplate()
{
    CString name, path;
    const int at = SelectedTemplate(name, path);
    if (at < 0)
        return;
    m_templates.DeleteString(static_cast<UINT>(at));
    ::DeleteFileA(path);  // a file that cannot be deleted is left silently
}

void CKeyboardSet::OnEditItem()
{
    const int row = m_keys.GetSelectionMark();
    if (row < 0)
        return;
    auto* item = reinterpret_cast<CHotKeyItem*>(m_keys.GetItemData(row));
    if (item == nullptr)
        return;
    const bool changed = Editor() && Editor()(this, item);
    if (!changed)
        return;
    m_keys.SetItemText(row, 1, item->GetKeyText());
    m_keys.SetItemText(row, 2, item->text);
}

void CKeyboardSet::OnKeyListDblClk(NMHDR*, LRESULT* pResult)
{
    OnEditItem();
    *pResult = 0;
}

void CKeyboardSet::OnKeyListIgnored(NMHDR*, LRESULT* pResult) { *pResult = 0; }

BOOL CKeyboardSet::OnSetActive()
{
    m_shown = true;
    return CZqPropertyPageBase::OnSetActive();
}

void CKeyboardSet::OnOK()
{
    if (m_shown)
        OnSave();
    CZqPropertyPageBase::OnOK();
}

bool ApplyHotKeyTemplate() { return LoadStyleHotKeyTemplate(GetPublicData()); }
