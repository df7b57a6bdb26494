/*
 * Holds a table of the program's global objects and function-local statics, and checks that those
 * with a probe are still in their start state. RunStartStateCheck walks Rows(), calls the probe of
 * a built row and gathers failures and unprobed names in a report; SetStartProbe lets other code
 * fill in a probe, which must happen before that walk. The other half works at exit: constructing
 * g_catalogueLifetime registers the kReleases routines with GlobalReleases, in an order that one
 * of the probes checks in turn. A single hook can be set and run separately.
 */
#include "tickdesk/globals/GlobalCatalogue.h"
#include <windows.h>
#include <cstring>
#include <map>
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalCommLibrary.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/SharedQuoteArea.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/DataInitWorker.h"
#include "shared/market/DealcaseLibrary.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/LocalStaticRecord.h"
#include "shared/market/MarketDisplayTexts.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MenuDrawPalette.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/UpdateFileLists.h"
#include "shared/market/ZipLibrary.h"
#include "shared/skin/DataTipState.h"
#include "shared/skin/SystemColorsAndMetrics.h"
#include "shared/skin/TimedMessageBox.h"
#include "tickdesk/globals/GlobalReleases.h"
#include "tickdesk/globals/ProcessModuleApi.h"

namespace {

using K = GlobalKind;

// A row's first field names its group through one of these constants, which keeps the spelling
// equal across rows. The table goes through the groups twice: first for the globals, then from
// kCore again for the function-local statics. kPanels occurs in the second part alone.
constexpr const char* kCore = "Market data core";
constexpr const char* kStore = "Local data store";
constexpr const char* kDisplay = "Display settings and shared drawing data";
constexpr const char* kSkin = "Skinned control library";
constexpr const char* kShell = "Application shell";
constexpr const char* kPages = "Page framework and base views";
constexpr const char* kFrame = "Page frame and server dialogue";
constexpr const char* kGrid = "Report grid engine";
constexpr const char* kReports = "Report tables";
constexpr const char* kChart = "Chart objects, figures and drawing tools";
constexpr const char* kPanes = "Chart panes";
constexpr const char* kCalc = "Indicator series, painting and background calculation";
constexpr const char* kTables = "Pages and table windows";
constexpr const char* kPanels = "Quote side panels";
constexpr const char* kInfo = "Information pages, browser and HTML editor";
constexpr const char* kGraded = "Graded information service and news ticker";
constexpr const char* kSettings = "Settings and data maintenance dialogs";
constexpr const char* kTools = "Tools, block management and quote alarms";

// Common ending of the probes: passes ok through and writes the reason into detail when it is
// false. On success detail keeps what it held, so a caller that reused one string would see an old
// reason; RunStartStateCheck hands in a fresh one for each row.
bool Say(std::string& detail, bool ok, const char* what)
{
    if (!ok)
        detail = what;
    return ok;
}

// Looks a function-local static up by a text key instead of calling its function, since a first
// call would build the static under test. The key need not equal the row's name: the row "the
// pinyin-initial table" is probed with "pinyin table", and the caption-drawing row with
// "CaptionState". Renaming a row therefore leaves its key alone.
bool NotBuilt(const char* function, std::string& detail)
{
    return Say(detail, !WasLocalStaticBuilt(function), "built before start-up");
}

// Counts by walking the markets and ignoring what is passed for them. ProbeMarkets expects 0 from
// it before start-up, and ReleaseMarketTable expects 0 again at exit.
int CountMarkets()
{
    int count = 0;
    ForEachMarket([&count](MarketType, MarketInfo*) {
        ++count;
        return true;
    });
    return count;
}

// True when both names are registered and the first occurrence of second comes later than that of
// first. Positions are compared, not adjacency, so other names may stand between them. The same
// name given twice yields false, as both indices are then equal.
bool RegisteredBefore(const char* first, const char* second)
{
    const std::vector<std::string> names = GlobalReleases::Instance().Registered();
    std::ptrdiff_t a = -1, b = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (a < 0 && names[i] == first)
            a = static_cast<std::ptrdiff_t>(i);
        if (b < 0 && names[i] == second)
            b = static_cast<std::ptrdiff_t>(i);
    }
    // b > a with a >= 0 also rules out a missing second name. For {"g_mapMarkets",
    // "FreeAllMarkets"} a is 0 and b is 1, so the result is true; without the second entry b stays
    // -1 and it is false.
    return a >= 0 && b > a;
}

