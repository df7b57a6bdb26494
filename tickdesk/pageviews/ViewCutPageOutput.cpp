// What a page gives out: its print (the table grid's in table mode), its title for prints and
// captions, the export command, the K-line pan mode and stock drops (WM_USER+101), and the
// floating page box.
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/ZqBase.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/Periods.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/MessageBoxDontAskAgain.h"
#include "tickdesk/pageviews/PageBoxParts.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// This bit splits one message into two uses. With it set, wParam asks for the pan mode to be
// switched and lParam is not read; without it, lParam is the address of a PageStockDrop.
constexpr WPARAM kPanModeBit = 0x8000;
constexpr int kPanOnCode = 5;
constexpr int kPanOffCode = 6;
constexpr int kExportOption = 7;
constexpr int kPictureExportKind = 2;
constexpr int kBoxOnlyKind = 8;
constexpr DWORD kOwnBoxStyle = 2;
constexpr char kPanHint[] = "将切换到K线平移状态。\n可用Esc键返回到非平移状态!";
constexpr char kPanHintKey[] = "K线平移状态";

// A directory of that name does not count as a file, nor does a path whose attributes can't be
// read.
bool FileExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The period name of a K-line request's sub-type.
CString PeriodNameOf(const ChartOpenRequest& request)
{
    CString name;
    int16_t multiplier = 1, unit = 0;
    // Only the low 16 bits of subType name the period. The multiplier and unit are filled because
    // the call asks for them, and are then dropped.
    GetPeriodInfo(static_cast<int>(request.subType & 0xFFFF), &multiplier, &unit, &name);
    return name;
}

}  // namespace

// --- printing

void CViewCutPage::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // The three print handlers each ask for the mode anew. It must not change during a print job,
    // or the table would get pages or an end without its beginning, and the base view the reverse.
    if (!IsTableMode()) {
        CZqBaseView::OnBeginPrinting(pDC, pInfo);
        return;
    }
    tableWnd->BeginPrinting(pDC, pInfo);
}

void CViewCutPage::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!IsTableMode()) {
        CZqBaseView::OnPrint(pDC, pInfo);
        return;
    }
    tableWnd->PrintPage(pDC, pInfo);
}

void CViewCutPage::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!IsTableMode()) {
        CZqBaseView::OnEndPrinting(pDC, pInfo);
        return;
    }
    tableWnd->EndPrinting(pDC, pInfo);
}

// --- title

void CViewCutPage::GetDisplayTitle(CString& out)
{
    // Without a current stock there is no name or code to show, so the title falls back to the
    // base view's text.
    const StockEntry* pStock = GetCurrentStock(0);
    if (pStock == nullptr) {
        CZqBaseView::GetTitleText(&out);
        return;
    }
    const ChartOpenRequest& request = *GetOpenRequest();
    const CString market = GetInfoSourceName(pStock->key.type, "");
    CString kind;
    // The market's name leads for kinds 1 to 4, is replaced by a fixed text for 5, 6, 7, 9 and 15,
    // and stands alone for the rest. Kinds 4 and 5 also take the period name from the request.
    switch (GetPaneKind()) {
    case 1: kind = market + "报价表"; break;
    case 2: kind = market + "排名报价表"; break;
    case 3: kind = market + "分时走势"; break;
    case 4: kind = market + PeriodNameOf(request); break;
    case 5: kind = "大盘" + PeriodNameOf(request); break;
    case 6:
    case 9: kind = "大盘分时走势"; break;
    case 7: kind = "大盘ADM分时走势"; break;
    case 15: kind = "星空图"; break;
    default: kind = market; break;
    }
    // The result has the form " name-code kind " with one blank at both ends, so a caller that
    // compares or joins titles has to allow for them.
    out.Format(" %s-%s %s ", static_cast<LPCSTR>(pStock->GetName()), static_cast<LPCSTR>(pStock->GetCode()),
               static_cast<LPCSTR>(kind));
}

// --- export

