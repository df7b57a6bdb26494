#include "formulaui/manager/DlgFormulaImport.h"
#include <commctrl.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/OldFormulaRecord.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/DlgPassword.h"
#include "formulaui/manager/DlgSameName.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "formulaui/manager/ManagerImages.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

constexpr UINT kTreePick = WM_USER + 103;
constexpr char kExportPrompt[] = "请在要输出的公式名前或公式组前打钩。";
constexpr char kSameNamePrompt[] = "系统存在同名公式,再次点击名称可以更名。";
constexpr char kOther[] = "其它";

CString BlockText(const std::vector<uint8_t>& bytes, const OldBlockSpan& span)
{
    if (span.length == 0 || span.DataOffset() > bytes.size() || bytes.size() - span.DataOffset() < span.length)
        return CString();
    const char* data = reinterpret_cast<const char*>(bytes.data() + span.DataOffset());
    CString text(data, static_cast<int>(span.length));
    return CString(text.GetString());  // cut at a NUL
}

// The key character of the private map and the root by the older layout's type code.
struct OldKind {
    char key;
    const char* root;
    int type;
};
OldKind KindOfTypeCode(int32_t code)
{
    switch (code) {
    case 1: return {'2', "交易系统", 4};
    case 3:
    case 4: return {'1', "技术指标", 1};
    case 5: return {'4', "五彩Ｋ线", 8};
    case 0: return {'3', "条件选股", 2};
    default: return {'3', kOther, 1};
    }
}

// The formula of the same name the first shared map holds, or null.
CExpression* ExistingFormula(const CExpression* formula)
{
    CExpressionMap* map = GetManagerFormulaMap();
    CObject* entry = nullptr;
    if (formula == nullptr || map == nullptr || !LookupFormula(map, formula->GetName(), formula->m_kind, entry) ||
        entry == nullptr)
        return nullptr;
    return static_cast<CValue*>(entry)->GetExpression();
}

CString FullName(const CExpression* formula);

}  // namespace

void CDlgFormulaImport::ShowTickBoxes(HTREEITEM first)
{
    for (HTREEITEM item = first; item != NULL; item = m_tree.GetNextSiblingItem(item)) {
        if ((m_tree.GetItemState(item, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) == 0)
            m_tree.SetCheck(item, CFormulaTree::CheckNone);
        ShowTickBoxes(m_tree.GetChildItem(item));
    }
}

namespace {

CString FullName(const CExpression* formula)
{
    const CString description = formula->GetDescription();
    return description.IsEmpty() ? formula->GetName() : formula->GetName() + " - " + description;
}

}  // namespace

CDlgFormulaImport::CDlgFormulaImport(CDlgFormulaMan* manager, const OldImportEntries* oldEntries, uint16_t flags,
                                     const CString& fileName, int mode, CWnd* parent)
    : CVelBaseDialog(kFormulaImportTemplate, parent != nullptr ? parent : manager), m_manager(manager),
      m_oldEntries(oldEntries), m_flags(flags), m_fileName(fileName), m_mode(mode),
      m_tree("", CFormulaTree::ModeCheckBox, manager, GetFormulaTreeImages())
{
}

CDlgFormulaImport::~CDlgFormulaImport() { FreeMap(); }

void CDlgFormulaImport::FreeMap()
{
    if (m_map == nullptr)
        return;
    // The tree's records point into the map: they go first.
    if (m_tree.GetSafeHwnd() != NULL)
        m_tree.Clear();
    m_tree.SetOwnMap(nullptr);
    m_map = DestroyMap(m_map, true);
}

BOOL CDlgFormulaImport::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_tree.AttachToControl(kTree, this);
    m_tree.SetMode(CFormulaTree::ModeCheckBox);
    COLORREF background = 0;
    if (CFormulaTree::GetBackground(&background))
        TreeView_SetBkColor(m_tree.m_hWnd, background);
    if (CImageList* checks = GetCheckStateImages())
        m_tree.SetImageList(checks->GetSafeHandle(), TVSIL_STATE);
    m_tree.SetOwnerWindow(m_manager);
    try {
        if (m_mode == ModeImport) {
            m_map = new CExpressionMap();
            m_tree.SetOwnMap(m_map);
            if (m_oldEntries != nullptr && m_oldEntries->bytes != nullptr) {
                for (const OldEntryRecord& entry : m_oldEntries->records)
                    ConvertOldEntry(m_map, m_flags, entry, *m_oldEntries->bytes, &m_tree);
            } else if (!m_fileName.IsEmpty()) {
                m_tree.SaveOrLoad(1, m_fileName, nullptr, m_flags & kTemporary);
            }
        } else {
            if (!m_fileName.IsEmpty())
                SetWindowText(" 输出公式 - \" " + m_fileName + " \"");
            if (m_manager != nullptr)
                m_manager->CopyTreesInto(&m_tree, CFormulaTree::kCopyFromManager);
            m_prompt = kExportPrompt;
            ::SetDlgItemTextA(m_hWnd, kPrompt, m_prompt);
        }
        // Every item with its tick box, the formulas in view at once below their roots and groups.
        ShowTickBoxes(m_tree.GetRootItem());
        m_tree.ExpandBranch(NULL, TVE_EXPAND);
    } catch (...) {
        OnOK();
        return TRUE;
    }
    return TRUE;
}