// Probes of the objects at this level and below.
bool ProbeInitQueue(std::string& d) { return Say(d, !IsDataInitThreadRunning(), "the worker runs"); }
// Compares the cached palette with what the system reports now and stops at the first difference.
// A system colour or screen depth that changes after the palette was filled makes this fail too,
// unless the palette is filled anew.
bool ProbeMenuPalette(std::string& d)
{
    const MenuDrawPalette& palette = GetMenuDrawPalette();
    if (palette.faceColour != ::GetSysColor(COLOR_BTNFACE))
        return Say(d, false, "face colour is not the system's");
    if (palette.highlightColour != ::GetSysColor(COLOR_BTNHIGHLIGHT))
        return Say(d, false, "highlight colour is not the system's");
    // NULL asks for the whole screen's device context. It is given back before the comparison, so
    // the early return cannot leave it held.
    HDC screen = ::GetDC(NULL);
    const int depth = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(NULL, screen);
    if (palette.colourDepth != depth)
        return Say(d, false, "colour depth is not the screen's");
    return Say(d, palette.menuFont.GetSafeHandle() != NULL, "no menu font");
}
bool ProbeMarkets(std::string& d) { return Say(d, CountMarkets() == 0, "the market table holds markets"); }
// Depends on g_catalogueLifetime having been constructed: its loop is what puts both names into
// GlobalReleases. The order matters because releases run newest first, and the emptiness check of
// the table makes sense after FreeAllMarkets, not before it.
bool ProbeFreeAllMarkets(std::string& d)
{
    return Say(d, RegisteredBefore("g_mapMarkets", "FreeAllMarkets"), "not registered right after the market table");
}
bool ProbeInfoProvider(std::string& d) { return Say(d, !IsInfoProviderResolved(), "a provider is current"); }
// Asks whether the binder exists instead of fetching it. A probe has to leave its object as found;
// one that created it would spoil the start state it reports on.
bool ProbeZipLibrary(std::string& d) { return Say(d, !IsZipLibraryMade(), "the zip binder exists"); }
// Four rows share this probe: the mapping, its view and the two quote-memory objects. One mapped
// area therefore shows up as four failures with the same reason.
bool ProbeQuoteArea(std::string& d) { return Say(d, SharedQuoteArea::IsOpen() == 0, "the quote area is mapped"); }
bool ProbeCodeMap(std::string& d) { return Say(d, CountCodeSlots() == 0, "the code map holds codes"); }
// Unlike its neighbours this one wants the object to be there, as its row gives "constructed" as
// the start state. The values inside are not looked at.
bool ProbePublicData(std::string& d) { return Say(d, GetPublicData() != nullptr, "no display settings"); }
bool ProbeDataTip(std::string& d) { return Say(d, GetDataTipState().tip == nullptr, "a data tip exists"); }
// The row names run crosswise to the fields: g_pTipBrush is checked here through classBrush, while
// g_tipBrush is checked through textBrush by ProbeTipStyleBrush.
bool ProbeTipBrush(std::string& d) { return Say(d, GetDataTipState().classBrush == NULL, "the tip brush exists"); }
bool ProbeTipStyleBrush(std::string& d) { return Say(d, GetDataTipState().textBrush == NULL, "the style brush exists"); }
// The argument picks the colour: false the background, true the text. The caption rows use this
// probe and ProbeTipText as well, because tip and caption share the same two defaults.
bool ProbeTipBack(std::string& d)
{
    return Say(d, DefaultDataTipColor(false) == ::GetSysColor(COLOR_INFOBK), "not the system's COLOR_INFOBK");
}
bool ProbeTipText(std::string& d)
{
    return Say(d, DefaultDataTipColor(true) == ::GetSysColor(COLOR_INFOTEXT), "not the system's COLOR_INFOTEXT");
}
// Pairs the cached metrics with their system indices and fails on the first unequal pair, then
// compares two colours. scrollBarY is left to ProbeScrollHeight, which belongs to a row of its
// own, g_cyHScroll.
bool ProbePaletteMetrics(std::string& d)
{
    const SystemColorsAndMetrics& m = GetSystemColorsAndMetrics();
    const struct {
        int value;
        int index;
    } metrics[] = {{m.edgeX, SM_CXEDGE},         {m.edgeY, SM_CYEDGE},   {m.borderX, SM_CXBORDER},
                   {m.screenX, SM_CXSCREEN},     {m.screenY, SM_CYSCREEN}, {m.scrollBarX, SM_CXVSCROLL},
                   {m.frameX, SM_CXFRAME},       {m.frameY, SM_CYFRAME}, {m.dialogFrameX, SM_CXFIXEDFRAME}};
    for (const auto& metric : metrics)
        if (metric.value != ::GetSystemMetrics(metric.index))
            return Say(d, false, "a metric is not the system's");
    return Say(d, m.buttonFace == ::GetSysColor(COLOR_BTNFACE) && m.windowText == ::GetSysColor(COLOR_WINDOWTEXT),
               "a colour is not the system's");
}
bool ProbeScrollHeight(std::string& d)
{
    return Say(d, GetSystemColorsAndMetrics().scrollBarY == ::GetSystemMetrics(SM_CYHSCROLL), "not SM_CYHSCROLL");
}
bool ProbeOrderContainer(std::string& d) { return Say(d, !GetDealcaseLibrary().IsLoaded(), "Dealcase.dll is loaded"); }
// User name, rank number and report count must all be empty or zero; one of them set is enough to
// fail, and the reason text does not tell which.
bool ProbeInfoGrades(std::string& d)
{
    const CInfoGradeRights& grades = GetInfoGradeRights();
    return Say(d, grades.GetUserName().IsEmpty() && grades.GetRankNumberText().IsEmpty() && grades.GetReportCount() == 0,
               "the grades hold a user");
}
bool ProbeHotKeyItems(std::string& d) { return Say(d, GetHotKeyItemList().GetSize() == 0, "hot-key records held"); }
bool ProbeChordBindings(std::string& d) { return Say(d, GetChordBindingCount() == 0, "key bindings held"); }
bool ProbeTextBindings(std::string& d) { return Say(d, GetTextBindingCount() == 0, "text bindings held"); }
// Pen and brush are asked about in one call, so g_printBlackPen and g_printWhiteBrush pass or fail
// together.
bool ProbePrintSubstitutes(std::string& d) { return Say(d, !HasPrintSubstitutes(), "the print pen or brush exists"); }
// Expects the lock to be free, so the check must not run while the caller or another thread holds
// it.
bool ProbeInitQueueLock(std::string& d) { return Say(d, IsDataInitQueueLockFree(), "the queue's lock is held"); }
bool ProbeModuleFolder(std::string& d) { return Say(d, !IsModuleFolderAsked(), "the module file name was read"); }
bool ProbeInfoDataPath(std::string& d) { return Say(d, !IsInfoDataPathKept(), "the information data path is kept"); }
// This probe and the next two read different counters of one sizes record: listed, files and
// loaded. Mixing them up would compile and report on the wrong map.
bool ProbeNegativeIndex(std::string& d) { return Say(d, GetMarketDisplayTextSizes().listed == 0, "markets listed"); }
bool ProbeInfoNames(std::string& d) { return Say(d, GetMarketDisplayTextSizes().files == 0, "ini names held"); }
bool ProbeStockObjects(std::string& d) { return Say(d, GetMarketDisplayTextSizes().loaded == 0, "market texts loaded"); }
bool ProbeCommIniPath(std::string& d) { return Say(d, !CommDataManager::HasCommIniPath(), "a path is set"); }
bool ProbeSettingsIniPath(std::string& d) { return Say(d, !CommDataManager::HasProgramIniPath(), "a path is set"); }
bool ProbeAfterHoursRoot(std::string& d) { return Say(d, GetAfterHoursRoot().IsEmpty(), "the root is read"); }
bool ProbeIntradayRoot(std::string& d) { return Say(d, GetIntradayRoot().IsEmpty(), "the root is read"); }
bool ProbeLocalCommError(std::string& d) { return Say(d, !LocalCommLibrary::HasLastError(), "a last error is held"); }
bool ProbeLocalSources(std::string& d) { return Say(d, LocalCommLibrary::CountSources() == 0, "handles are open"); }
bool ProbeTimedBoxes(std::string& d) { return Say(d, CountTimedMessageBoxes() == 0, "a timed box runs"); }
bool ProbeTimedBoxLock(std::string& d) { return Say(d, IsTimedMessageBoxLockFree(), "the boxes' lock is held"); }
// The library is held per use, so the count can return to 0 after some uses. A 0 shows that no use
// is in progress, not that none took place.
bool ProbeProcessLibrary(std::string& d) { return Say(d, ProcessModuleApi::CountLoaded() == 0, "PSAPI.DLL is held"); }
// This probe and the next three look at one UpdateFileLists object, a list each. Three of them
// give the same reason, "versions held", so the row's name in the report is what tells them apart.
bool ProbeCurrentVersions(std::string& d) { return Say(d, GetUpdateFileLists().installed.empty(), "versions held"); }
bool ProbeTargetVersions(std::string& d) { return Say(d, GetUpdateFileLists().offered.empty(), "versions held"); }
bool ProbeMinimumVersions(std::string& d) { return Say(d, GetUpdateFileLists().lowest.empty(), "versions held"); }
bool ProbeUpdateNames(std::string& d) { return Say(d, GetUpdateFileLists().names.empty(), "file names held"); }
// From here the probes ask about function-local statics by name. The check has to run before the
// first use of these functions, since a single call is enough to build the static.
bool ProbeCommManager(std::string& d) { return NotBuilt("GetCommDataManager", d); }
// A log line written ahead of the check is enough to fail this row, since the first WriteRunLog
// builds the static.
bool ProbeRunLog(std::string& d) { return NotBuilt("WriteRunLog", d); }
bool ProbeAdvanceFile(std::string& d) { return NotBuilt("GetAdvanceFilePath", d); }
bool ProbePinyin(std::string& d) { return NotBuilt("pinyin table", d); }
bool ProbePageSettings(std::string& d) { return NotBuilt("GetPageSettings", d); }
bool ProbeDownloadDialogs(std::string& d) { return NotBuilt("GetTransferRelay", d); }
bool ProbeDataTipKey(std::string& d) { return NotBuilt("CVelBaseDialog::OnOpenDataTip", d); }
bool ProbeCaptionBitmaps(std::string& d) { return NotBuilt("CaptionState", d); }
bool ProbeInsertContentMenus(std::string& d) { return NotBuilt("CreateInsertContentMenu", d); }
bool ProbeAppFolder(std::string& d) { return NotBuilt("GetAppFolder", d); }
bool ProbeInfoPlugin(std::string& d) { return NotBuilt("GetInfoPlugin", d); }
bool ProbeContextPopups(std::string& d) { return NotBuilt("AddViewContextMenuItems", d); }
bool ProbeServiceReply(std::string& d) { return NotBuilt("AnswerHistoryBars", d); }
bool ProbeFundFlowFont(std::string& d) { return NotBuilt("CDrawRFundFlow::TitleFont", d); }
bool ProbeStyleNames(std::string& d) { return NotBuilt("RuleTextName", d); }
// The grid's module name is the module folder's cache: filled from the system on first use.
bool ProbeGridModuleName(std::string& d)
{
    // Asks the same record as ProbeAppFolder, so one early request for the module folder fails
    // both g_strGridModuleName and the GetAppFolder row.
    return Say(d, !WasLocalStaticBuilt("GetAppFolder"), "the module file name was asked");
}
// The row stands for a count rather than one object: there is a data object per page frame, so
// before the first frame the count is 0.
bool ProbeChartDataObject(std::string& d)
{
    return Say(d, CountLiveDataObjects() == 0, "a data object exists before any page frame");
}

