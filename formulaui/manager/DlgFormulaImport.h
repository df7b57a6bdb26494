// CDlgFormulaImport: "引入公式" / "输出公式", the formulas of an import file (or of the older
// layout's entries), or of every manager tree for an export, in one tree with a tick box per
// item; the chosen formula's texts beside it. OK brings the ticked formulas into the manager
// (asking about formulas of the same name) or writes them to the export file.
#pragma once
#include <cstdint>
#include <vector>
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/OldFormulaLayout.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgFormulaMan;
class CExpression;
class CExpressionMap;

inline constexpr UINT kFormulaImportTemplate = 307;

// Enters request 0x910 (import a named file) in the manager's table of tool openers.
void InstallFormulaImportTool();

// The older layout's entries with the bytes they point into.
struct OldImportEntries {
    const std::vector<uint8_t>* bytes = nullptr;
    std::vector<OldEntryRecord> records;
};

class CDlgFormulaImport : public CVelBaseDialog {
public:
    enum : UINT {
        kTree = 1557,
        kSameNameContent = 1452,
        kFullName = 1089,
        kNotes = 1004,
        kSource = 1053,
        kPrompt = 1566,
    };
    enum Mode { ModeExport = 0, ModeImport = 1 };
    // The flag word's bits: the answer to the same-name question, all items, temporary.
    enum : uint16_t { kAnswerOverwrite = 0x1, kAnswerRename = 0x2, kAnswerBack = 0x4, kAllItems = 0x10, kTemporary = 0x8000 };

    CDlgFormulaImport(CDlgFormulaMan* manager, const OldImportEntries* oldEntries, uint16_t flags, const CString& fileName,
                      int mode = ModeImport, CWnd* parent = nullptr);
    ~CDlgFormulaImport() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    // The ticked formulas into the manager; false when the user went back from the same-name
    // question (asked unless the flags answer it already with overwrite, when quiet).
    bool ImportTicked(bool quiet);
    // The ticked formulas into the export file; false (after a message) when it was not written.
    bool ExportTicked();
    void OnSameNameContent();
    LRESULT OnItemChosen(const FormulaTreeItem* record);

    CFormulaTree& Tree() { return m_tree; }
    uint16_t Flags() const { return m_flags; }
    CExpressionMap* PrivateMap() const { return m_map; }

    // Older-layout entry into a formula of the private map and the tree; null when dropped.
    static CValue* ConvertOldEntry(CExpressionMap* map, uint16_t flags, const OldEntryRecord& entry,
                                   const std::vector<uint8_t>& bytes, CFormulaTree* tree);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The same-name question (CDlgSameName); IDOK when answered, its answer in the flags.
    virtual INT_PTR AskSameName();

private:
    void ShowFormula(const CExpression* formula);
    void ShowTickBoxes(HTREEITEM first);
    void FreeMap();

    CDlgFormulaMan* m_manager;
    const OldImportEntries* m_oldEntries;
    uint16_t m_flags;
    CString m_fileName;
    int m_mode;
    CFormulaTree m_tree;
    CExpressionMap* m_map = nullptr;
    CString m_prompt;
};
