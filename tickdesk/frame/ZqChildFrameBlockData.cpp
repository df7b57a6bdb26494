// The frame's commands on the self-selected block, the templates and the market files.
#include <windows.h>
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/FolderTree.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/RequestSequence.h"
#include "tickdesk/frame/ChangePasswordRequest.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/InitFolderAside.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr char kSelfBlockDefault[] = "自选板块";
// The quote server first, then the other kinds when requests go to several servers.
constexpr int kQuoteServerKind = 258;
const int kOtherServerKinds[] = {267, 264, 265, 263, 266};

// Copies source beside target under a temporary name, then replaces target with it.
bool ReplaceFileFromCopy(const CString& source, const CString& target)
{
    if (::GetFileAttributesA(source) == INVALID_FILE_ATTRIBUTES)
        return false;
    const CString temporary = target + ".new";
    if (!::CopyFileA(source, temporary, FALSE))
        return false;
    if (!::MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(temporary);
        return false;
    }
    return true;
}

// The InitDat folder of the program, only when it lies inside the program's own folder.
bool IsOwnInitFolder(const CString& folder)
{
    const CString program = GetModuleFolder();
    if (folder.IsEmpty() || program.GetLength() < 3 || folder.GetLength() <= program.GetLength())
        return false;
    if (folder.Left(program.GetLength()).CompareNoCase(program) != 0)
        return false;
    if (folder.Find("..") >= 0)
        return false;
    CString tail = folder.Mid(program.GetLength());
    tail.TrimRight('\\');
    return tail.CompareNoCase("InitDat") == 0 || tail.Right(8).CompareNoCase("\\InitDat") == 0;
}

}  // namespace

CString CZqChildFrame::GetSelfSelectedBlockName()
{
    CString name = GetPublicData()->GetSelfBlockName();
    return name.IsEmpty() ? CString(kSelfBlockDefault) : name;
}

int CZqChildFrame::ToggleSelfSelected(CViewCutPage* pPage)
{
    StockEntry* pStock = pPage != nullptr ? GetMainCommandServices().GetPageStock(pPage) : nullptr;
    if (pStock == nullptr)
        return 0;
    CPublicData* pData = GetPublicData();
    const CString block = GetSelfSelectedBlockName();
    int result = 0;
    if (!pData->ReadBlockFile(nullptr, block, TRUE, &pStock->key, nullptr, nullptr)) {
        // As a list, so that a self-selected block without a file yet is made.
        CPtrArray one;
        one.Add(pStock);
        result = pData->AddStocksToBlock(block, kBlockAddStocks, &one, nullptr, FALSE) != 0 ? 1 : 0;
    } else {
        CPtrArray stocks;
        pData->ReadBlockFile(&stocks, block, FALSE, nullptr, nullptr, nullptr);
        for (INT_PTR i = 0; i < stocks.GetSize(); ++i) {
            const auto* pEntry = static_cast<const StockEntry*>(stocks[i]);
            if (pEntry != nullptr && pEntry->key == pStock->key) {
                stocks.RemoveAt(i);
                break;
            }
        }
        // One replacement, so a stop part-way never leaves the user's block empty.
        result = pData->ReplaceBlockStocks(block, stocks) >= 0 ? 2 : 0;
    }
    GetMainCommandServices().ReloadSelfSelectedCodes();
    return result;
}

int CZqChildFrame::RestoreDefaultTemplates()
{
    const CString folder = GetFolderPath(kFolderSetting);
    static const char* const kTemplates[] = {"ColorTempl.cfg", "FontTempl.cfg"};
    bool complete = true;
    for (const char* name : kTemplates) {
        if (::GetFileAttributesA(folder + name + ".bak") == INVALID_FILE_ATTRIBUTES)
            complete = false;
    }
    // A missing copy touches nothing; a failed copy leaves that template as it was.
    for (const char* name : kTemplates) {
        if (complete && !ReplaceFileFromCopy(folder + name + ".bak", folder + name))
            complete = false;
    }
    CString caption;
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain->IsWindow())
        pMain->GetWindowText(caption);
    FrameMessageBox(complete ? "恢复默认设置成功,重新运行软件." : "恢复默认设置失败.", caption, MB_OK);
    return complete ? 1 : 0;
}

int CZqChildFrame::ReinitialiseData()
{
    // Without a server nothing would replace the files.
    if (!HasServerConnection())
        return 0;
    const CString folder = GetFolderPath(kFolderInitDat);
    if (!IsOwnInitFolder(folder)) {
        WriteFrameErrorLog(__LINE__, "重新初始化数据: InitDat is not the program's own folder, not deleted");
        return 0;
    }
    // Kept aside until the new initialisation is filed: a silent server leaves the old files.
    if (!GetInitFolderAside().Begin(folder)) {
        WriteFrameErrorLog(__LINE__, "重新初始化数据: InitDat could not be moved aside");
        return 0;
    }
    int sent = SendInitRequests(2, kQuoteServerKind);
    if (GetMultiServerSwitch() != 0) {
        for (int kind : kOtherServerKinds)
            sent += SendInitRequests(2, kind);
    }
    return sent;
}

int CZqChildFrame::ChangePassword()
{
    PasswordAccountRecord account{};
    ChangePasswordRequest request{};
    int sent = 0;
    CString user;
    GetLoginUserName(user, nullptr);  // channel 1's connection
    std::memcpy(account.user, user.GetString(), std::min<size_t>(user.GetLength(), sizeof account.user));
    if (GetMainCommandServices().RunChangePasswordDialog(this, &account)) {
        request.type = kChangePasswordType;
        request.sequence = AdvanceRequestSequence(1);
        request.requester = m_requesterId;
        request.kind = 25;
        request.account = account;
        sent = SendRequest(&request, sizeof(request), 2, 1);
    }
    // Neither copy of the passwords outlives the send.
    ::SecureZeroMemory(&account, sizeof(account));
    ::SecureZeroMemory(&request, sizeof(request));
    return sent;
}
