// CCommonTechSetDlg: the page "定义常用指标" of the system settings sheet. The user picks the
// common indicators from all technical indicators and orders them; OK rewrites the
// common-indicator map in that order and marks the chosen formulas (bit 0 of their flags).
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "tickdesk/pages/OwnerDrawDragListBox.h"
#include "tickdesk/pages/ZqPropertyPageBase.h"

class CExpression;
class CObject;
struct OpenExpressRequest;

// The record behind a row: the drawn text (with the mark in the all list), the indicator's
// map entry and its text without the mark.
struct CommonTechRow : DragListRecord {
    CObject* indicator = nullptr;
    CString plain;
};

class CCommonTechSetDlg : public CZqPropertyPageBase, public DragListOwner {
public:
    enum { IDD = 30849 };
    static constexpr int kAllList = 10004;
    static constexpr int kChosenList = 10008;
    static constexpr int kAdd = 10009;
    static constexpr int kAddAll = 10139;
    static constexpr int kRemove = 1218;
    static constexpr int kRemoveAll = 1219;
    static constexpr int kMoveUp = 10010;
    static constexpr int kMoveDown = 10011;
    static constexpr char kMark = '*';

    // How the formula library hears of the changes: its in-process message call and its tool
    // request; tests record in their place. Empty members mean the library.
    struct LibraryCalls {
        std::function<int(UINT message, WPARAM wParam, LPARAM lParam)> onMessage;
        std::function<LRESULT(OpenExpressRequest& request)> openExpress;
    };
    static LibraryCalls SetLibraryCalls(LibraryCalls calls);

    // "%s-%s" of name and full name, or the name alone.
    static CString RowTextOf(CExpression* pFormula);

    explicit CCommonTechSetDlg(CZqChildFrame* pFrame = nullptr);
    ~CCommonTechSetDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void FillLists();
    void MoveItem(bool bFromChosen);
    void MoveChosenItem(bool bUp);
    void OnAllListSelChange();
    void OnChosenListSelChange();
    void OnRemoveAll();
    void OnAddAll();

    COwnerDrawDragListBox m_allList;
    COwnerDrawDragListBox m_chosenList;

protected:
    void CommitDragListRow(COwnerDrawDragListBox*, int) override {}
    void OnDragListDblClk(COwnerDrawDragListBox*, const char*) override {}
    afx_msg void OnAdd() { MoveItem(false); }
    afx_msg void OnRemove() { MoveItem(true); }
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    DECLARE_MESSAGE_MAP()

private:
    CommonTechRow* NewRow(CObject* indicator, const CString& plain, bool marked);
    static CommonTechRow* RowAt(CListBox& list, int index);
    // Replaces the row's text (the mark on or off) at its place, keeping its record.
    void SetRowMark(CListBox& list, int index, bool marked);
    // The all list's row of that indicator; -1 when it lists none.
    int FindAllRow(const CommonTechRow* chosen);
    void Enable(int id, bool bEnable);

    std::vector<std::unique_ptr<CommonTechRow>> m_rows;
    int m_nChosenSelection = -1;
};
