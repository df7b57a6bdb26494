// CDlgColorSetting: the colour page ("色彩设置", kind 9: colours and options) and the font page
// ("字体设置", kind 2) of the system settings sheet. Each lists its display items in a settings
// list whose edits take effect at once, and keeps named schemes of them as templates: choosing
// one applies it, Save writes the list under the shown name, Save as under a new one, Delete
// removes it. OK saves and refreshes every window; Cancel puts the opening scheme back.
#pragma once
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/String.h"
#include "tickdesk/pages/SettingListBox.h"
#include "tickdesk/pages/ZqPropertyPageBase.h"

class CDlgColorSetting : public CZqPropertyPageBase {
public:
    static constexpr UINT kColourPage = 130;
    static constexpr UINT kFontPage = 30853;
    static constexpr int kColourPageKind = 9;
    static constexpr int kFontPageKind = 2;
    static constexpr UINT kList = 1005;
    static constexpr UINT kSchemes = 1219;
    static constexpr UINT kSave = 1294;
    static constexpr UINT kDelete = 1218;
    static constexpr UINT kSaveAs = 10071;
    static constexpr UINT kRestore = 1221;
    // Posted by Restore defaults to the system parameter pages (keys 294 and 10102).
    static constexpr UINT kParameterPages[] = {294, 10102};

    CDlgColorSetting(UINT nIDTemplate, CZqChildFrame* pFrame, int nKind);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Applies the named scheme first when a name is given (refreshing the frames when asked),
    // then lists the page's items anew, the first selected.
    void FillSettingList(LPCSTR lpszName, bool bApply);
    afx_msg void OnSchemeChanged();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnDelete();
    afx_msg void OnRestoreDefaults();

    CSettingListBox& GetList() { return m_list; }
    CComboBox& GetSchemes() { return m_schemes; }
    const CString& GetOpeningName() const { return m_opening; }
    bool IsFontPage() const { return (m_kind & 1) == 0 && (m_kind & 2) != 0; }
    // Whether a typed scheme name can become a section name of the template files.
    static bool IsSchemeName(const CString& name);

protected:
    afx_msg LRESULT OnRowChosen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAnswerZero(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The page's own template: the colour page's colours and options, the font page's fonts.
    int LoadPageTemplate(const CString& name);
    void RecordChoice(const CString& name);
    void Refresh();
    CString ShownScheme() const;

    CSettingListBox m_list;
    CComboBox m_schemes;
    int m_kind;
    CString m_opening;  // in force when the page opened, or last chosen
    CString m_shown;    // the scheme the list shows, saved under before another is loaded
};
