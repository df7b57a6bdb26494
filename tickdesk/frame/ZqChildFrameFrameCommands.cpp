// The page frame's commands 28752-30003 and 40821-41121: market reports, indicator lists,
// user links, templates, external programs, page and window lists, chart-object commands,
// pop-ups and the Hong Kong index list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "chartlib/settings/SettingsFiles.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ExternalProgram.h"
#include "tickdesk/frame/OutsideProgramEntries.h"
#include "tickdesk/frame/FrameCommandServices.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/FrameMenuIds.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/frame/FrameTextFiles.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kDragStockCode = 0x1000;
constexpr int kDragFormulaCode = 0x1002;
constexpr int kFormulaKindIndicator = 1;

struct MarketReportRow {
    UINT command;
    MarketType word;
    MarketType fallback;  // 0: none
    int choice;           // >= 0 that index, -1 the first named, -2 the last
    int needed;
};
constexpr MarketReportRow kMarketReports[] = {
    {28754, 0x7000, 0x7000, -1, 1}, {28768, 0x1100, 0x1000, 1, 2}, {28769, 0x2100, 0x2000, -2, 1},
    {28770, 0x4200, 0x4000, 1, 1},  {28771, 0x5000, 0x5000, -1, 1}, {28772, 0x8100, 0x8000, 0, 1},
};

MarketInfo* FindMarketOrFirstOfGroup(MarketType word, MarketType fallback)
{
    if (MarketInfo* pMarket = FindMarketInfo(word))
        return pMarket;
    if (fallback == 0)
        return nullptr;
    CPtrArray markets;
    if (GetMarketsOfGroup(fallback, markets) == 0)
        return nullptr;
    return static_cast<MarketInfo*>(markets[0]);
}

// The command of the row's category; 0 and a run-log line when the market or the category
// is missing.
int ChooseReportCommand(const MarketReportRow& row)
{
    const MarketInfo* pMarket = FindMarketOrFirstOfGroup(row.word, row.fallback);
    const int categories = pMarket != nullptr ? UsedCategoryCount(pMarket->block) : 0;
    if (pMarket == nullptr || categories < row.needed) {
        WriteFrameErrorLog(__LINE__, "出错了");
        return 0;
    }
    int index = row.choice;
    if (row.choice == -2) {
        index = categories - 1;
    } else if (row.choice == -1) {
        index = 0;
        for (int i = 0; i < categories; ++i)
            if (pMarket->block.categoryNames[i][0] != '\0') {
                index = i;
                break;
            }
    }
    return pMarket->block.commandNumbers[index];
}

// The command of the category whose market word is word; -1 when there is none.
int CategoryCommandOfWord(MarketType word)
{
    const MarketInfo* pMarket = FindMarketInfo(word);
    if (pMarket == nullptr)
        return -1;
    const int categories = UsedCategoryCount(pMarket->block);
    for (int i = 0; i < categories; ++i)
        if (pMarket->block.categories[i].type == word)
            return pMarket->block.commandNumbers[i];
    return -1;
}

CString SettingFile(LPCSTR lpszName) { return GetFolderPath(kFolderSetting) + lpszName; }

// The shown pop-up's command; tests answer the tracking.
UINT TrackAt(HMENU hMenu, UINT nFlags, CWnd* pOwner, bool bBelowReference)
{
    POINT at{};
    ::GetCursorPos(&at);
    if (CWnd* pReference = GetPopupReferenceWindow(); pReference != nullptr && pReference->GetSafeHwnd() != NULL) {
        RECT r{};
        ::GetWindowRect(pReference->GetSafeHwnd(), &r);
        if (!::IsRectEmpty(&r)) {
            if (bBelowReference)
                at.y = r.bottom;
            else
                at.x = r.right;
        }
    }
    return GetFrameCommandServices().TrackPopup(hMenu, nFlags, at.x, at.y, pOwner);
}

}  // namespace

// The formula by name to the active page frame ("Compile Drag Data" 0x1002, in-process);
// with bSwitchChart the default chart page shows this frame's security first.
void CZqChildFrame::SendNamedFormula(LPCSTR lpszName, int nKind, bool bSwitchChart)
{
    CExpression* pFormula = FindExpressionByName(lpszName, nKind);
    if (pFormula == nullptr)
        return;
    if (bSwitchChart)
        OpenInDefaultChartPage(nullptr);
    CZqChildFrame* pActive = GetActiveChildFrame();
    if (pActive == nullptr || pActive->GetSafeHwnd() == NULL)
        return;
    AfxSendInProcess(pActive->m_hWnd, GetRegisteredMessageId(kMsgCompileDragData), kDragFormulaCode,
                     reinterpret_cast<LPARAM>(pFormula));
}

