#include "tickdesk/settings/KeySet.h"
#include "chartlib/settings/HotKeys.h"
#include "shared/skin/DlgTemplateBuilder.h"

CKeySet::CKeySet(CWnd* pOwner, const char* itemName, CHotKeyItem* item)
    : CDialog(static_cast<UINT>(0), pOwner), m_name(itemName != nullptr ? itemName : ""), m_item(item)
{
}

INT_PTR CKeySet::DoModal()
{
    CDlgTemplateBuilder builder(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 170, 80, "定义键盘");
    builder.AddItem(CDlgTemplateBuilder::kStatic, SS_LEFT | WS_VISIBLE, 8, 8, 154, 10, 0xFFFF, m_name);
    builder.AddItem(CDlgTemplateBuilder::kStatic, SS_LEFT | WS_VISIBLE, 8, 24, 40, 10, 0xFFFF, "快键:");
    builder.AddItem(CDlgTemplateBuilder::kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 50, 22, 112, 13,
                    kKeyField, "");
    builder.AddItem(CDlgTemplateBuilder::kStatic, SS_LEFT | WS_VISIBLE, 8, 42, 40, 10, 0xFFFF, "键盘精灵:");
    builder.AddItem(CDlgTemplateBuilder::kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 50, 40, 112, 13,
                    kCodeField, "");
    builder.AddItem(CDlgTemplateBuilder::kButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 56, 60, 50, 14, IDOK,
                    "确定");
    builder.AddItem(CDlgTemplateBuilder::kButton, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 112, 60, 50, 14, IDCANCEL,
                    "取消");
    InitModalIndirect(builder.GetTemplate(), m_pParentWnd);
    return CDialog::DoModal();
}

BOOL CKeySet::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_item != nullptr) {
        SetDlgItemText(kKeyField, m_item->GetKeyText());
        SetDlgItemText(kCodeField, m_item->text);
    }
    return TRUE;
}

void CKeySet::OnOK()
{
    if (m_item != nullptr) {
        CString keys, code;
        GetDlgItemText(kKeyField, keys);
        GetDlgItemText(kCodeField, code);
        m_item->chord = ParseKeyText(keys);
        m_item->text = code;
    }
    EndDialog(IDOK);
}

bool EditHotKeyItem(CWnd* pOwner, CHotKeyItem* item)
{
    if (item == nullptr)
        return false;
    CKeySet dialog(pOwner, item->name, item);
    return dialog.DoModal() == IDOK;
}
