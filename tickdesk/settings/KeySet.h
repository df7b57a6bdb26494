// CKeySet: the key dialog "定义键盘" of one hot-key item: its key ("快键:", typed as a text
// such as "Ctrl+F5", or pressed with Ctrl or Shift held) and its keyboard-wizard code
// ("键盘精灵:"). On OK both go back into the item; Cancel leaves it.
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class CHotKeyItem;

class CKeySet : public CVelBaseDialog {
public:
    static constexpr UINT kTemplate = 30852;
    static constexpr int kLabel = 10186;
    static constexpr int kKeyField = 10036;
    static constexpr int kCodeField = 10037;

    CKeySet(CWnd* pOwner, const char* itemName, CHotKeyItem* item);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

protected:
    CString m_name;
    CHotKeyItem* m_item;
};

// Runs the key dialog for the item; true when it was confirmed.
bool EditHotKeyItem(CWnd* pOwner, CHotKeyItem* item);