void CZqChildFrame::OpenMarketReport(UINT nId)
{
    for (const MarketReportRow& row : kMarketReports) {
        if (row.command != nId)
            continue;
        const int command = ChooseReportCommand(row);
        if (command == 0)
            return;
        if (nId == 28772) {
            CString line;
            line.Format("打开外汇ID %d", command);
            WriteFrameErrorLog(__LINE__, line);
        }
        if (CViewCutPage* pPage = GetActiveCutPage()) {
            ChartOpenRequest request;
            if (GetPageOperations().GetOpenRequest(pPage, &request)) {
                std::memset(reinterpret_cast<uint8_t*>(&request) + 48, 0, 24);
                GetPageOperations().SetOpenRequest(pPage, request);
            }
        }
        SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
        return;
    }
}

void CZqChildFrame::RunTechListMenu(UINT nId)
{
    static const char* const kSections[] = {"趋势指标", "摆动指标", "量仓指标"};
    const char* section = kSections[nId - kTrendIndicatorsCommand];
    const CString file = SettingFile("TechList.ini");
    CStringArray keys;
    CPublicData::ReadIniSectionNames(section, keys, file, nullptr);
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == NULL)
        return;
    std::vector<CString> items;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString value;
        if (ReadProfileStringWithFallback(section, keys[i], value, file, nullptr) == 0 || value.IsEmpty())
            continue;
        items.push_back(keys[i] + "\t" + value);
        ::AppendMenuA(hMenu, MF_STRING, items.size(), items.back());
    }
    const UINT chosen = items.empty() ? 0 : TrackAt(hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, this, true);
    ::DestroyMenu(hMenu);
    if (chosen == 0 || chosen > items.size())
        return;
    const CString& text = items[chosen - 1];
    const int tab = text.Find('\t');
    if (tab < 0)
        return;
    SendNamedFormula(text.Mid(tab + 1), kFormulaKindIndicator, true);
}

void CZqChildFrame::RunNewTechListCommand(UINT nId)
{
    const std::vector<CString> lines = ReadNewTechListLines(SettingFile("NewTechList.ini"));
    const size_t n = nId - kNewTechListFirstCommand;
    if (n < lines.size())
        SendNamedFormula(lines[n], kFormulaKindIndicator, true);
}

void CZqChildFrame::RunStockMenuItem(UINT nId)
{
    // Read again at its position; only web addresses and local pages reach ExecuteInfoItem.
    RunUserStockMenuItem(static_cast<int>(nId - kStockMenuFirstCommand));
}

void CZqChildFrame::ChooseStyleTemplate(UINT nId)
{
    const bool font = nId >= kFontTemplateFirst;
    CStringArray names;
    LoadTemplateNames(names, font ? kTemplateFont : kTemplateColour);
    const INT_PTR number = static_cast<INT_PTR>(nId - (font ? kFontTemplateFirst : kColourTemplateFirst));
    if (number >= names.GetSize())
        return;
    const CString name = names[number];
    const HWND focus = ::GetFocus();
    CPublicData* pData = GetPublicData();
    CString colours, fonts, hotKeys;
    pData->LoadTemplateChoice(colours, fonts, hotKeys);
    if (name.CompareNoCase(font ? fonts : colours) == 0)
        return;
    pData->SaveTemplateChoice(font ? "" : static_cast<LPCSTR>(name), font ? static_cast<LPCSTR>(name) : "", "");
    if (font)
        pData->ZoomFont(0);
    ApplyStyleTemplate(name, TRUE, font ? TRUE : FALSE);
    if (focus != NULL && ::IsWindow(focus))
        ::SetFocus(focus);
    if (!font)
        RepaintMainWindow();
}

void CZqChildFrame::RepaintMainWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || pMain->GetSafeHwnd() == NULL)
        return;
    pMain->ShowWindow(SW_HIDE);
    ::Sleep(10);
    pMain->ShowWindow(SW_SHOW);
}

namespace {

// "无" marks an empty field of a stored entry: it is never handed to the program.
LPCSTR GivenField(const CString& text) { return text.IsEmpty() || text == "无" ? nullptr : text.GetString(); }

void RunOutsideEntry(const ExternalProgramEntry& entry)
{
    if (entry.IsValid())
        RunExternalProgram(entry.programPath, GivenField(entry.parameters), GivenField(entry.workingFolder),
                           GivenField(entry.pluginNumber));
}

}  // namespace

