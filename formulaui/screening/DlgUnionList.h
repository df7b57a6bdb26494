// CDlgUnionList: the combination editor inside the indicator selection. It builds one current
// condition from the owner's current item, and keeps a list of saved conditions in Union.exp.
#pragma once
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/TreeCtrl.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgFormulaMan;
class UnionCondition;
class UnionGroup;
class UnionItem;

inline constexpr UINT kUnionListTemplate = 7077;

class CDlgUnionList : public CVelBaseDialog {
public:
    enum : UINT {
        kTree = 1802,
        kAddItem = 1069,
        kModifyItem = 1073,
        kDeleteItem = 1016,
        kJoinAll = 1301,
        kJoinAny = 1302,
        kSave = 1017,
        kLoad = 1018,
    };
    // Told to the owner before an add, so that it brings its current item up to date.
    static constexpr UINT kOwnerMessage = WM_USER + 104;
    static constexpr WPARAM kRefreshItem = 153;

    CDlgUnionList(CWnd* owner, CDlgFormulaMan* manager);
    ~CDlgUnionList() override;

    UnionCondition* GetCondition() const { return m_condition; }
    // The current condition becomes a copy of the other.
    void SetCondition(const UnionCondition* other);
    void SetItemSource(UnionItem* item) { m_itemSource = item; }
    // 0 新增条件, 1 修改条件, 2 删除条件.
    void EnableButton(int which, bool on);
    CPtrArray& GetSaved() { return m_saved; }
    CTreeCtrl& GetTree() { return m_tree; }
    // Where the saved list is kept (Setting\Union.exp when empty).
    void SetFileName(const char* name) { m_fileName = name != nullptr ? name : ""; }
    // The saved list into the archive, with the number written.
    virtual void WriteSaved(CArchive& ar, int& count);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void AddItem();
    void ModifyItem();
    void DeleteNode();
    void SetJoin(bool all);
    void SaveCondition();
    void LoadCondition();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UnionGroup* SelectedGroup(HTREEITEM* node = nullptr) const;
    bool IsRepeated(const UnionItem& item) const;
    void FreeAll();

    CTreeCtrl m_tree;
    CDlgFormulaMan* m_manager;
    UnionCondition* m_condition = nullptr;
    UnionItem* m_itemSource = nullptr;
    CPtrArray m_saved;  // UnionCondition*, owned
    CString m_fileName;
    bool m_ended = false;
};
