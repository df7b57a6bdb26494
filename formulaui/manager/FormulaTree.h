// CFormulaTree: the tree-view that lists formulas by kind and group. One class serves the
// manager's four trees, the tree other windows embed, the keyboard wizard's, the edit dialog's
// drop-down, the import dialog's check-box tree and the tree of the formula tab. The formulas
// live in the shared formula map; the tree owns only its item records.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/OleDropTarget.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/TreeCtrl.h"
#include "formulaui/manager/FormulaTreeNode.h"

class CArchive;
class CExpression;
class CDlgFormulaMan;
class CExpressionMap;
class CFormulaTree;
class CFunExpresion;
class CValue;

// The item data of a group or formula item. In process the fields are real pointers, in the
// order of the record: kind, the item it was made for, the formula holder.
struct FormulaTreeItem {
    // 2 group, 4 formula (1 root in nodes); kNoFormula marks an item whose holder field is a code.
    enum : uint8_t { KindRoot = 1, KindGroup = 2, KindFormula = 4, kNoFormula = 0x10 };
    uint8_t kind = 0;
    HTREEITEM item = NULL;
    CValue* holder = nullptr;

    // The formula the holder yields; null for a group or a code.
    CExpression* GetFormula() const;
};

// Both records yield the same formula (null records, codes and holders without formula: no).
int IsSameFormulaItem(const FormulaTreeItem* a, const FormulaTreeItem* b);

// The OLE drop target of a tree: move with Shift, else copy, from a tree of this process only.
class FormulaTreeDropTarget : public COleDropTarget {
public:
    explicit FormulaTreeDropTarget(CFormulaTree* tree) : m_pTargetTree(tree) {}
    DWORD OnDragEnter(HWND window, IDataObject* data, DWORD keys, POINT at) override;
    DWORD OnDragOver(HWND window, IDataObject* data, DWORD keys, POINT at) override;
    BOOL OnDrop(HWND window, IDataObject* data, DWORD effect, POINT at) override;
    void OnDragLeave(HWND window) override;

    // The tree a drag started from; known only for drags this process started.
    static void SetSourceTree(CFormulaTree* source);
    static CFormulaTree* GetSourceTree();
    HTREEITEM GetLastDropItem() const { return m_lastDrop; }

private:
    CFormulaTree* m_pTargetTree;
    HTREEITEM m_lastDrop = NULL;
};

class CFormulaTree : public CTreeCtrl {
public:
    enum Mode {
        ModePlain = 0,
        ModeManager = 2,
        ModeEmbedded = 3,
        ModeDropDown = 4,
        ModeInsertFormulas = 5,  // the drop-down tree of the edit dialog holding formulas
        ModeCheckBox = 6,
        ModeFormulaTab = 7,
    };
    // Check states as SetCheck and GetCheck take them; the state image index is one more.
    enum Check { CheckNone = 0, CheckOn = 1, CheckPartly = 2 };
    // Answers of TrackDrag.
    enum DragResult { DragNotStarted = 0, DragNothing = 1, DragRefused = 2, DragMoved = 3, DragOutside = 4 };

    explicit CFormulaTree(const char* name, int mode = ModePlain, CWnd* owner = nullptr, HIMAGELIST images = NULL);
    ~CFormulaTree() override;

    // Creates the window with the styles of the tree's mode (id as given; the drop-down is a
    // pop-up of 300 x 200 pixels) and sets the image list.
    BOOL CreateTree(CWnd* parent, UINT id);
    // A tree attached to a control of a dialog template.
    BOOL AttachToControl(UINT id, CWnd* dialog);

    const CString& GetTreeName() const { return m_name; }
    void SetTreeName(const char* name) { m_name = name != nullptr ? name : ""; }
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    CWnd* GetOwnerWindow() const { return m_owner; }
    void SetOwnerWindow(CWnd* owner) { m_owner = owner; }
    CExpressionMap* GetOwnMap() const { return m_pOwnMap; }
    void SetOwnMap(CExpressionMap* map) { m_pOwnMap = map; }
    int GetRecordCount() const { return static_cast<int>(m_records.GetSize()); }
    FormulaTreeDropTarget& GetDropTarget() { return m_dropTarget; }

    // Root kinds by text: whole text, case-insensitive, not trimmed.
    static int GetKindOfName(const char* text);
    int GetTreeKind() const { return GetKindOfName(m_name); }

