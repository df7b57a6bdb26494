// CKeySet: the key dialog "定义键盘" of one hot-key item: its key ("快键:", typed as a text
// such as "Ctrl+F5") and its keyboard-wizard code ("键盘精灵:"). On OK both go back into
// the item.
#pragma once
#include "platform/classlib/Dialog.h"
#include "platform/classlib/String.h"

class CHotKeyItem;

class CKeySet : public CDialog {
public:
    static constexpr int kKeyField = 1001;
    static constexpr int kCodeField = 1002;

    CKeySet(CWnd* pOwner, const char* itemName, CHotKeyItem* item);
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_name;
    CHotKeyItem* m_item;
};

// Runs the key dialog for the item; true when it was confirmed.
bool EditHotKeyItem(CWnd* pOwner, CHotKeyItem* item);