int CViewCutPage::OnExportData()
{
    CString path;
    int kind = 0;
    // Leaving the dialog without OK, or with an empty path, ends the export before any file is
    // touched.
    if (RunDataOutputDialog(this, kExportOption, path, kind) != IDOK || path.IsEmpty())
        return 0;
    CString prompt;
    // Both texts hold exactly one %s for the path. A new wording has to keep that, since Format is
    // given a single argument.
    prompt.Format(FileExists(path) ? "文件：%s已存在，确定要覆盖吗？" : "确定输出文件到：%s吗？", static_cast<LPCSTR>(path));
    if (MessageBoxDontAskAgain(m_hWnd, prompt, "确认提示", MB_YESNO | MB_ICONWARNING) != IDYES)
        return 0;
    CCutBase* pPane = GetActivePane();
    // A picture is the page's own: a page without panes exports one too.
    if (!IsTableMode() && pPane == nullptr && kind != kPictureExportKind)
        return 0;
    // Written beside the file and moved into place whole: a failed export keeps the old file.
    const CString aside = path + ".part";
    ::DeleteFileA(aside);
    CWnd* pParent = GetParent();
    // The writer follows from the mode and the kind: the table exports its text in table mode, the
    // page draws a picture itself, and the active pane takes the other kinds. The check above has
    // made sure that the pane exists for that last case.
    int written = 0;
    if (IsTableMode())
        written = tableWnd->ExportText(aside, kind);
    else if (kind == kPictureExportKind)
        written = ExportView(aside, kind, pParent);
    else
        written = pPane->Export(aside, kind, pParent);
    // Success needs a nonzero answer, a file that is really there, and a completed move. The side
    // file was deleted before writing, so a leftover of an earlier run can't pass for the new
    // export. On failure the side file is removed and the target stays as it was.
    if (written == 0 || !FileExists(aside) || !::MoveFileExA(aside, path, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileA(aside);
        return 0;
    }
    return 1;
}

// --- pan mode and drops

LRESULT CViewCutPage::OnStockDropMessage(WPARAM wParam, LPARAM lParam)
{
    if ((wParam & kPanModeBit) == 0)
        return lParam != 0 ? OnStockDropMessageWith(wParam, reinterpret_cast<const PageStockDrop*>(lParam)) : 0;
    CCutBase* pPane = GetActivePane();
    if (pPane == nullptr)
        return 0;
    // The message works as a switch: a pane already in pan mode leaves it, any other enters it. In
    // both directions the style is changed before OnCommand, so the pane handles the code with its
    // new state in place.
    if (pPane->TestStyle(kZqStylePanMode) != 0) {
        pPane->ClearStyle(kZqStylePanMode);
        pPane->OnCommand(static_cast<UINT>(-1), kPanOffCode);
        return 0;
    }
    MessageBoxDontAskAgain(m_hWnd, kPanHint, "提示", MB_OK | MB_ICONINFORMATION | kMbDontShowAgain, 0, FALSE, kPanHintKey);
    pPane->AddStyle(kZqStylePanMode);
    pPane->OnCommand(static_cast<UINT>(-1), kPanOnCode);
    return 0;
}

LRESULT CViewCutPage::OnStockDropMessageWith(WPARAM wParam, const PageStockDrop* pDrop)
{
    // The drop handler below takes only the record, so the wParam is kept in the member until that
    // handler passes it to the target pane.
    m_nDropWParam = wParam;
    return OnStockDropMessage(pDrop);
}

CViewCutPage* CViewCutPage::FramePageUnder(CPoint screen)
{
    const std::vector<CViewCutPage*>* pPages = GetFramePageList();
    if (pPages == nullptr)
        return nullptr;
    // The walk goes from the window under the cursor up through its parents, so a drop on a child
    // control still finds the page that holds it. Where no window on the way is a live page of
    // this frame, the answer is null.
    for (HWND hWnd = ::WindowFromPoint(screen); hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        for (CViewCutPage* pPage : *pPages)
            if (pPage != nullptr && IsLivePage(pPage, hWnd))
                return pPage;
    }
    return nullptr;
}

LRESULT CViewCutPage::OnStockDropMessage(const PageStockDrop* pDrop)
{
    if (pDrop == nullptr || pDrop->kind == 0 || pDrop->table == nullptr || pDrop->stock == nullptr)
        return 0;
    CViewCutPage* pTarget = nullptr;
    // Kinds 11 to 13 name their target page in the record. The others go to the page under the
    // cursor at the time of the call.
    if (pDrop->kind >= 11 && pDrop->kind <= 13) {
        // The record's page only while it is a live page of this frame.
        const std::vector<CViewCutPage*>* pPages = GetFramePageList();
        for (size_t i = 0; pPages != nullptr && i < pPages->size(); ++i) {
            CViewCutPage* pPage = (*pPages)[i];
            // The record's pointer is only compared, not followed. The page is cast to CWnd first
            // because both sides must point to the same base for the comparison to hold.
            if (pPage != nullptr && static_cast<CWnd*>(pPage) == pDrop->table && ::IsWindow(pPage->m_hWnd) &&
                IsLivePage(pPage, pPage->m_hWnd))
                pTarget = pPage;
        }
    } else {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        pTarget = FramePageUnder(cursor);
    }
    if (pTarget == nullptr)
        return 0;
    SetLastClickedPage(pTarget);
    if (pDrop->kind == 1 || pDrop->kind == 2)
        return ShowStock(pDrop->stock, 1, 0, nullptr);
    CCutBase* pPane = pTarget->GetActivePane();
    // The record is passed on by its address, so it has to stay valid until the pane's OnCommand
    // returns. The command value was stored on this page, not on the target.
    return pPane != nullptr ? pPane->OnCommand(static_cast<UINT>(m_nDropWParam), reinterpret_cast<LPARAM>(pDrop)) : 0;
}

// --- page box

int CViewCutPage::ShowPageBox(CWnd* pOwner, BOOL bShow)
{
    // The box is made once, on the first request to show it, and reused afterwards. A request to
    // hide does nothing here; Escape is what hides the box.
    if (!bShow)
        return 0;
    if (pageBox == nullptr)
        pageBox = MakePageBox(this, pOwner);
    return 0;
}

void CViewCutPage::UpdatePageBox(const CStringArray* pList, int, int nKind, const StockEntry* pSource, CWnd* pOwner)
{
    // Only a page with the box style makes or updates a box. Kind 8 stops as soon as the box
    // exists, leaving its values alone.
    const bool own = TestFlag(kOwnBoxStyle) != 0;
    if (own)
        ShowPageBox(this, TRUE);
    if (nKind == kBoxOnlyKind)
        return;
    CWnd* pBox = own ? pageBox : nullptr;
    if (pBox == nullptr)
        return;
    // With a source stock the values are written anew. Without one there is nothing new to write,
    // so a visible box is just repainted and a hidden one left alone.
    if (pSource != nullptr)
        UpdatePageBoxValues(pBox, pList, pSource, nKind, pOwner);
    else if (pBox->IsWindow() && pBox->IsWindowVisible())
        pBox->Invalidate(FALSE);
}
