// CAddressComboBox: the address field of the browser's address bar. It keeps no list of its
// own; Enter with a text goes to the browser page that holds the bar.
#pragma once
#include "platform/classlib/ComboBoxEx.h"

class CAddressComboBox : public CComboBoxEx {
    DECLARE_DYNAMIC(CAddressComboBox)
public:
    CAddressComboBox() = default;
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
