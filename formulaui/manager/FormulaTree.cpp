#include "formulaui/manager/FormulaMapReaders.h"
#include "formulaui/manager/FormulaTree.h"
#include <commctrl.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr char kRecycleBin[] = "回收站";
constexpr char kFinanceRoot[] = "当前<基本面/行情>选股";
constexpr char kUnionRoot[] = "组合条件";
constexpr char kOtherGroup[] = "其它";

constexpr DWORD kBaseStyle = WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS;

DWORD StyleOfMode(int mode) {
    switch (mode) {
    case CFormulaTree::ModeManager: return WS_CHILD | WS_BORDER | kBaseStyle | TVS_LINESATROOT | TVS_EDITLABELS;
    case CFormulaTree::ModeEmbedded: return WS_CHILD | WS_VISIBLE | kBaseStyle;
    case CFormulaTree::ModeDropDown: return WS_POPUP | WS_BORDER | kBaseStyle | TVS_LINESATROOT;
    case CFormulaTree::ModeFormulaTab: return WS_CHILD | WS_VISIBLE | WS_BORDER | kBaseStyle | TVS_LINESATROOT;
    default: return WS_CHILD | WS_VISIBLE | WS_BORDER | kBaseStyle | TVS_LINESATROOT;
    }
}

// "%s-%s" of the two texts, or the first alone when the second is empty.
CString JoinLabel(const CString& first, const CString& second, const char* separator) {
    if (second.IsEmpty()) return first;
    CString text(first);
    text += separator;
    text += second;
    return text;
}

}  // namespace

static CFormulaTree::BackgroundFn g_background = nullptr;

void CFormulaTree::SetBackgroundSource(BackgroundFn source) { g_background = source; }
bool CFormulaTree::GetBackground(COLORREF* colour) { return g_background != nullptr && colour != nullptr && g_background(colour); }

CExpression* FormulaTreeItem::GetFormula() const {
    if ((kind & kNoFormula) != 0 || holder == nullptr) return nullptr;
    return holder->GetExpression();
}

int IsSameFormulaItem(const FormulaTreeItem* a, const FormulaTreeItem* b) {
    if (a == nullptr || b == nullptr) return 0;
    CExpression* first = a->GetFormula();
    CExpression* second = b->GetFormula();
    if (first == nullptr || second == nullptr) return 0;
    return first == second ? 1 : 0;
}

// The map that merges and label edits use: the shared formula map, or a check-box tree's own.
CExpressionMap* GetTreeFormulaMap() {
    CExpressionMap* map = GetManagerFormulaMap();
    return map != nullptr ? map : GetSharedFormulaMap();
}

static CExpressionMap* SharedMap() { return GetTreeFormulaMap(); }

CFormulaTree::CFormulaTree(const char* name, int mode, CWnd* owner, HIMAGELIST images)
    : m_mode(mode), m_dropTarget(this), m_owner(owner), m_name(name != nullptr ? name : ""), m_images(images) {}

CFormulaTree::~CFormulaTree() {
    if (FormulaTreeDropTarget::GetSourceTree() == this) FormulaTreeDropTarget::SetSourceTree(nullptr);
    m_dropTarget.Revoke();
    if (m_hWnd != NULL) {
        m_quiet = true;
        DestroyWindow();
    }
    FreeRecords();
}

BOOL CFormulaTree::CreateTree(CWnd* parent, UINT id) {
    const DWORD style = StyleOfMode(m_mode);
    if (m_mode == ModeDropDown) {
        if (!CreateEx(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "", style, 0, 0, 300, 200,
                      parent != nullptr ? parent->GetSafeHwnd() : NULL, NULL))
            return FALSE;
    } else if (!Create(style, CRect(0, 0, 10, 10), parent, id)) {
        return FALSE;
    }
    OnWindowMade();
    COLORREF colour = 0;
    if (g_background != nullptr && g_background(&colour)) ::SendMessageA(m_hWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour));
    return TRUE;
}

BOOL CFormulaTree::AttachToControl(UINT id, CWnd* dialog) {
    if (!SubclassDlgItem(id, dialog)) return FALSE;
    OnWindowMade();
    return TRUE;
}

void CFormulaTree::OnWindowMade() {
    if (m_images != NULL) SetImageList(m_images, TVSIL_NORMAL);
    m_dropTarget.Register(m_hWnd);
    if (GetStyle() & TVS_CHECKBOXES) m_mode = ModeCheckBox;
}

int CFormulaTree::GetKindOfName(const char* text) {
    static const struct { const char* name; int kind; } kinds[] = {
        {"技术指标", 1}, {"条件选股", 2}, {"交易系统", 4}, {"五彩Ｋ线", 8}, {kRecycleBin, 16}, {kUnionRoot, 17}};
    const CString name(text != nullptr ? text : "");
    for (const auto& k : kinds)
        if (name.CompareNoCase(k.name) == 0) return k.kind;
    return 0;
}