CValue* CDlgFormulaImport::ConvertOldEntry(CExpressionMap* map, uint16_t flags, const OldEntryRecord& entry,
                                           const std::vector<uint8_t>& bytes, CFormulaTree* tree)
{
    if (map == nullptr || entry.name.IsEmpty())
        return nullptr;
    const OldKind kind = KindOfTypeCode(entry.typeCode);
    CString name = entry.name;
    CString key = CString(kind.key) + name;
    CObject* found = nullptr;
    CExpValue* holder = nullptr;
    if (map->Lookup(key, found) && found != nullptr) {
        if (flags & kAnswerOverwrite) {
            holder = static_cast<CExpValue*>(found);
            holder->Reset();
        } else {
            name = MakeUniqueName(key, name, map);
            key = CString(kind.key) + name;
        }
    }
    const bool reused = holder != nullptr;
    if (!reused) {
        holder = new CExpValue();
        map->SetAt(key, holder);
    }
    auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
    holder->SetFormula(formula);
    OldFormulaRecord record;
    record.kind = entry.typeCode;
    record.source = BlockText(bytes, entry.text1);
    record.description = BlockText(bytes, entry.text2);
    record.notes = BlockText(bytes, entry.text3);
    formula->ImportOldRecord(&record);
    formula->SetName(name);
    if (flags & kTemporary)
        formula->AddFlags(kFormulaNotStored);
    if (!reused && tree != nullptr) {
        const CString group = entry.hasGroup ? BlockText(bytes, entry.group) : CString();
        tree->AddFormulaItem(kind.root, kind.type, group.IsEmpty() ? kOther : group.GetString(), holder);
    }
    return holder;
}

