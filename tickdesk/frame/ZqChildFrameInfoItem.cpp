// Information items: the value of an InfoTree.ini (or similar) entry names a web link, a
// local information page, a text, an outside program or a trading program; the page frame
// runs it through the active page frame of the main window.
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "datastore/DownloadedFiles.h"
#include "formulaui/CalcforgeApi.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/CommentaryFavorites.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/frame/ExternalProgram.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

constexpr int kDragLink = 0x1009;
constexpr int kDragLinkNoBar = 0x1013;
constexpr int kStockInfoPageType = 28491;
constexpr uint32_t kLocalPageRequester = 0x0502;
constexpr int kOnlineProfileMode = 2;

// Splits at ";" keeping empty fields; a double-byte character is never a separator.
std::vector<CString> SplitFields(const CString& value)
{
    std::vector<CString> fields;
    CString run;
    for (const char* at = value.GetString(); *at != '\0'; ++at) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(*at)) && at[1] != '\0') {
            run += at[0];
            run += at[1];
            ++at;
            continue;
        }
        if (*at == ';') {
            fields.push_back(run);
            run.Empty();
            continue;
        }
        run += *at;
    }
    fields.push_back(run);
    return fields;
}

// Overwrites a string's characters before it is let go (it held a password).
void WipeString(CString& text)
{
    const int n = text.GetLength();
    if (n > 0)
        ::SecureZeroMemory(text.GetBuffer(n), static_cast<size_t>(n));
    text.ReleaseBuffer(0);
    text.Empty();
}

// The first case-ignored hit of the placeholder is replaced; false when there is none.
bool ReplaceFirstNoCase(CString& text, LPCSTR placeholder, const CString& by)
{
    CString upper = text;
    upper.MakeUpper();
    const int at = upper.Find(placeholder);
    if (at < 0)
        return false;
    const int length = static_cast<int>(std::strlen(placeholder));
    CString result = text.Left(at) + by + text.Mid(at + length);
    WipeString(text);
    text = result;
    WipeString(result);
    return true;
}

// The path below the program folder that an "EXE" or "Extern" target names, leading
// separators dropped; empty when it would leave the folder.
CString ProgramFolderTarget(const CString& relative)
{
    CString inside = relative;
    inside.TrimLeft("\\/");
    return IsInsideProgramFolder(inside) ? inside : CString();
}

void RunProgramFolderTarget(const CString& relative)
{
    if (ProgramFolderTarget(relative).IsEmpty()) {
        WriteRunLog("拒绝启动程序目录之外的程序");
        return;
    }
    RunExternalProgram(GetModuleFolder() + relative, nullptr, nullptr, nullptr);
}

void SplitPath(const CString& path, CString* drive, CString* dir, CString* name, CString* ext)
{
    char d[_MAX_DRIVE] = "", p[_MAX_DIR] = "", n[_MAX_FNAME] = "", e[_MAX_EXT] = "";
    if (path.GetLength() < MAX_PATH)
        _splitpath_s(path, d, sizeof(d), p, sizeof(p), n, sizeof(n), e, sizeof(e));
    *drive = d;
    *dir = p;
    *name = n;
    *ext = e;
}

void RunTradingProgram(const std::vector<CString>& fields)
{
    ExternalProgramEntry entry;
    const auto field = [&](size_t i) { return i < fields.size() ? fields[i] : CString(); };
    entry.name = field(0);
    entry.programPath = field(2);
    entry.parameters = field(3);
    entry.pluginNumber = field(4);
    entry.workingFolder = field(5);
    if (fields.size() > 6)
        entry.option = std::atoi(fields[6]);
    CString drive, dir, name, ext;
    SplitPath(entry.programPath, &drive, &dir, &name, &ext);
    if (!entry.programPath.IsEmpty() && (drive.IsEmpty() || entry.programPath.Find('\\') < 0)) {
        dir.TrimLeft('\\');
        entry.workingFolder = GetModuleFolder() + dir;
        entry.programPath = entry.workingFolder + name + ext;
    }
    if (entry.IsValid())
        RunExternalProgram(entry.programPath, entry.parameters, entry.workingFolder, entry.pluginNumber);
}