FormulaTreeItem* CFormulaTree::GetItemRecord(HTREEITEM item) const {
    if (m_hWnd == NULL || item == NULL) return nullptr;
    auto* data = reinterpret_cast<FormulaTreeItem*>(GetItemData(item));
    if (data == nullptr) return nullptr;
    // Item data that is not one of the tree's records (a condition of the formula tab) is no record.
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        if (m_records[i] == data) return data;
    return nullptr;
}

FormulaTreeItem* CFormulaTree::AddRecord(uint8_t kind, HTREEITEM item, CValue* holder) {
    auto* record = new FormulaTreeItem;
    record->kind = kind;
    record->item = item;
    record->holder = holder;
    m_records.Add(record);
    return record;
}

void CFormulaTree::FreeRecords() {
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) delete static_cast<FormulaTreeItem*>(m_records[i]);
    m_records.RemoveAll();
}

void CFormulaTree::ForgetRecordsBelow(HTREEITEM item) {
    for (; item != NULL; item = GetNextSiblingItem(item)) {
        SetItemData(item, 0);
        ForgetRecordsBelow(GetChildItem(item));
    }
}

FormulaTreeItem* CFormulaTree::FindItemOfExpression(const CExpression* formula, int option) {
    if (m_hWnd == NULL) return nullptr;
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        auto* record = static_cast<FormulaTreeItem*>(m_records[i]);
        CExpression* held = record->GetFormula();
        if (held == nullptr || (formula != nullptr && held != formula)) continue;
        if ((option & kSelectFound) != 0) {
            if (HTREEITEM parent = GetParentItem(record->item)) {
                Expand(parent, TVE_EXPAND);
                ::SendMessageA(m_hWnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(record->item));
                SelectItem(record->item);
            }
        }
        return record;
    }
    return nullptr;
}

FormulaTreeItem* CFormulaTree::SelectExpression(const CExpression* formula) {
    return FindItemOfExpression(formula, kSelectFound);
}

HTREEITEM CFormulaTree::FindFormulaItem(const CExpression* formula) {
    if (formula == nullptr) return NULL;
    FormulaTreeItem* record = FindItemOfExpression(formula);
    return record != nullptr ? record->item : NULL;
}

HTREEITEM CFormulaTree::FindRoot(const char* name) const {
    if (m_hWnd == NULL) return NULL;
    const CString wanted = name != nullptr && *name != '\0' ? CString(name) : m_name;
    for (HTREEITEM root = GetRootItem(); root != NULL; root = GetNextSiblingItem(root)) {
        CString text = GetItemText(root);
        if (text.Trim().CompareNoCase(wanted) == 0) return root;
    }
    return NULL;
}

HTREEITEM CFormulaTree::FindChildByText(HTREEITEM parent, const char* text) const {
    for (HTREEITEM child = GetChildItem(parent); child != NULL; child = GetNextSiblingItem(child)) {
        const FormulaTreeItem* record = GetItemRecord(child);
        if (record != nullptr && record->GetFormula() != nullptr) continue;
        if (GetItemText(child) == text) return child;
    }
    return NULL;
}

HTREEITEM CFormulaTree::FindGroup(const char* name, HTREEITEM root) const {
    if (m_hWnd == NULL || name == nullptr) return NULL;
    if (root != NULL) return FindChildByText(root, name);
    for (HTREEITEM each = GetRootItem(); each != NULL; each = GetNextSiblingItem(each)) {
        if (GetItemText(each) == kRecycleBin) continue;
        if (HTREEITEM group = FindChildByText(each, name)) return group;
    }
    return NULL;
}

int CFormulaTree::ListRootKinds(int* financeRoot, int* unionRoot) const {
    if (financeRoot != nullptr) *financeRoot = 0;
    if (unionRoot != nullptr) *unionRoot = 0;
    if (m_hWnd == NULL) return 0;
    int kinds = 0;
    for (HTREEITEM root = GetRootItem(); root != NULL; root = GetNextSiblingItem(root)) {
        const CString text = GetItemText(root);
        const int kind = GetKindOfName(text);
        if (kind == 1 || kind == 2 || kind == 4 || kind == 8) kinds |= kind;
        if (financeRoot != nullptr && text == kFinanceRoot) *financeRoot = 18;
        if (unionRoot != nullptr && kind == 17) *unionRoot = 17;
    }
    return kinds;
}

HTREEITEM CFormulaTree::GetRootOf(HTREEITEM item) const {
    if (item == NULL) return NULL;
    while (HTREEITEM parent = GetParentItem(item)) item = parent;
    return item;
}

