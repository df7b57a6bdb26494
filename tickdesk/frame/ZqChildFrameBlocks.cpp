// The block commands 26201-28401, the block pop-ups, blocks named by other windows and the
// import of a block from a text file.
#include <cstring>
#include <fstream>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/skin/CatchScreenDlg.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/BlockImportText.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameMenuIds.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/OrnDlgSrvCondition.h"

namespace {

constexpr int kReportPageType = 26201;
constexpr char kSystemStockPool[] = "系统股票池";
constexpr uint32_t kStockPoolCommand = 27190;
constexpr char kCommonBlocksSection[] = "常用板块";
constexpr int kOpenBlockCode = 4101;
constexpr int kSuperStockPageType = 28495;

bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

// The one 系统选股 dialog of the program; it clears the slot when it goes.
OrnDlgSrvCondition* g_pSrvCondition = nullptr;

}  // namespace

OrnDlgSrvCondition* GetServerConditionDialog() { return g_pSrvCondition; }

void CZqChildFrame::OpenServerConditionDialog()
{
    if (g_pSrvCondition != nullptr) {
        if (g_pSrvCondition->GetSafeHwnd() != NULL) {
            g_pSrvCondition->ShowWindow(SW_RESTORE);
            ::SetActiveWindow(g_pSrvCondition->GetSafeHwnd());
            return;
        }
        delete g_pSrvCondition;  // a dialog whose window could not be made
        g_pSrvCondition = nullptr;
    }
    new OrnDlgSrvCondition(this, &g_pSrvCondition);
}

void CZqChildFrame::OpenBlockByName(LPCSTR lpszName)
{
    static const UINT dragMessage = ::RegisterWindowMessageA("Compile Drag Data");
    DragStockInfo record;
    record.SetText(lpszName);
    AfxSendInProcess(m_hWnd, dragMessage, kOpenBlockCode, reinterpret_cast<LPARAM>(&record));
}

void CZqChildFrame::SendSystemStockPoolRequest()
{
    // The screening dialog's condition request, with the command as requester.
    const auto packet = BuildConditionRequest(kSystemStockPool, kStockPoolCommand, AdvanceRequestSequence(1));
    CZqChildFrame* pActive = GetActiveChildFrame();
    (pActive != nullptr ? pActive : this)->SendRequest(packet.data(), static_cast<int>(packet.size()), 1, 1);
}

// The block of key index of section "常用板块" in the block-definition files; empty beyond them.
CString CZqChildFrame::GetCommonBlockName(int nIndex)
{
    const CString folder = GetFolderPath(kFolderBlock);
    CStringArray keys;
    CPublicData::ReadIniSectionNames(kCommonBlocksSection, keys, folder + "UsrDefblock.def", folder + "block.def");
    return nIndex >= 0 && nIndex < keys.GetSize() ? keys[nIndex] : CString();
}

void CZqChildFrame::OnBlockCommand(UINT nId)
{
    m_nBlockCommand = static_cast<int>(nId);
    MainCommandServices& services = GetMainCommandServices();
    switch (nId) {
    case 26227:
        return;
    case 27189:
        OpenServerConditionDialog();
        return;
    case 27190:
        SendSystemStockPoolRequest();
        OpenBlockByName(kSystemStockPool);
        return;
    case 27191: {
        CCatchScreenDlg dialog(this);
        dialog.DoModal();
        return;
    }
    case 27331: {
        CString text;
        text.Format("%i;%i", 272, 74);
        services.RunMenuCommandText(GetActiveCutPage(), text);
        return;
    }
    default:
        break;
    }
    if (InRange(nId, 26257, 26262)) {
        if (nId == 26257)
            return;
        const CString block = GetCommonBlockName(static_cast<int>(nId) - 26258);
        if (!block.IsEmpty())
            GetPublicData()->AddStocksToBlock(block, kBlockAddStock, nullptr, "", FALSE);
        return;
    }
    if (InRange(nId, 26565, 26575)) {
        CPublicData* pData = GetPublicData();
        pData->LoadSystemBlockNames();
        const CString block = pData->GetSystemBlockName(static_cast<int>(nId) - 26565);
        if (!block.IsEmpty())
            pData->AddStocksToBlock(block, kBlockAddStock, nullptr, "", FALSE);
        return;
    }
    if (nId == kRankItemsCommand) {
        GetSettingsDialogServices().RunDisplayFieldsDialog(this, kRankItemsFieldsTemplate);
        return;
    }
    CViewCutPage* pTarget = GetActiveCutPage();
    const bool reportOnly = InRange(nId, 27221, 27280);
    if (reportOnly || pTarget == nullptr || IsViewOfClass(pTarget, "CViewInfo")) {
        CZqChildFrame* pFrame = GetFrameDragServices().FindPageFrame(kReportPageType);
        pTarget = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
    }
    if (pTarget != nullptr)
        services.PageBlockCommand(pTarget, nId);
}

