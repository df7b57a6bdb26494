// TabButton: a push button at the right end of a tab strip, with its command id, an action
// kind (-1 none), a caption and a command text.
#pragma once
#include "platform/classlib/Button.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/String.h"

class TabButton : public CButton {
public:
    TabButton(UINT id, LPCSTR caption, CSize desired) : m_nId(id), m_strCaption(caption), m_desired(desired) {}

    // A hidden child of the strip; an icon button shows the icon instead of the caption.
    BOOL Create(CWnd* pStrip, HICON hIcon);
    UINT GetId() const { return m_nId; }
    CSize GetDesiredSize() const { return m_desired; }
    const CString& GetCaption() const { return m_strCaption; }

    int m_nActionKind = -1;
    CString m_strCommandText;

private:
    UINT m_nId;
    CString m_strCaption;
    CSize m_desired;
    HICON m_hIcon = NULL;

public:
    ~TabButton() override;
};
