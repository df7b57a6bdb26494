// CDlgAddExpPro: the page "外部程序" of the system settings sheet, the list of up to eleven
// outside programs that the menus offer. OK saves them to the application profile in both
// sections, "外部程序" and "外部委托设置", the k-th entry under the key of command 29112 + k.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "platform/classlib/ListBox.h"
#include "tickdesk/frame/ExternalProgram.h"
#include "tickdesk/pages/ZqPropertyPageBase.h"

class CDlgAddExpPro : public CZqPropertyPageBase {
public:
    enum { IDD = 10020 };
    static constexpr int kList = 10140;
    static constexpr int kTitle = 10141;
    static constexpr int kCommandLine = 10142;
    static constexpr int kParameters = 10062;
    static constexpr int kStartFolder = 10143;
    static constexpr int kIdentifier = 10144;
    static constexpr int kAdd = 10009;
    static constexpr int kDelete = 10071;
    static constexpr int kMoveUp = 10072;
    static constexpr int kMoveDown = 10073;
    static constexpr int kBrowse = 10074;

    explicit CDlgAddExpPro(CZqChildFrame* pFrame = nullptr);
    ~CDlgAddExpPro() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnSetActive() override;

    void OnListSelChange();
    void OnEditChange();
    void OnAdd();
    void OnDelete();
    void MoveEntry(bool bUp);
    void OnBrowse();
    // The rows' entries, normalised, the valid ones into both sections through one copy of
    // the profile; false (the profile as it was) when a step failed.
    bool SaveEntries();

    int GetRowCount() const;
    ExternalProgramEntry* GetRowEntry(int nRow) const;

    // How the program file is chosen (the open dialog with the page's filter); tests answer
    // instead. The previous one comes back; empty puts the dialog back.
    using PathChooser = std::function<bool(CWnd* pParent, CString& path)>;
    static PathChooser SetPathChooser(PathChooser chooser);

    CListBox m_list;
    CString m_title, m_commandLine, m_parameters, m_startFolder, m_identifier;
    bool m_bLockFirst = false;  // the first row keeps its place and is located before browsing

protected:
    afx_msg void OnDestroy();
    afx_msg void OnAddClicked() { OnAdd(); }
    afx_msg void OnDeleteClicked() { OnDelete(); }
    afx_msg void OnMoveUp() { MoveEntry(true); }
    afx_msg void OnMoveDown() { MoveEntry(false); }
    afx_msg void OnBrowseClicked() { OnBrowse(); }
    afx_msg void OnTextChange() { OnEditChange(); }
    DECLARE_MESSAGE_MAP()

private:
    void FreeEntries();
    void StoreEdits();
    void EntryToMembers(const ExternalProgramEntry& entry);
    void MembersToEntry(ExternalProgramEntry& entry) const;
    void ShowMembers();
    int AddRow(std::unique_ptr<ExternalProgramEntry> entry);
    void SetRowText(int nRow, const CString& text);
    bool IsLockedRow(int nRow) const { return m_bLockFirst && nRow == 0; }
    int Ask(const CString& text, UINT type);

    std::vector<std::unique_ptr<ExternalProgramEntry>> m_entries;
    bool m_bShownOnce = false;
    bool m_bShowing = false;  // the edits are being filled: their change notices are ours
};