bool CFormulaTree::IsInStandardRoot(HTREEITEM item) const {
    HTREEITEM root = GetRootOf(item);
    if (root == NULL) return true;
    const FormulaTreeItem* record = GetItemRecord(root);
    if (root == item && record != nullptr && record->GetFormula() != nullptr) return true;  // no root above it
    const int kind = GetKindOfName(GetItemText(root));
    return kind == 1 || kind == 2 || kind == 4 || kind == 8;
}

HTREEITEM CFormulaTree::InsertSorted(const char* text, HTREEITEM parent, int image, int selectedImage,
                                     FormulaTreeItem* record) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent != NULL ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    HTREEITEM item = InsertItem(&insert);
    if (record != nullptr) record->item = item;
    return item;
}

void CFormulaTree::Clear() {
    if (m_hWnd == NULL) {
        FreeRecords();
        return;
    }
    m_quiet = true;
    // No item may point at a freed record, not even for the notifications the deletes send.
    ForgetRecordsBelow(GetRootItem());
    FreeRecords();
    if (m_mode != ModeEmbedded) {
        DeleteAllItems();
    } else {
        for (HTREEITEM root = GetRootItem(); root != NULL;) {
            HTREEITEM next = GetNextSiblingItem(root);
            if (GetKindOfName(GetItemText(root)) != 0) DeleteItem(root);
            root = next;
        }
    }
    m_quiet = false;
}

void CFormulaTree::LoadOrBuild(CExpressionMap* map, const char* treeName, int type, int rootImage) {
    if (map == nullptr || m_hWnd == NULL) return;
    Clear();
    SetTreeName(treeName);
    if (!SaveOrLoad(1)) {
        Clear();  // what a damaged file gave up to its damage goes too: the map rebuilds it whole
        BuildFromMap(m_name, type, rootImage);
    }
    if (FindRoot(m_name) == NULL) InsertItem(m_name);
    if (FindRoot(kRecycleBin) == NULL) InsertItem(kRecycleBin);
    SelectItem(GetRootItem());
}