    FormulaTreeItem* GetItemRecord(HTREEITEM item) const;
    // Option kSelectFound expands the parent, scrolls the item into view and selects it.
    enum { kSelectFound = 2 };
    FormulaTreeItem* FindItemOfExpression(const CExpression* formula, int option = 0);
    FormulaTreeItem* SelectExpression(const CExpression* formula);
    // The item of the formula, or null.
    HTREEITEM FindFormulaItem(const CExpression* formula);
    HTREEITEM FindRoot(const char* name = nullptr) const;
    HTREEITEM FindGroup(const char* name, HTREEITEM root = NULL) const;
    int ListRootKinds(int* financeRoot = nullptr, int* unionRoot = nullptr) const;
    bool IsInStandardRoot(HTREEITEM item) const;
    // The root above an item (the item itself for a root).
    HTREEITEM GetRootOf(HTREEITEM item) const;

    void LoadOrBuild(CExpressionMap* map, const char* treeName, int type, int rootImage);
    HTREEITEM BuildFromMap(const char* rootName, int type, int rootImage);
    void Clear();
    HTREEITEM InsertNode(HTREEITEM parent, const FormulaTreeNode* node, int flags, int secondFilter);
    HTREEITEM MergeNode(HTREEITEM parent, FormulaTreeNode* node, int flags);
    enum { kAddMarkExisting = 0x10 };
    HTREEITEM AddFormulaItem(const char* rootName, int type, const char* groupName, CValue* holder,
                             HTREEITEM parent = NULL, int flags = 0);
    // Under the tree's own root and the group of that name ("其它" when empty).
    HTREEITEM AddFormulaItem(const char* group, int type, CValue* holder);

    // Copy flags of CopyFrom: the low 16 bits filter formulas by flag.
    enum CopyFlags {
        kCopyFromManager = 0x10000,
        kCopyClearFirst = 0x20000,
        kCopyShareHolders = 0x40000,
        kCopyFlat = 0x80000,
        kCopyNoStandardRoots = 0x100000,
    };
    // Copies every root of the source but the bin, and its branch (see CopyFlags).
    void CopyFrom(CFormulaTree* source, int flags, int secondFilter);

    // --- editing (menu "EXPRESSMENU", groups, names, the recycle bin) ---
    enum MenuCommand : UINT {
        kCmdNewGroup = 32776,
        kCmdExpand = 32777,
        kCmdCollapse = 32778,
        kCmdNewFormula = 32779,
        kCmdDeleteFormula = 32780,
        kCmdModifyFormula = 32781,
        kCmdDeleteGroup = 32782,
        kCmdDeleteCombination = 32783,
        kCmdFrequent = 32771,
    };
    // The menu resource and the position of its pop-up.
    enum { kEditMenuResource = 133 };
    // The context menu of the item, trimmed for the tree's mode; false when none is shown.
    bool BuildContextMenu(HTREEITEM item, HMENU menu) const;
    // The right button at a screen point: selects the item there and tracks its menu.
    void ShowContextMenu(CPoint screenPoint);
    void OnNewGroup();
    void OnModifyFormula();
    void OnDeleteFormula();
    void OnDeleteGroup();
    void OnToggleFrequent();
    void OnDeleteCombination();
    // Label editing: whether editing may begin (false refuses it), and the end with the new text
    // (null: cancelled); true when the item took the text.
    bool OnBeginLabelEdit(HTREEITEM item);
    bool OnEndLabelEdit(HTREEITEM item, const char* text);

    // Into the bin, or for good. Root names are never deleted.
    void DeleteItem(HTREEITEM item, bool intoBin);
    using CTreeCtrl::DeleteItem;
    // Frees the item's record unless a root before the bin still shows its formula or the
    // deletion request is refused (then 2).
    int RemoveRecord(HTREEITEM item, bool ask);
    void PruneEmpty(HTREEITEM item);
    HTREEITEM FindOrCreateGroup(const char* name);
    HTREEITEM FindGroupAnywhere(const char* name, bool report, HTREEITEM start = NULL);
    int MoveFormulaToGroup(HTREEITEM item, HTREEITEM group, const char* groupName, int flags);
    int AddEditedFormula(const char* name, CValue* holder);
    HTREEITEM UpdateEditedFormula(const char* name, int type, HTREEITEM item, CExpressionMap* map);
    HTREEITEM AddFunctionItem(const char* rootName, const char* groupName, CFunExpresion* function, HTREEITEM parent = NULL);
    // Hands roots, groups and formulas to the manager's node import.
    void ImportInto(CDlgFormulaMan* manager, int flags, bool toggleFirst);
    int FindSameName(int flags, HTREEITEM start = NULL);
    HTREEITEM FindFormulaItemByName(const char* name, HTREEITEM item) const;
    // Is the item inside the recycle bin (an ancestor is "回收站")?
    bool IsInBin(HTREEITEM item) const;
    // The deletion request (WM_USER + 105, wParam 0 into the bin, 1 for good) the tree sends
    // its owner before a formula leaves it; an answer of 2 refuses.
    enum : UINT { kDeletionRequestMessage = WM_USER + 105 };
    struct DeletionRequest {
        FormulaTreeItem* record;
        HTREEITEM item;
    };

