// The manager's 输出, 引入 and 临时引入, and the import of a named file for request 0x910.
#include <memory>
#include "formulaui/manager/DlgFormulaImport.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaFilePrompt.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaToolOpeners.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "formulaui/manager/OldFormulaLayout.h"
#include "formula/engine/OpenExpressRequest.h"

namespace {

constexpr uint16_t kTemporaryImport = CDlgFormulaImport::kTemporary;
constexpr int kRequestImportFile = 0x910;

LRESULT OpenImportFile(CDlgFormulaMan* manager, OpenExpressRequest* request)
{
    if (manager == nullptr || request == nullptr || request->text == nullptr)
        return 0;
    return manager->ImportFormulaFile(request->text, static_cast<uint16_t>(request->first));
}

}  // namespace

void InstallFormulaImportTool() { RegisterFormulaToolOpener(kRequestImportFile, &OpenImportFile); }

void CDlgFormulaMan::OnExport()
{
    CString name;
    if (PromptFormulaFile(false, name, m_hWnd) != 1)
        return;
    CDlgFormulaImport dialog(this, nullptr, m_wFlags, name, CDlgFormulaImport::ModeExport);
    dialog.DoModal();
}

void CDlgFormulaMan::OnTempImport()
{
    m_wFlags |= kTemporaryImport;
    OnImport();
}

void CDlgFormulaMan::OnImport()
{
    // 临时引入 sets the bit for its own run: a plain 引入 is permanent again.
    const bool temporary = (m_wFlags & kTemporaryImport) != 0;
    CString name;
    if (PromptFormulaFile(true, name, m_hWnd) != 1) {
        m_wFlags &= static_cast<WORD>(~kTemporaryImport);
        return;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFormulaFile(name, bytes)) {
        m_wFlags &= static_cast<WORD>(~kTemporaryImport);
        return;
    }
    const int content = ImportOldFormat(bytes);
    if (content == 2) {
        bytes.clear();
        CDlgFormulaImport dialog(this, nullptr, m_wFlags, name, CDlgFormulaImport::ModeImport);
        if (dialog.DoModal() == IDOK)
            RefreshEmbeddedTrees(CFormulaTree::kCopyFromManager);
    } else if (content == 0) {
        ShowFormulaPrompt(m_hWnd, "不可识别的文件格式", "提示", MB_OK | MB_ICONINFORMATION);
    }
    if (temporary)
        m_wFlags &= static_cast<WORD>(~kTemporaryImport);
}

int CDlgFormulaMan::ImportOldFormat(const std::vector<uint8_t>& bytes)
{
    OldImportEntries entries;
    entries.bytes = &bytes;
    switch (RecognizeImportBuffer(bytes.data(), bytes.size(), &entries.records)) {
    case kImportArchive: return 2;
    case kImportOldLayout: {
        CDlgFormulaImport dialog(this, &entries, m_wFlags, CString(), CDlgFormulaImport::ModeImport);
        dialog.DoModal();
        return 1;
    }
    default: return 0;
    }
}

int CDlgFormulaMan::ImportFormulaFile(const char* fileName, uint16_t flags)
{
    if (fileName == nullptr || *fileName == '\0')
        return 0;
    std::vector<uint8_t> bytes;
    if (!ReadFormulaFile(fileName, bytes) || bytes.empty())
        return 0;
    bytes.clear();
    auto dialog = std::make_unique<CDlgFormulaImport>(this, nullptr, flags, fileName, CDlgFormulaImport::ModeImport);
    // Hidden: its start loads the file; the import runs at once.
    if (!dialog->Create(kFormulaImportTemplate, this))
        return 0;
    int imported = 0;
    try {
        imported = dialog->ImportTicked(true) ? 1 : 0;
    } catch (...) {
        imported = 0;
    }
    if (imported == 1)
        RefreshEmbeddedTrees(CFormulaTree::kCopyFromManager);
    dialog->DestroyWindow();
    return imported;
}