// Fills the file and place fields of a row that has no counterpart in the program. IsRowBuilt
// tests the file field for this null, so that field decides whether the row takes part in the
// check.
const char* const kNone = nullptr;

// Gives out the one table, built on the first call. Being inside a function, it is ready even for
// code that runs during static initialisation, whatever the order of the source files. The
// reference is not const because SetStartProbe writes probes into it.
std::vector<GlobalCatalogueRow>& Rows()
{
    // Allocated with new and not deleted, so that no destructor at exit takes the table from code
    // still running then. The fields go by position: group, name, kind, start state, source file,
    // place in it, probe. Five of the seven are plain text, so two swapped ones still compile, and
    // a misplaced null in the file field would take the row out of the check.
    static auto* rows = new std::vector<GlobalCatalogueRow>{
        // Market data core.
        {kCore, "g_initQueueLock", K::Mutex, "unnamed, not owned", "shared/market/DataInitWorker.cpp", "DataInitWorker::m_lock", ProbeInitQueueLock},
        {kCore, "g_initQueue", K::Array, "empty", "shared/market/DataInitWorker.cpp", "DataInitWorker::m_queue", ProbeInitQueue},
        {kCore, "g_gdiCache", K::SystemValue, "built from the system values", "shared/market/MenuDrawPalette.cpp", "GetMenuDrawPalette", ProbeMenuPalette},
        {kCore, "g_strModuleFileName", K::String, "empty", "shared/market/ProgramFolders.cpp", "FolderCaches::moduleFolder", ProbeModuleFolder},
        {kCore, "g_strInfoDataPath", K::String, "empty", "shared/market/ProgramFolders.cpp", "FolderCaches::infoDataPath", ProbeInfoDataPath},
        {kCore, "g_mapMarkets", K::Map, "empty, block size 10", "shared/market/MarketTables.cpp", "Markets", ProbeMarkets},
        {kCore, "g_mapNegativeIndex", K::Map, "empty, block size 10", "shared/market/MarketDisplayTexts.cpp", "DisplayTexts::listed", ProbeNegativeIndex},
        {kCore, "g_mapInfoNames", K::Map, "empty, block size 10", "shared/market/MarketDisplayTexts.cpp", "DisplayTexts::files", ProbeInfoNames},
        {kCore, "g_mapStockObjects", K::Map, "empty, block size 10", "shared/market/MarketDisplayTexts.cpp", "DisplayTexts::markets", ProbeStockObjects},
        {kCore, "FreeAllMarkets", K::ExitRoutine, "registered right after the market table", "tickdesk/globals/GlobalCatalogue.cpp", "FreeAllMarkets", ProbeFreeAllMarkets},
        {kCore, "g_strCommIniPath", K::String, "empty", "shared/market/CommDataManager.cpp", "g_commIniPath", ProbeCommIniPath},
        {kCore, "g_strSettingsIniPath", K::String, "empty", "shared/market/CommDataManager.cpp", "g_programIniPath", ProbeSettingsIniPath},
        {kCore, "g_strInfoProvider", K::String, "empty", "shared/market/InfoProvider.cpp", "CurrentProvider", ProbeInfoProvider},
        {kCore, "g_pZipLibrary", K::HeapPointer, "null", "shared/market/ZipLibrary.cpp", "g_library", ProbeZipLibrary},
        // Local data store.
        {kStore, "g_quoteMapping", K::ProgramObject, "no mapping", "datastore/SharedQuoteArea.cpp", "AreaState::mapping", ProbeQuoteArea},
        {kStore, "g_quoteMappingView", K::ProgramObject, "not mapped", "datastore/SharedQuoteArea.cpp", "AreaState::view", ProbeQuoteArea},
        {kStore, "g_mapCodeListIndex", K::Map, "empty, block size 10", "datastore/SharedQuoteArea.cpp", "AreaState::codes", ProbeCodeMap},
        {kStore, "g_strAfterHoursRoot", K::String, "empty", "datastore/LocalDataFolders.cpp", "DataRoots::afterHours", ProbeAfterHoursRoot},
        {kStore, "g_strIntradayRoot", K::String, "empty", "datastore/LocalDataFolders.cpp", "DataRoots::intraday", ProbeIntradayRoot},
        {kStore, "g_strInstallMessage", K::String, "empty", kNone, kNone, nullptr},
        {kStore, "g_codeIndex", K::ProgramObject, "no buckets", "shared/market/CodeHashTable.cpp", "CodeHashTable", nullptr},
        {kStore, "g_strLocalCommError", K::String, "empty", "datastore/LocalCommLibrary.cpp", "LocalHandles::lastError", ProbeLocalCommError},
        {kStore, "g_listLocalSources", K::List, "empty, block size 10", "datastore/LocalCommLibrary.cpp", "LocalHandles::entries", ProbeLocalSources},
        // Display settings and shared drawing data.
        {kDisplay, "g_publicData", K::ProgramObject, "constructed (font zoom from the registry)", "chartlib/settings/PublicData.cpp", "GetPublicData", ProbePublicData},
        {kDisplay, "g_mapHotKeyValues", K::Map, "empty, block size 10", "chartlib/settings/HotKeys.cpp", "HotKeyTables::texts", ProbeTextBindings},
        {kDisplay, "g_mapHotKeys", K::Map, "empty, block size 10", "chartlib/settings/HotKeys.cpp", "HotKeyTables::chords", ProbeChordBindings},
        {kDisplay, "g_hotKeyItems", K::Array, "empty", "chartlib/settings/HotKeys.cpp", "GetHotKeyItemList", ProbeHotKeyItems},
        {kDisplay, "g_printBlackPen", K::Drawing, "no pen", "chartlib/settings/PrintColorDC.cpp", "g_substitutePen", ProbePrintSubstitutes},
        {kDisplay, "g_printWhiteBrush", K::Drawing, "no brush", "chartlib/settings/PrintColorDC.cpp", "g_substituteBrush", ProbePrintSubstitutes},
        // Skinned control library.
        {kSkin, "g_richEditLibrary", K::LibraryHolder, "no library", "tickdesk/shell/Tickdesk.cpp", "CTickdeskApp::m_hRichEdit", nullptr},
        {kSkin, "g_printMargins", K::ProgramObject, "zeros, empty text", kNone, kNone, nullptr},
        {kSkin, "g_pDataTip", K::HeapPointer, "null", "shared/skin/DataTipAccess.cpp", "DataTipState::tip", ProbeDataTip},
        {kSkin, "g_clrTipBack", K::SystemValue, "GetSysColor(COLOR_INFOBK)", "shared/skin/ZqDataTip.cpp", "g_defaultBackColor", ProbeTipBack},
        {kSkin, "g_clrTipText", K::SystemValue, "GetSysColor(COLOR_INFOTEXT)", "shared/skin/ZqDataTip.cpp", "g_defaultTextColor", ProbeTipText},
        {kSkin, "g_clrTipCaptionBack", K::SystemValue, "GetSysColor(COLOR_INFOBK)", "shared/skin/ZqDataTip.cpp", "g_defaultBackColor", ProbeTipBack},
        {kSkin, "g_clrTipCaptionText", K::SystemValue, "GetSysColor(COLOR_INFOTEXT)", "shared/skin/ZqDataTip.cpp", "g_defaultTextColor", ProbeTipText},
        {kSkin, "g_tipBrush", K::Drawing, "no brush", "shared/skin/DataTipAccess.cpp", "DataTipState::textBrush", ProbeTipStyleBrush},
        {kSkin, "g_pTipBrush", K::HeapPointer, "null", "shared/skin/DataTipAccess.cpp", "DataTipState::classBrush", ProbeTipBrush},
        {kSkin, "g_mapTimedBoxes", K::Map, "empty, block size 10", "shared/skin/TimedMessageBox.cpp", "g_boxes", ProbeTimedBoxes},
        {kSkin, "g_timedBoxLock", K::CriticalSection, "initialised", "shared/skin/TimedMessageBox.cpp", "g_lock", ProbeTimedBoxLock},
        {kSkin, "g_skinBitmapData", K::ProgramObject, "empty text, sizes 0", "shared/skin/SkinPictures.cpp", "the skin pictures", nullptr},
        {kSkin, "g_skinMemoryDCs", K::Drawing, "none", kNone, kNone, nullptr},
        // Application shell.
        {kShell, "g_topToolbarButtons", K::ProgramObject, "no buttons, margin 5, no hot button", "tickdesk/shell/MainFrmTopTitle.h", "the main frame's title strips", nullptr},
        {kShell, "g_topTitleMode", K::Value, "0", kNone, kNone, nullptr},
        {kShell, "theApp", K::ProgramObject, "constructed", "tickdesk/PeltomarkMain.cpp", "theApp", nullptr},
        {kShell, "g_strAppCommIniPath", K::String, "empty", "tickdesk/shell/Tickdesk.cpp", "CTickdeskApp::m_strCommFile", nullptr},
        {kShell, "g_strOpenPromptText", K::String, "empty", "tickdesk/shell/OpeningPrompt.cpp", "the opening prompt's text", nullptr},
        {kShell, "g_psapiLibrary", K::LibraryHolder, "no library", "tickdesk/globals/ProcessModuleApi.cpp", "ProcessModuleApi (one per use)", ProbeProcessLibrary},
        {kShell, "g_mapSuperTitles", K::Map, "empty, block size 10", "tickdesk/shell/SuperTitle.cpp", "CSuperTitle::CountLive", nullptr},
        {kShell, "g_mapMenuItemText", K::Map, "empty, block size 10", "tickdesk/shell/MenuXP.cpp", "MenuItemTexts::byId", nullptr},
        {kShell, "g_mapSubMenuText", K::Map, "empty, block size 10", "tickdesk/shell/MenuXP.cpp", "MenuItemTexts::bySubMenu", nullptr},
        {kShell, "g_mapMenuItemData", K::Map, "empty, block size 10", "tickdesk/shell/MenuXP.cpp", "MenuXPItemData", nullptr},
        {kShell, "g_mapSubMenuData", K::Map, "empty, block size 10", "tickdesk/shell/MenuXP.cpp", "MenuXPItemData", nullptr},
        {kShell, "g_mapMenuXPWindows", K::Map, "empty, block size 10", "tickdesk/shell/MenuXP.cpp", "the windows' XPWndProp_MenuXP property", nullptr},
        // Page framework and base views.
        {kPages, "g_strBrowseText", K::String, "empty", kNone, kNone, nullptr},
        {kPages, "g_mapPageTemplates", K::Map, "empty, block size 10", "tickdesk/pages/PageTemplates.cpp", "RegisterPageTemplate", nullptr},
        {kPages, "g_mapInsertContentMenus", K::Map, "empty, block size 10", "tickdesk/pages/InsertContentMenus.cpp", "InsertMenus::table", nullptr},
        {kPages, "g_insertContentMenus", K::Array, "empty", "tickdesk/pages/InsertContentMenus.cpp", "InsertMenus::popup", nullptr},
        {kPages, "g_strClientTitle", K::String, "empty", "tickdesk/shell/MenuBarHooks.cpp", "GetClientTitleText", nullptr},
        {kPages, "g_strStatusText", K::String, "empty", "shared/market/CommDataManager.cpp", "CommDataManager::GetStatusText", nullptr},
        // Page frame and server dialogue.
        {kFrame, "g_updateCurrentVersions", K::Array, "empty", "shared/market/UpdateFileLists.cpp", "UpdateFileLists::installed", ProbeCurrentVersions},
        {kFrame, "g_updateTargetVersions", K::Array, "empty", "shared/market/UpdateFileLists.cpp", "UpdateFileLists::offered", ProbeTargetVersions},
        {kFrame, "g_updateMinimumVersions", K::Array, "empty", "shared/market/UpdateFileLists.cpp", "UpdateFileLists::lowest", ProbeMinimumVersions},
        {kFrame, "g_updateFileNames", K::Array, "empty", "shared/market/UpdateFileLists.cpp", "UpdateFileLists::names", ProbeUpdateNames},
        {kFrame, "g_mapOutDataPlugins", K::Map, "empty, block size 10", "tickdesk/frame/FrameServices.cpp", "Plugins", nullptr},
        {kFrame, "g_pFormulaEngine", K::HeapPointer, "a new binder", "shared/market/FormulaEngineLibrary.cpp", "GetFormulaEngineLibrary", nullptr},
        {kFrame, "g_pLocalComm", K::HeapPointer, "null (the first page frame makes the binder)", "tickdesk/frame/ZqChildFrameStartup.cpp", "GetLocalCommLibrary", nullptr},
        {kFrame, "g_mapPageFrames", K::Map, "empty, block size 10", "tickdesk/frame/ZqChildFrame.cpp", "FindPageFrameByName", nullptr},
        {kFrame, "g_pFrameReplyBuffer", K::HeapPointer, "null", kNone, kNone, nullptr},
        {kFrame, "g_quoteMemoryCmd", K::ProgramObject, "not mapped", "datastore/SharedQuoteArea.cpp", "SharedQuoteArea", ProbeQuoteArea},
        {kFrame, "g_mapMarketInitCounts", K::Map, "empty, block size 10", "datastore/SharedQuoteArea.cpp", "FindCodeSlot (3000 rule)", ProbeCodeMap},
        {kFrame, "g_mapMarketInitCountsB", K::Map, "empty, block size 10", kNone, kNone, nullptr},
        {kFrame, "g_notifyWindows", K::Array, "empty", "tickdesk/frame/CommNotifyWindowList.cpp", "AddNotifyWindow", nullptr},
        {kFrame, "g_quoteMemory", K::ProgramObject, "not mapped", "datastore/SharedQuoteArea.cpp", "SharedQuoteArea", ProbeQuoteArea},
        {kFrame, "g_strWebMenuPath", K::String, "empty", "tickdesk/frame/ZqChildFrameFrameCommands.cpp", "the menu page's path", nullptr},
        // Report grid engine.
        {kGrid, "g_bmpGrid", K::Drawing, "no bitmap", kNone, kNone, nullptr},
        {kGrid, "g_mapSelfSelected", K::Map, "empty, block size 10", "tickdesk/grid/SelfSelectedCodes.cpp", "CountSelfSelectedCodes", nullptr},
        {kGrid, "g_strGridModuleName", K::String, "empty", "shared/market/ProgramFolders.cpp", "FolderCaches::moduleFolder", ProbeGridModuleName},
        {kGrid, "g_mapMarkedCodes", K::Map, "empty, block size 10", kNone, kNone, nullptr},
        {kGrid, "g_mapColumnGroups", K::Map, "empty, block size 10", "tickdesk/grid/ColumnDictionary.cpp", "GetColumnGroupCount", nullptr},
        // Report tables.
        {kReports, "g_blockReportData", K::ProgramObject, "empty", kNone, kNone, nullptr},
        {kReports, "g_analysisRows", K::Array, "empty", kNone, kNone, nullptr},
        {kReports, "g_cyHScroll", K::SystemValue, "GetSystemMetrics(SM_CYHSCROLL)", "shared/skin/SystemColorsAndMetrics.cpp", "scrollBarY", ProbeScrollHeight},
        // Chart objects, figures and drawing tools.
        {kChart, "g_chartDataObject", K::ProgramObject, "constructed", "chartlib/settings/MainDataObject.cpp", "CountLiveDataObjects (one per page frame)", ProbeChartDataObject},
        {kChart, "g_mapPendingRequests", K::Map, "empty, block size 10", "chartlib/objects/DataRequestDispatch.cpp", "HasPendingRequests", nullptr},
        {kChart, "g_klineStyle", K::ProgramObject, "empty text, zeros", kNone, kNone, nullptr},
        // Chart panes.
        {kPanes, "g_indexPaneItems", K::TextTable, "id -1, values 0, empty text", kNone, kNone, nullptr},
        // Indicator series, painting and background calculation.
        {kCalc, "g_selectRange", K::Array, "empty", "tickdesk/tools/RangeStocks.cpp", "RangeStockArray", nullptr},
        {kCalc, "g_strCalcName", K::String, "empty", kNone, kNone, nullptr},
        {kCalc, "g_calcListA", K::Array, "empty", kNone, kNone, nullptr},
        {kCalc, "g_calcJobs", K::Array, "empty", kNone, kNone, nullptr},
        {kCalc, "g_calcListC", K::Array, "empty", kNone, kNone, nullptr},
        {kCalc, "g_calcObjectsGuard", K::ProgramObject, "nothing to build", kNone, kNone, nullptr},
        {kCalc, "g_mapPainterItems", K::Map, "empty, block size 10", kNone, kNone, nullptr},
        {kCalc, "g_moveCostSettings", K::ProgramObject, "the defaults", "chartlib/indicators/MoveCostSettings.cpp", "GetMoveCostSettings", nullptr},
        // Pages and table windows.
        {kTables, "g_multiCharts", K::Array, "empty", kNone, kNone, nullptr},
        {kTables, "g_multiChartsNew", K::Array, "empty", kNone, kNone, nullptr},
        {kTables, "g_mapSystemPageNames", K::Map, "empty, block size 10", "tickdesk/pageviews/PageSettings.cpp", "GetSystemPageName", nullptr},
        {kTables, "g_mapViewClasses", K::Map, "empty, block size 10", kNone, kNone, nullptr},
        {kTables, "g_strLastFinFormula", K::String, "empty", "tickdesk/pageviews/ViewGraphAnalyse.cpp", "PeekLastFinancialFormula", nullptr},
        // Information pages, browser and HTML editor.
        {kInfo, "g_mapInfoTitles", K::Map, "empty, block size 10", kNone, kNone, nullptr},
        {kInfo, "g_strBrowserAssoc", K::String, "empty", kNone, kNone, nullptr},
        {kInfo, "g_starLevelShown", K::Value, "0", kNone, kNone, nullptr},
        {kInfo, "g_orderContainer", K::LibraryHolder, "not loaded", "shared/market/DealcaseLibrary.cpp", "GetDealcaseLibrary", ProbeOrderContainer},
        {kInfo, "g_infoGrades", K::ProgramObject, "empty", "chartlib/settings/InfoGradeRights.cpp", "GetInfoGradeRights", ProbeInfoGrades},
        // Graded information service and news ticker.
        {kGraded, "g_reportWindows", K::Array, "empty", "tickdesk/infoservice/OrnStockYjbg.cpp", "COrnStockYjbgList::Instance", nullptr},
        {kGraded, "g_newsBar", K::Window, "no window", "tickdesk/infoservice/DynNewsShared.cpp", "DynNewsShared::tickers", nullptr},
        {kGraded, "g_newsBarStyle", K::ProgramObject, "the fixed defaults (316 bytes)", "tickdesk/infoservice/DynNewsShared.cpp", "DynNewsShared::settings", nullptr},
        {kGraded, "g_newsBarFont", K::Drawing, "no font", "tickdesk/infoservice/DynNewsShared.cpp", "DynNewsShared::font", nullptr},
        {kGraded, "g_newsBarFields", K::Array, "empty", "tickdesk/infoservice/DynNewsShared.cpp", "DynNewsShared::fieldIds", nullptr},
        {kGraded, "g_newsBarImages", K::Drawing, "no image list", "tickdesk/infoservice/DynNewsShared.cpp", "DynNewsShared::images", nullptr},
        {kGraded, "g_newsBarWindows", K::Array, "empty", "tickdesk/infoservice/DynNewsShared.cpp", "DynNewsShared::tickers", nullptr},
        // Settings and data maintenance dialogs.
        {kSettings, "g_strDownloadDirA", K::String, "empty", kNone, kNone, nullptr},
        {kSettings, "g_strDownloadDirB", K::String, "empty", kNone, kNone, nullptr},
        {kSettings, "g_mapDisplayFields", K::Map, "empty, block size 10", "tickdesk/settings/DlgShowFields.cpp", "the display-fields dialog", nullptr},
        {kSettings, "g_paletteMetrics", K::SystemValue, "read at start", "shared/skin/SystemColorsAndMetrics.cpp", "GetSystemColorsAndMetrics", ProbePaletteMetrics},
        // Tools, block management and quote alarms.
        {kTools, "g_haPairs", K::Array, "empty", "tickdesk/tools/Stock2HKDlg.cpp", "GetStock2HKDialog()->Pairs()", nullptr},

        // Function-local statics: not built before start-up; built on the function's first call.
        {kCore, "WriteRunLog", K::LocalStatic, "not built", "shared/market/ProgramFolders.cpp", "GetRunLogPath", ProbeRunLog},
        {kCore, "GetAdvanceFilePath", K::LocalStatic, "not built", "shared/market/ProgramFolders.cpp", "GetAdvanceFilePath", ProbeAdvanceFile},
        {kCore, "the pinyin-initial table", K::LocalStatic, "not built", "shared/market/PinyinTable.cpp", "Table", ProbePinyin},
        {kCore, "GetCommDataManager", K::LocalStatic, "not built", "shared/market/CommDataManager.cpp", "GetCommDataManager", ProbeCommManager},
        {kStore, "PrepareBarsWithExRights", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kStore, "the reading routines of the local data files", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kStore, "a request reader of the local data source", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kSkin, "CVelBaseDialog::OnOpenDataTip", K::LocalStatic, "not built", "shared/skin/VelBaseDialog.cpp", "the program's file name", ProbeDataTipKey},
        {kSkin, "ShowDataTip", K::LocalStatic, "not built", "shared/skin/DataTipAccess.cpp", "the DialogTip.cfg path", nullptr},
        {kShell, "the main frame's caption-drawing routines", K::LocalStatic, "not built", "tickdesk/shell/MenuBarHooks.cpp", "State (the caption bitmaps)", ProbeCaptionBitmaps},
        {kPages, "the favourites and history dialog", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kPages, "CreateInsertContentMenu", K::LocalStatic, "not built", "tickdesk/pages/InsertContentMenus.cpp", "Menus", ProbeInsertContentMenus},
        {kPages, "GetPageSettings", K::LocalStatic, "not built", "tickdesk/pages/PageSettingsAccess.cpp", "GetPageSettings", ProbePageSettings},
        {kPages, "the status bar", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kPages, "GetAppFolder", K::LocalStatic, "not built", "shared/market/ProgramFolders.cpp", "GetModuleFolder", ProbeAppFolder},
        {kFrame, "the page frame's plug-in loader", K::LocalStatic, "not built", "tickdesk/frame/FrameServices.cpp", "GetInfoPlugin", ProbeInfoPlugin},
        {kFrame, "AddViewContextMenuItems", K::LocalStatic, "not built", "tickdesk/frame/FrameDialogs.cpp", "ContextPopups", ProbeContextPopups},
        {kFrame, "the page frame's service routine", K::LocalStatic, "not built", "tickdesk/frame/ZqChildFrameFormulaService.cpp", "AnswerHistoryBars", ProbeServiceReply},
        {kFrame, "the split child frame", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kGrid, "two row fillers of CZqGridTable", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kCalc, "two routines of the calculation launcher", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kTables, "BuildRankingMenu", K::LocalStatic, "not built", "tickdesk/pageviews/TableWindowMenus.cpp", "kBuiltIn", nullptr},
        {kPanels, "the quote-table base and the Hong Kong quote tables", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kPanels, "the fund-flow figure", K::LocalStatic, "not built", "chartlib/quotepanels/DrawRFundFlow.cpp", "CDrawRFundFlow::TitleFont", ProbeFundFlowFont},
        {kInfo, "the browser tab manager", K::LocalStatic, "not built", "tickdesk/info/ZqHtmlManView.cpp", "kSizeTexts", nullptr},
        {kInfo, "the HTML editor's style routine", K::LocalStatic, "not built", "tickdesk/info/HtmlStyleRef.cpp", "RuleTextName", ProbeStyleNames},
        {kInfo, "five other routines of the HTML editor", K::LocalStatic, "not built", "tickdesk/info/HtmlUnsupportedTagFilter.cpp", "COLGROUP", nullptr},
        {kSettings, "the accessor of the download dialogs", K::LocalStatic, "not built", "tickdesk/settings/DataDownloadTempl.cpp", "GetTransferRelay", ProbeDownloadDialogs},
        {kTools, "a page of the block-maintenance wizard", K::LocalStatic, "not built", kNone, kNone, nullptr},
        {kTools, "another page of the wizard", K::LocalStatic, "not built", kNone, kNone, nullptr},
    };
    return *rows;
}