HTREEITEM CFormulaTree::BuildFromMap(const char* rootName, int type, int rootImage) {
    CExpressionMap* map = SharedMap();
    if (map == nullptr || m_hWnd == NULL) return NULL;
    TVINSERTSTRUCTA insert = {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(rootName != nullptr ? rootName : "");
    insert.item.iImage = insert.item.iSelectedImage = rootImage;
    HTREEITEM root = InsertItem(&insert);
    for (POSITION pos = map->GetStartPosition(); pos != nullptr;) {
        CString key;
        CObject* object = nullptr;
        map->GetNextAssoc(pos, key, object);
        auto* holder = static_cast<CValue*>(object);
        CExpression* formula = holder != nullptr ? holder->GetExpression() : nullptr;
        if (formula == nullptr || formula->m_kind != type) continue;
        const int image = formula->TestFlags(1) ? 3 : 4;
        InsertSorted(JoinLabel(key, formula->GetDescription(), "-"), root, image, image,
                     AddRecord(FormulaTreeItem::KindFormula, NULL, holder));
    }
    return root;
}

HTREEITEM CFormulaTree::InsertNode(HTREEITEM parent, const FormulaTreeNode* node, int flags, int secondFilter) {
    if (node == nullptr || m_hWnd == NULL) return NULL;
    CExpressionMap* map = SharedMap();
    CObject* found = nullptr;
    if (map == nullptr || !map->Lookup(MakeFormulaKey(node->text, node->type), found)) found = nullptr;
    auto* holder = static_cast<CValue*>(found);
    CExpression* formula = holder != nullptr ? holder->GetExpression() : nullptr;
    if (formula == nullptr) {
        if (node->kind != FormulaTreeNode::KindRoot && node->kind != FormulaTreeNode::KindGroup) return NULL;
        return InsertSorted(node->text, parent, node->image, node->selectedImage, AddRecord(node->kind, NULL, nullptr));
    }
    const uint32_t low = static_cast<uint32_t>(flags) & 0xFFFF;
    if (low != 0 && formula->TestFlags(low) == 0) return NULL;
    if (secondFilter != 0 && formula->TestFlags(static_cast<uint32_t>(secondFilter)) == 0) return NULL;
    const int image = GetFormulaTypeImage(formula->m_kind);
    HTREEITEM item = InsertSorted(JoinLabel(formula->GetName(), formula->GetDescription(), "-"), parent, image, image,
                                  AddRecord(node->kind, NULL, holder));
    if (item != NULL && node->stateMask != 0) SetItemState(item, node->state, node->stateMask);
    return item;
}

CExpressionMap* CFormulaTree::MergeMap() const {
    if (m_mode == ModeCheckBox && m_pOwnMap != nullptr) return m_pOwnMap;
    return SharedMap();
}

HTREEITEM CFormulaTree::MergeNode(HTREEITEM parent, FormulaTreeNode* node, int flags) {
    if (node == nullptr) return NULL;
    CValue* holder = node->holder;
    CExpression* formula = holder != nullptr ? holder->GetExpression() : nullptr;
    if (holder == nullptr && node->kind != FormulaTreeNode::KindRoot && node->kind != FormulaTreeNode::KindGroup) return NULL;
    const bool leaf = node->kind != FormulaTreeNode::KindRoot && node->kind != FormulaTreeNode::KindGroup;
    if (leaf && formula != nullptr && !formula->GetName().IsEmpty()) {
        if (CExpressionMap* map = MergeMap()) {
            const CString key = formula->GetKey();
            StopFormulaMapReaders();  // no search reads the map while it changes
            CObject* stored = nullptr;
            if (map->Lookup(key, stored) && stored != nullptr && stored != holder) {
                // The stored holder and its formula object stay (charts and other trees point at
                // both); the formula takes the node's definition in place.
                auto* kept = static_cast<CValue*>(stored);
                if (kept->IsKindOf(RUNTIME_CLASS(CExpValue))) static_cast<CExpValue*>(kept)->CopyFormula(formula);
                delete holder;
                node->holder = holder = kept;
            } else if (stored == nullptr) {
                map->SetAt(key, holder);
            }
        }
    }
    const int type = node->type;
    const int addFlags = flags | (m_mode == ModeCheckBox ? kAddMarkExisting : 0);
    if (node->kind == FormulaTreeNode::KindRoot) return AddFormulaItem(node->text, type, nullptr, nullptr, NULL, addFlags);
    if (node->kind == FormulaTreeNode::KindGroup) return AddFormulaItem(nullptr, type, node->text, nullptr, parent, addFlags);
    return AddFormulaItem(nullptr, type, nullptr, holder, parent, addFlags);
}

HTREEITEM CFormulaTree::AddFormulaItem(const char* rootName, int type, const char* groupName, CValue* holder,
                                       HTREEITEM parent, int flags) {
    if (m_hWnd == NULL) return NULL;
    HTREEITEM under = parent;
    if (under == NULL) {
        const char* name = rootName != nullptr && *rootName != '\0' ? rootName : m_name.GetString();
        under = FindRoot(name);
        if (under == NULL) {
            TVINSERTSTRUCTA insert = {};
            insert.hParent = TVI_ROOT;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
            insert.item.pszText = const_cast<LPSTR>(name);
            insert.item.iImage = insert.item.iSelectedImage = 27;
            insert.item.state = insert.item.stateMask = TVIS_BOLD;
            under = InsertItem(&insert);
        }
    }
    if (groupName != nullptr && *groupName != '\0') {
        HTREEITEM group = FindChildByText(under, groupName);
        if (group == NULL) group = InsertSorted(groupName, under, 28, 28, AddRecord(FormulaTreeItem::KindGroup, NULL, nullptr));
        under = group;
    }
    CExpression* formula = holder != nullptr ? holder->GetExpression() : nullptr;
    if (holder == nullptr) return under;
    const int image = GetFormulaTypeImage(type);
    const CString text = formula != nullptr ? JoinLabel(formula->GetName(), formula->GetDescription(), "  ") : CString();
    FormulaTreeItem* record = AddRecord(FormulaTreeItem::KindFormula, NULL, holder);
    HTREEITEM item = InsertSorted(text, under, image, image, record);
    bool bold = formula != nullptr && formula->TestFlags(1) != 0;
    if (formula != nullptr && (m_mode == ModeCheckBox || (flags & kAddMarkExisting) != 0)) {
        CObject* existing = nullptr;
        CExpressionMap* shared = SharedMap();
        bold = bold || (shared != nullptr && LookupFormula(shared, formula->GetName(), type, existing) && existing != nullptr);
    }
    if (bold) SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    return item;
}

HTREEITEM CFormulaTree::AddFormulaItem(const char* group, int type, CValue* holder) {
    return AddFormulaItem(nullptr, type, group != nullptr && *group != '\0' ? group : kOtherGroup, holder);
}

void CFormulaTree::ExpandBranch(HTREEITEM item, UINT code) {
    if (m_hWnd == NULL) return;
    if (item == NULL) {
        for (HTREEITEM root = GetRootItem(); root != NULL; root = GetNextSiblingItem(root)) ExpandBranch(root, code);
        return;
    }
    Expand(item, code);
    for (HTREEITEM child = GetChildItem(item); child != NULL; child = GetNextSiblingItem(child)) ExpandBranch(child, code);
}

CString CFormulaTree::GetDefaultFilePath() const {
    CString path = GetFolderPath(kFolderSetting);
    path += m_name;
    path += ".exp";
    return path;
}