void CZqChildFrame::RunFirstExternalProgram()
{
    const std::vector<CString> keys = ReadAppProfileKeys(kOutsideProgramSection);
    ExternalProgramEntry entry;
    if (!keys.empty() && !ParseOutsideProgramEntry(keys.front(), entry).IsEmpty())
        RunOutsideEntry(entry);
}

void CZqChildFrame::RunOutsideProgram(UINT nId)
{
    if (nId == kLastOutsideProgramCommand) {
        RunFirstExternalProgram();  // the trading client: the section's first entry
        return;
    }
    ExternalProgramEntry entry;
    if (!GetOutsideProgramEntry(nId, entry).IsEmpty())
        RunOutsideEntry(entry);
}

void CZqChildFrame::OpenListedPage(UINT nId)
{
    const CPageSettings settings;
    size_t n = nId - kPageListFirst;
    for (const CString& name : settings.ListPages()) {
        PageDefinition definition;
        if (settings.ReadPageDefinition(name, definition) != 1 || definition.menuId == 0)
            continue;
        if (n-- == 0) {
            GetFrameCommandServices().OpenPageWithDialog(name, TRUE);
            return;
        }
    }
}

void CZqChildFrame::ActivateListedWindow(UINT nId)
{
    struct Walk {
        size_t wanted;
        CZqChildFrame* found;
    } walk{nId - kWindowListFirst, nullptr};
    ForEachNamedPage(
        [](const char*, CZqChildFrame* pFrame, void* context) {
            auto* w = static_cast<Walk*>(context);
            if (pFrame == nullptr || w->found != nullptr)
                return;
            if (w->wanted-- == 0)
                w->found = pFrame;
        },
        &walk);
    if (walk.found == nullptr || walk.found->GetSafeHwnd() == NULL)
        return;
    walk.found->ActivateFrame(-1);
    walk.found->RefreshPageData();
}

void CZqChildFrame::ShowChartPopup(UINT nId)
{
    const UINT resource = nId == kChartMenu110Command ? 110 : nId == kChartMenu111Command ? 111 : kPeriodMenuResource;
    HMENU hResource = GetFrameCommandServices().LoadMenuResource(resource);
    if (hResource == NULL)
        return;
    HMENU hPopup = ::GetSubMenu(hResource, 0);
    if (hPopup != NULL) {
        if (nId == kPeriodMenuCommand) {
            const StockEntry* pStock = GetMainCommandServices().GetPageStock(GetActiveCutPage());
            if (pStock == nullptr || (pStock->key.type & 0xF000) != 0x8000)
                ::DeleteMenu(hPopup, k180MinuteCommand, MF_BYCOMMAND);
        } else {
            GetFrameCommandServices().PrepareChartMenu(GetActiveCutPage(), hPopup, nId);
        }
        TrackAt(hPopup, TPM_RIGHTBUTTON, this, false);
    }
    ::DestroyMenu(hResource);
}

void CZqChildFrame::SendHongKongIndex(UINT nId)
{
    const MarketInfo* pMarket = FindMarketInfo(kHongKongIndexMarket);
    if (pMarket == nullptr)
        return;
    const int n = GetCategoryStockCount(kHongKongIndexMarket);
    const int s = GetCategoryFirstIndex(kHongKongIndexMarket);
    if (n <= 0 || s < 0)
        return;
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(s) + n, pMarket->GetStockCount());
    const int64_t i = static_cast<int64_t>(s) + (nId - kHongKongIndexFirst);
    if (i >= end)
        return;
    const StockEntry* pStock = pMarket->GetStock(static_cast<int>(i));
    if (pStock == nullptr)
        return;
    DragStockInfo record;
    record.SetCode(&pStock->key);
    AfxSendInProcess(m_hWnd, GetRegisteredMessageId(kMsgCompileDragData), kDragStockCode,
                     reinterpret_cast<LPARAM>(&record));
}

void CZqChildFrame::OpenHomeView()
{
    CZqChildFrame* pHome = GetFrameDragServices().FindPageFrame(kHomeViewPageType);
    if (pHome == nullptr || GetActiveCutPage() == nullptr || pHome->GetActiveCutPage() == nullptr)
        return;
    pHome->ActivateFrame(-1);
    pHome->RefreshPageData();
}

void CZqChildFrame::OpenMenuHomePage()
{
    CZqChildFrame* pMenuPage = GetFrameDragServices().FindPageFrame(kMenuPageType);
    if (pMenuPage == nullptr || pMenuPage->GetSafeHwnd() == NULL)
        return;
    CWnd* pView = CWnd::FromHandlePermanent(::GetWindow(pMenuPage->m_hWnd, GW_CHILD));
    if (pView == nullptr || !IsViewOfClass(pView, "CViewInfo"))
        return;
    CString url;
    url.Format("%swebmenu.htm", static_cast<LPCSTR>(GetFolderPath(kFolderSelfMenu)));
    GetFrameDragServices().OpenUrlInView(pView, url, TRUE);
}

