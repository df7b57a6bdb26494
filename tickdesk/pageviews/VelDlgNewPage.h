// CVelDlgNewPage: the page dialog (resource 10110). Mode 0 names the current page, 1 saves a
// page as, 2 opens (and deletes) a stored page, 3 edits a page's properties. The caller sets
// the mode, the caption and (modes 0 and 3) the definition, runs it and takes the definition
// back on IDOK.
#pragma once
#include "platform/classlib/ComboBox.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/pageviews/PageDefinition.h"

class CVelDlgNewPage : public CVelBaseDialog {
    DECLARE_DYNAMIC(CVelDlgNewPage)
public:
    enum { IDD = 10110 };
    enum : int { kModeName = 0, kModeSaveAs = 1, kModeOpen = 2, kModeProperties = 3 };
    enum : UINT {
        kNameBox = 10269,
        kCodeEdit = 10151,
        kDescriptionEdit = 10268,
        kProtectedCheck = 10131,
        kSplitterCheck = 10132,
        kTabNameEdit = 10368,
        kIconControl = 10272,
        kDeleteButton = 3,
    };
    // Height of the dialog without its options (modes 0 and 2).
    static constexpr int kReducedHeight = 148;
    static constexpr int kCodeLimit = 6;
    static constexpr int kMaxInitials = 16;

    explicit CVelDlgNewPage(CWnd* pParent = nullptr);

    // The icon of a mode (10157, 10112, 10113).
    static UINT IconOfMode(int mode);
    // The name box's combo box kind of a mode.
    static DWORD NameBoxKind(int mode);
    // The pinyin initials of a name, at most 16 letters.
    static CString InitialsOf(LPCSTR name);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnSelchangeName();
    afx_msg void OnEditchangeName();
    afx_msg void OnDelete();
    afx_msg void OnNameNothing() {}

    CString m_strCaption;
    CString m_strFormerName;
    PageDefinition m_definition;
    int m_nMode = kModeName;
    // How the dialog ended (IDOK), 0 while it is open.
    int m_nEndResult = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void RecreateNameBox();
    void FillOpenList();
    void ShowSelected();
    CString NameText() const;
    // A warning box titled "提示", then the control gets the focus.
    void Refuse(LPCSTR text, UINT focusControl);
    void Close(int result);

    CComboBox m_nameBox;
};

// Runs the dialog modally in a mode with a caption and a preset definition; IDOK with the
// chosen definition in *pChosen.
int RunVelDlgNewPage(int nMode, LPCSTR lpszCaption, LPCSTR lpszDefaultName, PageDefinition* pChosen);
