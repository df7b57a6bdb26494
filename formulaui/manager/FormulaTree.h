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
class CExpressionMap;
class CFormulaTree;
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

    CExpressionMap* m_pOwnMap = nullptr;
    int m_mode;
    FormulaTreeDropTarget m_dropTarget;
    CPtrArray m_records;  // FormulaTreeItem*, owned
    CWnd* m_owner;
    CString m_name;
    HIMAGELIST m_images;
    bool m_quiet = false;  // clearing or moving: selection changes are not reported
};
