// TabButton: a push button at the right end of a tab strip, with its command id, an action
// kind (-1 none), a caption and a command text.
#pragma once
#include "platform/classlib/Button.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/String.h"

class TabButton : public CButton {
public:
    // The configured action of the id is read at once ("TAB添加按钮" of the profile).
    TabButton(UINT id, LPCSTR caption, CSize desired) : m_nId(id), m_strCaption(caption), m_desired(desired)
    {
        LoadAction(id);
    }

    // "caption;command;kind": with fewer than three pieces the kind stays -1.
    void LoadAction(UINT id);
    // By kind: 0 an information page URL, 1 a file or program, 2 a command to the main
    // window, any other a program line (an empty one starts nothing).
    void RunAction();

    // A hidden child of the strip; an icon button shows the icon instead of the caption.
    BOOL Create(CWnd* pStrip, HICON hIcon);
    UINT GetId() const { return m_nId; }
    CSize GetDesiredSize() const { return m_desired; }
    const CString& GetCaption() const { return m_strCaption; }

    int m_nActionKind = -1;
    CString m_strActionCaption;
    CString m_strCommandText;

private:
    UINT m_nId;
    CString m_strCaption;
    CSize m_desired;
    HICON m_hIcon = NULL;

public:
    ~TabButton() override;
};