// The market table's own release: FreeAllMarkets, registered after it, has emptied it.
void ReleaseMarketTable()
{
    // Frees nothing itself. It is registered first and therefore runs last of this catalogue's
    // releases, after FreeAllMarkets; markets still found here are reported to the run log, which
    // has to be usable at that time.
    if (CountMarkets() != 0)
        WriteRunLog("market table not empty at exit");
}

// Wraps the member call so that it fits the table beside the plain functions. As the last entry it
// is the first of them to run at exit.
void ReleaseOrderContainer() { GetDealcaseLibrary().Release(); }

// One exit routine with the name it is registered under. The name is more than a label:
// ProbeFreeAllMarkets searches for "g_mapMarkets" and "FreeAllMarkets", so a changed spelling here
// makes that probe fail.
struct CatalogueRelease {
    const char* name;
    GlobalReleases::Release release;
};

// The releases at exit, in the catalogue's build order; GlobalReleases runs them newest first,
// so FreeAllMarkets empties the table before the table's own release.
const CatalogueRelease kReleases[] = {
    {"g_mapMarkets", ReleaseMarketTable},
    {"FreeAllMarkets", FreeAllMarkets},
    {"g_pZipLibrary", ReleaseZipLibrary},
    {"g_pDataTip", ReleaseDataTipObject},
    {"g_pTipBrush", ReleaseDataTipBrushes},
    {"g_orderContainer", ReleaseOrderContainer},
};