LRESULT CDlgFormulaImport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kTreePick) {
        // The pick carries a record's address: only the tree of this process sends it.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        return OnItemChosen(reinterpret_cast<const FormulaTreeItem*>(lParam));
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

LRESULT CDlgFormulaImport::OnItemChosen(const FormulaTreeItem* record)
{
    // Only records of this dialog's tree are read.
    if (record == nullptr || record->kind != FormulaTreeItem::KindFormula || record->item == NULL ||
        m_tree.GetItemRecord(record->item) != record)
        return 0;
    const CExpression* formula = record->GetFormula();
    if (formula == nullptr)
        return 0;
    if (m_mode == ModeImport) {
        const bool same = ExistingFormula(formula) != nullptr;
        m_prompt = same ? kSameNamePrompt : "";
        ::SetDlgItemTextA(m_hWnd, kPrompt, m_prompt);
        ::ShowWindow(::GetDlgItem(m_hWnd, kSameNameContent), same ? SW_SHOW : SW_HIDE);
        ::CheckDlgButton(m_hWnd, kSameNameContent, BST_UNCHECKED);
    }
    ShowFormula(formula);
    return 0;
}

void CDlgFormulaImport::ShowFormula(const CExpression* formula)
{
    ::SetDlgItemTextA(m_hWnd, kFullName, formula != nullptr ? FullName(formula).GetString() : "");
    ::SetDlgItemTextA(m_hWnd, kNotes, formula != nullptr ? formula->GetNotes().GetString() : "");
    ::SetDlgItemTextA(m_hWnd, kSource, formula != nullptr ? formula->GetSource().GetString() : "");
}

void CDlgFormulaImport::OnSameNameContent()
{
    const FormulaTreeItem* record = m_tree.GetItemRecord(m_tree.GetSelectedItem());
    CExpression* own = record != nullptr ? record->GetFormula() : nullptr;
    if (own == nullptr)
        return;
    if (::IsDlgButtonChecked(m_hWnd, kSameNameContent) != BST_CHECKED) {
        m_tree.EnableWindow(TRUE);
        ShowFormula(own);
        return;
    }
    CExpression* existing = ExistingFormula(own);
    if (existing == nullptr) {
        ::CheckDlgButton(m_hWnd, kSameNameContent, BST_UNCHECKED);
        return;
    }
    // A locked formula shows nothing of itself without its password.
    if (existing->IsPasswordProtected()) {
        CDlgPassword password(this, "请输入公式密码", existing->GetName(), 0);
        password.m_pFormula = existing;
        if (password.DoModal() != IDOK) {
            ::CheckDlgButton(m_hWnd, kSameNameContent, BST_UNCHECKED);
            return;
        }
    }
    m_tree.EnableWindow(FALSE);
    ShowFormula(existing);
}

BOOL CDlgFormulaImport::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kSameNameContent && HIWORD(wParam) == BN_CLICKED) {
        OnSameNameContent();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgFormulaImport::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_tree.GetSafeHwnd() != NULL) {
        if (pMsg->wParam == VK_RETURN) {
            // Enter is the tree's (its label edit ends with it), never a press of 确定.
            if (::GetFocus() == m_tree.m_hWnd)
                m_tree.SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            else
                ::DispatchMessageA(pMsg);
            return TRUE;
        }
        if (pMsg->wParam == VK_F2) {
            if (HTREEITEM item = m_tree.GetSelectedItem())
                ::SendMessageA(m_tree.m_hWnd, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item));
            return TRUE;
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

INT_PTR CDlgFormulaImport::AskSameName()
{
    int policy = m_flags;
    CDlgSameName dialog(this, &policy);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        m_flags = static_cast<uint16_t>((m_flags & ~0x7) | (policy & 0x7));
    return result;
}

bool CDlgFormulaImport::ImportTicked(bool quiet)
{
    if (m_manager == nullptr)
        return false;
    const int scope = (m_flags & kAllItems) | 0x8;
    const bool answered = quiet && (m_flags & kAnswerOverwrite) != 0;
    if (!answered && m_tree.FindSameName(scope) == 8) {
        if (AskSameName() != IDOK || (m_flags & kAnswerBack) != 0)
            return false;
    }
    // The quick list is emptied only now: the formulas placed add themselves back.
    m_manager->NotifyQuickList(nullptr, 'd');
    m_tree.ImportInto(m_manager, m_flags, false);
    return true;
}

bool CDlgFormulaImport::ExportTicked()
{
    std::vector<FormulaTreeNode> nodes;
    m_tree.CollectItems(nodes);
    if (SaveFormulaExportFile(m_fileName, "输出公式", nodes) == 1)
        return true;
    CString text;
    text.Format("公式文件%s不能写入!", m_fileName.GetString());
    ShowFormulaPrompt(m_hWnd, text, "提示", MB_OK | MB_ICONWARNING);
    return false;
}

void CDlgFormulaImport::OnOK()
{
    try {
        if (m_mode == ModeImport) {
            if (!ImportTicked(false))
                return;
        } else if (!ExportTicked()) {
            return;
        }
    } catch (...) {
        ShowFormulaPrompt(m_hWnd, m_mode == ModeImport ? "引入公式失败!" : "输出公式失败!", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    FreeMap();
    CVelBaseDialog::OnOK();
}

void CDlgFormulaImport::OnCancel()
{
    FreeMap();
    CVelBaseDialog::OnCancel();
}