LRESULT SendDragRecord(CWnd* pWnd, int nCode, DragStockInfo* pRecord)
{
    return AfxSendInProcess(pWnd->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), nCode,
                            reinterpret_cast<LPARAM>(pRecord));
}

const StockEntry* ShownStock(CZqChildFrame* pFrame)
{
    CZqBaseView* pView = pFrame != nullptr ? pFrame->GetFrameActiveView() : nullptr;
    return pView != nullptr ? pView->GetCurrentStock(0) : nullptr;
}

// The link goes to the stock-information page, which is opened on the caller's security as
// the online stock-profile page (information mode 2).
void SendToStockInfoPage(CZqChildFrame* pCaller, int nCode, DragStockInfo* pRecord)
{
    CZqChildFrame* pFound = GetFrameDragServices().FindPageFrame(kStockInfoPageType);
    CViewCutPage* pPage = pFound != nullptr ? pFound->GetActiveCutPage() : nullptr;
    if (pPage == nullptr)
        return;
    if (pFound != pCaller) {
        pFound->ActivateFrame(-1);
        CViewCutPage* pCallerPage = pCaller->GetActiveCutPage();
        ShowStockOnInfoPage(pPage, pCallerPage != nullptr ? pCallerPage->GetCurrentStock(0) : nullptr, kOnlineProfileMode);
    } else {
        GetFrameDragServices().SetInfoMode(pPage, kOnlineProfileMode);
    }
    SendDragRecord(pPage, nCode, pRecord);
}

// The information page of the item's section and key, as the information server keeps it.
uint8_t* BuildLocalPageRequest(CZqChildFrame* pCaller, const CString& section, const CString& key, int16_t* pLength,
                               LPCSTR lpszItemFile = "InfoTree.ini")
{
    return BuildInfoRequest(nullptr, AdvanceRequestSequence(1), pLength, 0x0502, "%s特色资讯路径",
                            pCaller->GetRequesterId(), nullptr, section, key, lpszItemFile);
}

void SendLocalPageRequest(CZqChildFrame* pCaller, CZqChildFrame* pActive, const CString& section,
                          const CString& key, bool bMarkRequester)
{
    int16_t length = 0;
    uint8_t* packet = BuildLocalPageRequest(pCaller, section, key, &length);
    if (packet != nullptr && length > 0) {
        if (bMarkRequester)
            std::memcpy(packet + 4, &kLocalPageRequester, 4);
        pActive->SendRequest(packet, length, 1, 0);
    }
    delete[] packet;
}

// Modes 1, 2 and 5. A password never goes into an address: its placeholder is left empty,
// and no copy of a link that held a placeholder outlives the hand-over.
void RunWebLink(CZqChildFrame* pCaller, CZqChildFrame* pActive, int nMode, const CString& target,
                const CString& section, int nCode = 0)
{
    CString link = target;
    CString user;
    GetLoginUserName(user, nullptr);
    ReplaceFirstNoCase(link, "%%USER", user);
    bool secret = false;
    while (ReplaceFirstNoCase(link, "%%PASSWORD", ""))
        secret = true;
    if (secret)
        WriteRunLog("链接的密码字段留空");
    WipeString(user);
    if (link.Find("%s") >= 0)
        if (const StockEntry* pStock = ShownStock(pActive)) {
            const int at = link.Find("%s");
            link = link.Left(at) + pStock->GetCode() + link.Mid(at + 2);
        }
    DragStockInfo record;
    record.firstWord = nMode;
    record.SetText(link);
    const int code = nCode != 0 ? nCode : nMode == 5 ? kDragLinkNoBar : kDragLink;
    if (section.Find("网上个股资料") >= 0)
        SendToStockInfoPage(pCaller, code, &record);
    else
        SendDragRecord(pActive, code, &record);
    if (secret) {
        DragStockInfo& last = GetLastDragRecord();
        if (std::strncmp(last.text, record.text, sizeof(last.text)) == 0)
            ::SecureZeroMemory(last.text, sizeof(last.text));
        ::SecureZeroMemory(record.text, sizeof(record.text));
    }
    WipeString(link);
}

}  // namespace