// Its constructor does the registering during static initialisation. It must stay below kReleases,
// because objects of one source file are constructed in the order of their definition. It needs no
// destructor, as GlobalReleases is what runs the routines.
struct CatalogueLifetime {
    CatalogueLifetime()
    {
        // Table order becomes registration order, and the run at exit reverses it: the order
        // container goes first, then tip brushes, data tip, zip library, FreeAllMarkets and last
        // the emptiness check. A new entry belongs after the entries it depends on, so that it is
        // released before them.
        for (const CatalogueRelease& entry : kReleases)
            GlobalReleases::Instance().Register(entry.name, entry.release);
    }
} g_catalogueLifetime;

// Null until SetStartStateHook is called. A constant initial value is in place before constructors
// run, so a hook installed by one of them during static initialisation is not overwritten.
StartStateHook g_startStateHook = nullptr;

}  // namespace

// Turns a kind into readable text. With no default label in the switch, a compiler that warns
// about unhandled enumerators can point at a kind added without a text. A value outside the
// enumerators, say one cast from an integer, gives an empty text, not null.
const char* GlobalKindName(GlobalKind kind)
{
    switch (kind) {
    case K::String: return "string";
    case K::TextTable: return "text table";
    case K::Array: return "array";
    case K::Map: return "map";
    case K::List: return "list";
    case K::Drawing: return "drawing object";
    case K::Mutex: return "mutex";
    case K::CriticalSection: return "critical section";
    case K::Window: return "window";
    case K::HeapPointer: return "pointer to a heap object";
    case K::LibraryHolder: return "library holder";
    case K::SystemValue: return "value read from the system";
    case K::Value: return "value";
    case K::ProgramObject: return "object of the program's classes";
    case K::ExitRoutine: return "exit routine";
    case K::LocalStatic: return "function-local static";
    }
    return "";
}