    // Mode non-zero loads the file into the tree, 0 saves the tree; an empty name is the tree's
    // default file. Flags kLoadTemporary marks loaded formulas temporary. 1 on success.
    enum { kLoadTemporary = 0x8000 };
    int SaveOrLoad(int mode, const char* fileName = nullptr, void* manager = nullptr, int flags = 0);
    int SaveToDefaultFile() { return SaveOrLoad(0); }
    // The default file: Setting\<tree name>.exp.
    CString GetDefaultFilePath() const;

    void ExpandBranch(HTREEITEM item, UINT code);
    void SetCheck(HTREEITEM item, int state);
    int GetCheck(HTREEITEM item) const;
    void ToggleCheck(HTREEITEM item);
    bool CheckPassword(HTREEITEM item);

    // The own drag from the item at the screen point; runs modally until the button goes up.
    int TrackDrag(CPoint screenPoint);
    // Can the source's item be dropped under target (null: the top level) of this tree?
    bool CanDrop(CFormulaTree* source, HTREEITEM sourceItem, HTREEITEM target) const;
    // Moves the branch of item from source into this tree under parent; the new item.
    HTREEITEM TakeBranch(CFormulaTree* source, HTREEITEM item, HTREEITEM parent);
    HTREEITEM MoveItem(HTREEITEM item, HTREEITEM newParent);

    // Where a tree that makes its own window takes its background colour from (the library sets
    // it to the main program's control colours); false leaves the control's own.
    using BackgroundFn = bool (*)(COLORREF* colour);
    static void SetBackgroundSource(BackgroundFn source);
    // The colour of that source; false without one.
    static bool GetBackground(COLORREF* colour);

    // What tests put in place of the system beep.
    using BeepFn = void (*)();
    static void SetBeepHook(BeepFn hook);

    // Stores the nodes of CollectItems, depth first; count grows by one per node written.
    virtual void WriteItems(CArchive& ar, int& count);
    // The nodes a save writes, in tree order (holders not owned: they stay the map's).
    void CollectItems(std::vector<FormulaTreeNode>& nodes);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSelectionChanged(HTREEITEM oldItem, HTREEITEM newItem);
    void Activate(HTREEITEM item);
    bool OnKeyDown(UINT key, LPARAM lParam);
    void OnLeftButtonDown(UINT keys, CPoint point);
    void OnDoubleClick(CPoint point);

private:
    void OnWindowMade();
    // The manager is told after a change made here.
    void TellManager();
    HTREEITEM CopyToBin(HTREEITEM item, HTREEITEM parent);
    bool ShownBeforeBin(const FormulaTreeItem* record) const;
    void CollectNodes(CDlgFormulaMan* manager, HTREEITEM item, int flags);
    bool ConfirmDelete(const char* format, HTREEITEM item);
    FormulaTreeItem* AddRecord(uint8_t kind, HTREEITEM item, CValue* holder);
    void FreeRecords();
    void ForgetRecordsBelow(HTREEITEM item);
    HTREEITEM InsertSorted(const char* text, HTREEITEM parent, int image, int selectedImage, FormulaTreeItem* record);
    HTREEITEM FindChildByText(HTREEITEM parent, const char* text) const;
    HTREEITEM CopyBranch(CFormulaTree* source, HTREEITEM item, HTREEITEM parent, HTREEITEM after);
    void CopyChildren(CFormulaTree* source, HTREEITEM from, HTREEITEM parent, int type, int flags, int secondFilter);
    void CollectBranch(HTREEITEM item, int rootKind, std::vector<FormulaTreeNode>& nodes);
    bool HasCheckedBelow(HTREEITEM item) const;
    void SetCheckBranch(HTREEITEM item, int state);
    void UpdateParentChecks(HTREEITEM item);
    void SendSelection(HTREEITEM item);
    void DropOutside(HTREEITEM item, CPoint screenPoint);
    void NotifyQuickListed(CValue* holder);
    CExpressionMap* MergeMap() const;
    bool OnEditCommand(UINT id);
    bool DeleteForGood(HTREEITEM item);
    // Shift+Ctrl+Delete in a manager tree; true when the key was taken.
    bool DeleteSelectionByKey();
    int AskDeletion(WPARAM mode, FormulaTreeItem* record, HTREEITEM item);

    CExpressionMap* m_pOwnMap = nullptr;
    int m_mode;
    FormulaTreeDropTarget m_dropTarget;
    CPtrArray m_records;  // FormulaTreeItem*, owned
    CWnd* m_owner;
    CString m_name;
    HIMAGELIST m_images;
    bool m_quiet = false;  // clearing or moving: selection changes are not reported
};

// The map that merges and label edits of manager trees use: the manager's first map, else the
// shared formula map.
CExpressionMap* GetTreeFormulaMap();