void CZqChildFrame::ExecuteInfoItem(CString value, CString section, CString key)
{
    CZqChildFrame* pActive = GetActiveChildFrame();
    if (pActive == nullptr || pActive->GetSafeHwnd() == NULL)
        return;
    const std::vector<CString> fields = SplitFields(value);
    if (fields.size() >= 2) {
        const CString& kind = fields[1];
        if (kind.CompareNoCase("EXE") == 0) {
            RunProgramFolderTarget(fields[0]);
        } else if (kind.CompareNoCase("Extern") == 0) {
            CString drive, dir, name, ext;
            SplitPath(fields[0], &drive, &dir, &name, &ext);
            if (name.IsEmpty())
                WriteRunLog("拒绝启动程序目录之外的程序");
            else
                RunProgramFolderTarget(dir + name + ext);
        } else {
            const int mode = GetLinkOpenMode(kind);
            if (mode == 4) {
                RunTradingProgram(fields);
                return;
            }
            if (mode == 3) {
                DragStockInfo record;
                record.firstWord = 3;
                record.SetText(fields[0]);
                SendDragRecord(pActive, kDragLink, &record);
                SendLocalPageRequest(this, pActive, section, key, true);
                return;
            }
            if (mode == 1 || mode == 2 || mode == 5) {
                RunWebLink(this, pActive, mode, fields[0], section);
                return;
            }
        }
    }
    SendLocalPageRequest(this, pActive, section, key, false);
}

void CZqChildFrame::RunServiceFormulaTool(CZqChildFrame* pActive, const std::vector<CString>& fields)
{
    CViewCutPage* pPage = pActive->GetActiveCutPage();
    if (pPage == nullptr || !::IsWindow(pPage->GetSafeHwnd()))
        return;
    const StockEntry* pStock = pPage->GetCurrentStock(0);
    if (pStock == nullptr || (pStock->GetCode() == "000001" && pStock->GetName().IsEmpty()))
        return;
    FrameDragServices& services = GetFrameDragServices();
    const int chartKind = services.GetChartKind(pPage);
    if (chartKind != 4 && chartKind != 5)
        services.OpenTechAnalysis(pPage);
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    if (fields.size() >= 3) {
        if (fields[2].CompareNoCase("Tech") == 0) {
            if (!library.IsLoaded())
                return;
            if (void* pFormula = library.ZqFindExpression(fields[0]))
                AfxSendInProcess(pActive->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), 0x1003,
                                 reinterpret_cast<LPARAM>(pFormula));
        } else if (fields[2].CompareNoCase("Select") == 0) {
            OpenExpressRequest request(0x900);
            request.text = fields[0].GetString();
            request.argument = GetScreeningWindowSlot();
            library.VelOpenExpress(0, &request);
        }
        return;
    }
    services.OpenFormulaManager(this);
}

void CZqChildFrame::ExecuteServiceItem(CString value, CString section, CString key)
{
    const std::vector<CString> fields = SplitFields(value);
    if (fields.size() < 2)
        return;
    CZqChildFrame* pActive = GetActiveChildFrame();
    const CString& kind = fields[1];
    if (const int mode = GetLinkOpenMode(kind)) {
        // Every link kind goes to the page frame's drag handler as one link record.
        if (pActive != nullptr && pActive->GetSafeHwnd() != NULL)
            RunWebLink(this, pActive, mode, fields[0], CString(), kDragLink);
        return;
    }
    if (kind.CompareNoCase("express") == 0) {
        if (pActive != nullptr)
            RunServiceFormulaTool(pActive, fields);
        return;
    }
    if (kind.CompareNoCase("info") == 0) {
        if (GetLocalStoreSession() == 0)
            return;
        const std::vector<uint8_t> items = LoadCommentaryFavorites(fields[0]);
        if (!items.empty())
            GetDialogueWindows().ShowInfoDataBrowse(this, items, static_cast<int>(items.size() / kFavoriteItemSize), 45,
                                                    "实时解盘");
        else
            FrameMessageBox("没有发现任何<" + key + ">数据!", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    int16_t length = 0;
    uint8_t* packet = BuildLocalPageRequest(this, section, key, &length, "ServiceTree.ini");
    if (packet != nullptr && length > 0)
        SendRequest(packet, length, 1, 0);
    delete[] packet;
}