// Hands out the live table, read-only. Probes set later show through the same reference, and no
// code here adds or removes rows afterwards, so pointers to them stay valid.
const std::vector<GlobalCatalogueRow>& GetGlobalCatalogue() { return Rows(); }

// Linear search by exact, case-sensitive name; the first match wins, so a name must be unique to
// be reachable. Null comes back for a null or unknown name. "FreeAllMarkets" finds the
// exit-routine row, "freeallmarkets" finds nothing.
const GlobalCatalogueRow* FindCatalogueRow(const char* object)
{
    if (object == nullptr)
        return nullptr;
    for (const GlobalCatalogueRow& row : Rows())
        if (std::strcmp(row.object, object) == 0)
            return &row;
    return nullptr;
}

// "Built" here means that the row names a source file, unlike in the probes, where it means that a
// static has been constructed. g_strInstallMessage has no file and is not built; g_codeIndex has
// one and is, even without a probe.
bool IsRowBuilt(const GlobalCatalogueRow& row) { return row.file != nullptr; }

// Gives a row its probe, for objects that code elsewhere can look into. False means that nothing
// changed: the name is null, unknown or belongs to a row without a file. A later call for the same
// name replaces the earlier probe, and a null probe puts the row among the unprobed ones.
bool SetStartProbe(const char* object, StartProbe probe)
{
    for (GlobalCatalogueRow& row : Rows()) {
        // A row without a file is passed over because the check skips it before looking at its
        // probe, so a probe stored there would not run. The null test stands before strcmp, which
        // accepts no null pointer, and lets a null name fall through to false.
        if (object != nullptr && std::strcmp(row.object, object) == 0 && row.file != nullptr) {
            row.probe = probe;
            return true;
        }
    }
    return false;
}