void CZqChildFrame::OnFrameCommand(UINT nId)
{
    FrameCommandServices& services = GetFrameCommandServices();
    if (nId == 28754 || (nId >= 28768 && nId <= 28772)) {
        OpenMarketReport(nId);
    } else if (nId == 28790) {
        const MarketInfo* pMarket = FindMarketInfo(0x4500);
        if (pMarket != nullptr && UsedCategoryCount(pMarket->block) > 1)
            OnBlockCommand(static_cast<UINT>(pMarket->block.commandNumbers[1]));
    } else if (nId >= 28802 && nId <= 28805) {
        static const MarketType kWords[] = {0x7100, 0x7300, 0x7200, 0x7400};
        SendMessage(WM_COMMAND, static_cast<WPARAM>(CategoryCommandOfWord(kWords[nId - 28802])), 0);
    } else if (nId >= kTrendIndicatorsCommand && nId <= kTrendIndicatorsCommand + 2) {
        RunTechListMenu(nId);
    } else if (nId >= kNewTechListFirstCommand && nId <= kNewTechListLastCommand) {
        RunNewTechListCommand(nId);
    } else if (nId >= kStockMenuFirstCommand && nId <= kStockMenuLastCommand) {
        RunStockMenuItem(nId);
    } else if (nId == kFontSmallerCommand || nId == kFontLargerCommand) {
        ZoomFonts(nId == kFontSmallerCommand ? -1 : 1);
    } else if (nId == kHomeViewPageType) {
        OpenHomeView();
    } else if (nId == kComparisonDialogCommand) {
        // The tools keep the one window while it lives; once closed the command makes another.
        services.CreateComparisonDialog(this);
    } else if (nId == kFeedbackCommand) {
        services.RunFeedbackDialog(FeedbackTextOf(ReadProgramVersionText()));
    } else if (nId >= kSystemLinkFirst && nId <= kSystemLinkLast) {
        CWinApp* pApp = AfxGetApp();
        char key[16];
        std::snprintf(key, sizeof(key), "%u", nId);
        const CString link = pApp != nullptr ? pApp->GetProfileString("system", key, "") : CString();
        if (!link.IsEmpty())
            services.ShellOpen(link);
    } else if (nId >= kCommonIndicatorCommand && nId <= kCommonIndicatorLast) {
        if (CViewCutPage* pPage = GetActiveCutPage())
            pPage->SendMessage(WM_COMMAND, nId, 0);
        else if (nId == kCommonIndicatorCommand)
            ShowSystemSettingsSheet(30849);
    } else if (nId >= kColourTemplateFirst && nId <= kFontTemplateLast) {
        ChooseStyleTemplate(nId);
    } else if (nId == kExternalProgramSettings) {
        ShowSystemSettingsSheet(10020);
    } else if (nId >= kExternalProgramPlaceholder && nId <= kExternalProgramLast) {
        RunOutsideProgram(nId);
    } else if (nId >= kPageListFirst && nId <= kPageListLast) {
        OpenListedPage(nId);
    } else if (nId >= kWindowListFirst && nId <= kWindowListLast) {
        ActivateListedWindow(nId);
    } else if (nId == kDisplayFieldsCommand) {
        GetSettingsDialogServices().RunDisplayFieldsDialog(this, kStarAxesFieldsTemplate);
    } else if (nId >= kChartObjectFirst && nId <= kChartObjectLast) {
        services.ChartObjectCommand(GetActiveCutPage(), nId);
    } else if (nId == kChartMenu110Command || nId == kChartMenu111Command || nId == kPeriodMenuCommand) {
        ShowChartPopup(nId);
    } else if (nId == kInfoTreeToggleCommand) {
        services.ToggleInfoTreeBar();
    } else if (nId >= kNamedFormulaFirst && nId <= kNamedFormulaLast) {
        static const struct {
            const char* name;
            int kind;
        } kFormulas[] = {{"红绿灯", 8}, {"红白圈", 1}, {"鸿川通道", 1}, {"薛斯通道", 1}, {"鸿川彩虹", 1}};
        const auto& formula = kFormulas[nId - kNamedFormulaFirst];
        SendNamedFormula(formula.name, formula.kind, false);
    } else if (nId >= kHongKongIndexFirst && nId <= kHongKongIndexLast) {
        SendHongKongIndex(nId);
    }
}