int CZqChildFrame::ImportBlockFile(LPCSTR)
{
    MainCommandServices& services = GetMainCommandServices();
    CString block = services.GetCurrentTabBlock(GetActiveCutPage());
    if (block.IsEmpty())
        block = "自选股";
    CString path;
    if (!services.ChooseImportFile(this, path))
        return 0;
    return ImportBlockFromPath(path, block);
}

int CZqChildFrame::ImportBlockFromPath(const CString& path, const CString& block)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size{};
    if (file == INVALID_HANDLE_VALUE || !::GetFileSizeEx(file, &size) ||
        static_cast<unsigned long long>(size.QuadPart) > kMaxBlockImportBytes) {
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
        FrameMessageBox("导入板块失败, 请重试!", "提示", MB_OK | MB_ICONWARNING);
        return -1;
    }
    std::vector<char> text(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    bool failed = false;
    while (done < text.size()) {
        DWORD piece = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(text.size() - done, 1u << 20));
        if (!::ReadFile(file, text.data() + done, want, &piece, nullptr)) {
            failed = true;
            break;
        }
        if (piece == 0)
            break;
        done += piece;
    }
    ::CloseHandle(file);
    if (failed) {
        FrameMessageBox("导入板块失败, 请重试!", "提示", MB_OK | MB_ICONWARNING);
        return -1;
    }
    if (done == 0)
        return 0;
    CPtrArray stocks;
    for (const StockKey& key : ParseBlockImportText(text.data(), done)) {
        if (StockEntry* pStock = FindStock(&key, false))
            stocks.Add(pStock);
    }
    if (stocks.GetSize() == 0)
        return 0;
    GetPublicData()->AddStocksToBlock(block, kBlockAddStocks, &stocks, "", FALSE);
    return static_cast<int>(stocks.GetSize());
}

LRESULT CZqChildFrame::OnAllMenuMessage(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 || !AcceptCurrentMessage(wParam, lParam))
        return 0;
    const auto* pRecord = reinterpret_cast<const AllMenuMessageRecord*>(lParam);
    const CString text = pRecord->text != nullptr ? CString(pRecord->text) : CString();
    if (text.IsEmpty())
        return 0;
    const UINT id = static_cast<UINT>(wParam);
    if (InRange(id, 41237, 41437)) {
        OpenBlockByName(text);
        return 1;
    }
    if (!InRange(id, 40625, 40645))
        return 0;
    // A plain file name only: the pool's path stays inside its folder.
    if (text.FindOneOf("\\/:") >= 0 || text.Find("..") >= 0)
        return 0;
    auto* pSplit = dynamic_cast<CChildFrameSplit*>(GetFrameDragServices().FindPageFrame(kSuperStockPageType));
    CViewCutPage* pPage = pSplit != nullptr ? pSplit->GetActiveCutPage() : nullptr;
    if (pPage == nullptr)
        return 0;
    GetMainCommandServices().HideTopPage(pPage);
    pSplit->ActivateFrame(-1);
    pSplit->OpenStockPool(GetFolderPath(kFolderSplitStockPoolDir) + text, 0, 0, 0);
    return 1;
}