// Sorts the rows in table order into three: those without a file are skipped and uncounted, those
// with a file but no probe are listed in unprobed, and the rest are probed and counted. It belongs
// before start-up, since the probes want such things as empty tables, free locks and unbuilt
// statics, and ordinary use would make rows fail.
StartStateReport RunStartStateCheck()
{
    StartStateReport report;
    for (const GlobalCatalogueRow& row : Rows()) {
        if (!IsRowBuilt(row))
            continue;
        // A missing probe is not a failure. g_mapPageTemplates, for example, has a file and a null
        // probe in the table, and is listed here until SetStartProbe gives it one.
        if (row.probe == nullptr) {
            report.unprobed.push_back(row.object);
            continue;
        }
        // Counts failing rows too, so probed minus the number of failures is the number that
        // passed. Rows sharing a probe count separately: a mapped quote area adds 4 here and 4
        // failures.
        ++report.probed;
        // Declared inside the loop so that it starts empty for the next row. With markets loaded,
        // the row g_mapMarkets adds "g_mapMarkets: the market table holds markets".
        std::string detail;
        if (!row.probe(detail))
            report.failures.push_back(std::string(row.object) + ": " + detail);
    }
    return report;
}

// Names of the releases in the order of registration, which is the reverse of the order they run
// in. The list covers this catalogue's six entries and not what other code registers with
// GlobalReleases.
const std::vector<const char*>& GetCatalogueReleaseNames()
{
    // Filled once, by the lambda on the first call. It stores the pointers of kReleases, which
    // point to string literals and so outlive the vector.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> list;
        for (const CatalogueRelease& entry : kReleases)
            list.push_back(entry.name);
        return list;
    }();
    return names;
}

// There is one slot, so a second call replaces the first hook, and null removes it. Setting a hook
// does not run it.
void SetStartStateHook(StartStateHook hook) { g_startStateHook = hook; }

// Does nothing when no hook is set. The hook stays in place afterwards, so a second call runs it
// again.
void RunStartStateHook()
{
    if (g_startStateHook != nullptr)
        g_startStateHook();
}
