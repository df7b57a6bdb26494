/*
 * Shows plain text in a read-only rich edit control on an information page, with its colours,
 * timed scrolling, keys, context menu and printing. Answers arrive in OnCommData, which sorts them
 * by type and owner and passes their text to the page or to SetText. Keys and commands come in
 * through PreTranslateMessage, WindowProc and OnCommand, which forward some of them to the page,
 * the quote page or the active frame. ApplyTextColors must run before scrolling, as it fills the
 * line metric the controls share. Margins are loaded at construction, used by PrintPage and stored
 * at destruction.
 */
#include "tickdesk/info/InfoTextCtrl.h"
#include <richedit.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/PrintInfo.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelBaseDialog.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/pages/MemoInfoDialog.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/PageChartCommands.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/VelCoolTab.h"

IMPLEMENT_DYNAMIC(CInfoTextCtrl, CRichEditView)
IMPLEMENT_DYNAMIC(CRichEditViewExt, CRichEditView)

LRESULT CRichEditViewExt::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Goes straight to the default window procedure, so CRichEditView's own handling of a mouse
    // activation is skipped.
    if (message == WM_MOUSEACTIVATE)
        return DefWindowProc(message, wParam, lParam);
    return CRichEditView::WindowProc(message, wParam, lParam);
}

namespace {

constexpr int kInfoPageType = 28491;
constexpr int16_t kInfoBackColorId = 83;
constexpr int16_t kInfoTextColorId = 84;
constexpr int16_t kInfoFontId = 2009;
constexpr UINT kTradeCommand = 29122;
constexpr int kQuotePageType = -1;
constexpr UINT kPrintCommand = 57607;
constexpr UINT kPrintDirectCommand = 57608;
constexpr UINT kPrintPreviewCommand = 57609;
constexpr int kTrendPageCommand = 30223;
constexpr const char kMarginSection[] = "信息浏览-设置";
constexpr const char kMarginEntry[] = "szPageMargin";
constexpr int32_t kDefaultMargins[4] = {612, 1440, 1179, 1440};

COLORREF DisplayColor(int16_t id, COLORREF fallback)
{
    // The fallback covers both missing public data and an id that has no entry.
    ColorItem* item = GetPublicData() != nullptr ? GetPublicData()->FindColorItem(id) : nullptr;
    return item != nullptr ? item->color : fallback;
}

// The stream source of a plain text: the bytes go in unread as RTF.
struct TextSource {
    // Points into the caller's string without a copy, so that string must live until the streaming
    // ends.
    const char* data;
    LONG left;
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    auto* source = reinterpret_cast<TextSource*>(cookie);
    // At the end of the text n is 0, and a callback that delivers 0 bytes ends the streaming.
    const LONG n = std::min(wanted, source->left);
    std::memcpy(buffer, source->data, static_cast<size_t>(n));
    source->data += n;
    source->left -= n;
    *got = n;
    return 0;
}

}  // namespace

// Nothing is pasted or dropped into the text.
struct CInfoTextCtrl::RefusingCallback final : CRichEditCallback {
    // A failure code makes the control reject the data before it inserts anything.
    HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override
    {
        return E_FAIL;
    }
};

InfoLineMetric& SharedInfoLineMetric()
{
    // One metric serves each control in the process: the one that last ran ApplyTextColors decides
    // the values for the others too.
    static InfoLineMetric metric;
    return metric;
}

// Turns the height of the text area into a number of lines. With metric height 200 and offset 0,
// line is 20; h = 450 gives 22, and the step becomes 23. An area lower than one line gives 10. The
// result is therefore at least 2, which StartAutoScroll relies on to tell a page step from a line
// step.
int InfoPageStep(int h, const InfoLineMetric& metric)
{
    const unsigned line = static_cast<unsigned>(metric.height + metric.offset) / 10u;
    if (line == 0)
        return 10;  // a zero line height would divide by zero
    const unsigned quotient = static_cast<unsigned>(std::max(h, 0)) / line;
    return quotient == 0 ? 10 : static_cast<int>(quotient) + 1;
}

int InfoPageInterval(const char* optionText, bool* reset)
{
    const double seconds = optionText != nullptr ? std::atof(optionText) : 0.0;
    // Accepts more than 0 and up to 3600 seconds: "2.5" gives 2500, while "abc", "-1" and "4000"
    // give 0. The range test comes before the cast, so a huge number never reaches the int
    // conversion.
    const int ms = seconds > 0.0 && seconds <= 3600.0 ? static_cast<int>(seconds * 1000.0) : 0;
    // Reports that the text was unusable and the 1000 ms default applies. A fraction below one
    // millisecond, such as "0.0004", counts as unusable too.
    if (reset != nullptr)
        *reset = ms == 0;
    return ms == 0 ? 1000 : ms;
}

bool ParseInfoColor(const char* text, COLORREF* color)
{
    // On false the output is untouched, so callers can put their default colour in first and
    // ignore the result.
    if (text == nullptr || *text == '\0')
        return false;
    // Parts that the text leaves out stay 0. "300,-5" becomes 255, 0, 0: 300 and -5 are clamped,
    // the third part is absent.
    int parts[3] = {0, 0, 0};
    const char* at = text;
    for (int i = 0; i < 3 && *at != '\0'; ++i) {
        const long value = std::strtol(at, nullptr, 10);
        parts[i] = static_cast<int>(std::clamp<long>(value, 0, 255));
        // Searching for the comma from the old position skips anything that follows the digits,
        // blanks included.
        const char* comma = std::strchr(at, ',');
        if (comma == nullptr)
            break;
        at = comma + 1;
    }
    *color = RGB(parts[0], parts[1], parts[2]);
    return true;
}

void DecodeInfoMargins(const uint8_t* bytes, size_t size, int32_t margins[4])
{
    // Only a block of exactly four int32_t values is accepted; a stored entry of another size is
    // replaced by the defaults as a whole.
    if (bytes != nullptr && size == 16)
        std::memcpy(margins, bytes, 16);
    else
        std::memcpy(margins, kDefaultMargins, 16);
}

// The margins are read here so that the destructor, which writes them back, has valid values even
// if no window was ever created.
CInfoTextCtrl::CInfoTextCtrl() : m_pRefusing(new RefusingCallback) { LoadMargins(); }

CInfoTextCtrl::~CInfoTextCtrl()
{
    m_nScrollStep = 0;
    SaveMargins();
    delete m_pRefusing;
}

BOOL CInfoTextCtrl::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style |= ES_SELECTIONBAR;
    return CRichEditView::PreCreateWindow(cs);
}

BOOL CInfoTextCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CRichEditView::Create(style | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_SELECTIONBAR, rect, parent, id))
        return FALSE;
    // The control is given the callback before text or input reaches it, so the refusal holds from
    // the start.
    SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(m_pRefusing)));
    // Plain text before anything is shown: texts are never read as RTF.
    SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
    ::DragAcceptFiles(m_hWnd, TRUE);
    // Read-only stops typing; streaming through EM_STREAMIN and WM_SETFONT still work.
    SendMessage(EM_SETREADONLY, TRUE, 0);
    // Window style changes are cached by the system; the SWP_FRAMECHANGED call below makes the new
    // border and edge take effect.
    ModifyStyle(0, WS_BORDER);
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ApplyBackColor(FALSE);
    ApplyTextColors(FALSE);
    return TRUE;
}

CViewInfo* CInfoTextCtrl::GetInfoPage() const
{
    CWnd* parent = GetParent();
    // Null when the control sits in something other than an information page; the callers handle
    // that case.
    return parent != nullptr ? dynamic_cast<CViewInfo*>(parent) : nullptr;
}

bool CInfoTextCtrl::ReadsProfileColors() const
{
    CWnd* frame = GetParentFrame();
    auto* page = frame != nullptr ? dynamic_cast<CZqChildFrame*>(frame) : nullptr;
    // Only a frame of this page type takes its colours from the profile; elsewhere the public
    // colour table decides.
    return page != nullptr && page->m_nPageType == kInfoPageType;
}

void CInfoTextCtrl::ApplyBackColor(BOOL preview)
{
    COLORREF color = DisplayColor(kInfoBackColorId, RGB(0, 0, 0));
    if (preview) {
        // The preview shows white paper and skips the user's colours.
        color = RGB(255, 255, 255);
    } else if (ReadsProfileColors() && AfxGetApp() != nullptr) {
        const CString text = AfxGetApp()->GetProfileString("system", "F10背景颜色", "");
        // An empty or missing entry leaves the table colour in place, since ParseInfoColor then
        // does not write.
        ParseInfoColor(text, &color);
    }
    // Stored even without a window; only the message below needs one.
    m_backColor = color;
    if (GetSafeHwnd() != NULL)
        SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(color));
}

void CInfoTextCtrl::ApplyTextColors(BOOL preview)
{
    COLORREF color = DisplayColor(kInfoTextColorId, RGB(255, 255, 0));
    if (preview) {
        color = RGB(0, 0, 0);
    } else if (ReadsProfileColors() && AfxGetApp() != nullptr) {
        const CString text = AfxGetApp()->GetProfileString("system", "F10前景颜色", "");
        ParseInfoColor(text, &color);
    }
    m_textColor = color;
    if (GetSafeHwnd() == NULL)
        return;
    // The font is set before the character format is read, so that the metric taken below
    // describes the new font.
    FontItem* font = GetPublicData() != nullptr ? GetPublicData()->FindFontItem(kInfoFontId) : nullptr;
    if (font != nullptr && font->font != nullptr)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->font->GetSafeHandle()), TRUE);
    CHARFORMATA format{};
    format.cbSize = sizeof(format);
    SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    // Taken now because page steps and the end-of-text test use it; a font change without this
    // call would leave them on the old line height.
    SharedInfoLineMetric() = {format.yHeight, format.yOffset};
    // Only colour and bold are changed, so the font just set survives. Zero effects turn bold off
    // and also clear the automatic colour flag, without which crTextColor would be ignored.
    format.dwMask = CFM_COLOR | CFM_BOLD;
    format.dwEffects = 0;
    format.crTextColor = color;
    // The default format covers text streamed in later; the SCF_ALL call after it recolours what
    // is already shown.
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

void CInfoTextCtrl::SetText(const CString& text)
{
    if (GetSafeHwnd() == NULL)
        return;
    // The source may live on the stack, because EM_STREAMIN calls ReadSource and finishes before
    // SendMessage returns.
    TextSource source{text.GetString(), text.GetLength()};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &ReadSource};
    SendMessage(EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
    // Puts the caret at the start and scrolls up, so a new text does not open at the old one's
    // position.
    GetRichEditCtrl().SetSel(0, 0);
    SendMessage(WM_VSCROLL, SB_TOP, 0);
}

CString CInfoTextCtrl::GetText() const
{
    // The control counts characters, not bytes: room for two bytes each.
    GETTEXTLENGTHEX ask{GTL_NUMBYTES | GTL_PRECISE, CP_ACP};
    const LRESULT bytes = ::SendMessageA(m_hWnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0);
    const LRESULT chars = ::SendMessageA(m_hWnd, WM_GETTEXTLENGTH, 0, 0);
    // The larger of the two counts wins: 10 double-byte characters may report 20 bytes or 10
    // characters, and both lead to room for 22. The extra 2 bytes leave space for the terminating
    // zero.
    const int room = static_cast<int>(std::max<LRESULT>(bytes, chars * 2)) + 2;
    CString text;
    const LRESULT got = ::SendMessageA(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(room), reinterpret_cast<LPARAM>(text.GetBuffer(room)));
    // A count that does not fit the buffer is not used; -1 lets the string find its length by the
    // terminating zero.
    text.ReleaseBuffer(got >= 0 && got < room ? static_cast<int>(got) : -1);
    return text;
}

void CInfoTextCtrl::SetPreview(BOOL preview)
{
    m_bPreview = preview;
    ApplyBackColor(preview);
    ApplyTextColors(preview);
}

// --- automatic scrolling

void CInfoTextCtrl::StartAutoScroll(UINT command)
{
    CRect format;
    SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int page = InfoPageStep(format.Height(), SharedInfoLineMetric());
    switch (command) {
    case kAutoLineUp: m_nScrollStep = -1; break;
    case kAutoLineDown: m_nScrollStep = 1; break;
    case kAutoPageUp: m_nScrollStep = -page; break;
    case kAutoPageDown: m_nScrollStep = page; break;
    // Stop also comes this way: the step becomes 0, the timer is still set below, and the next
    // tick while visible removes it.
    default: m_nScrollStep = 0; break;
    }
    // Page steps are at least 2 in size, so 1 and -1 can only come from the line commands, which
    // run once a second.
    if (m_nScrollStep == 1 || m_nScrollStep == -1) {
        m_nScrollInterval = 1000;
    } else {
        OptionItem* option = GetPublicData() != nullptr ? GetPublicData()->FindOptionByKey(kAutoPageSecondsOption) : nullptr;
        bool reset = false;
        m_nScrollInterval = InfoPageInterval(option != nullptr ? option->value.GetString() : nullptr, &reset);
        // Writes the one-second default back into the shared option, so the stored setting agrees
        // with the interval in use.
        if (reset && option != nullptr)
            option->value = "1";
    }
    // The object's address serves as timer id, and WindowProc compares against it to leave other
    // timers to the base class.
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(this);
    ::KillTimer(m_hWnd, id);
    ::SetTimer(m_hWnd, id, static_cast<UINT>(m_nScrollInterval), nullptr);
}

bool CInfoTextCtrl::IsAtStart() const { return ::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0) == 0; }

bool CInfoTextCtrl::IsAtEnd() const
{
    const InfoLineMetric& metric = SharedInfoLineMetric();
    const long long lines = ::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0);
    const long long first = ::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0);
    CRect client;
    GetClientRect(&client);
    return static_cast<long long>(metric.height + metric.offset) * (lines - first) / 16 < client.Height();
}

void CInfoTextCtrl::OnAutoScrollTick()
{
    // A hidden control keeps its timer and step, so scrolling goes on when it is shown again.
    if (!IsWindowVisible())
        return;
    // The last argument is the number of lines, negative for upwards.
    SendMessage(EM_LINESCROLL, 0, m_nScrollStep);
    // Tested after the scroll, so the timer ends on the tick that reaches the border instead of
    // one later.
    if ((m_nScrollStep < 0 && IsAtStart()) || (m_nScrollStep > 0 && IsAtEnd()) || m_nScrollStep == 0) {
        m_nScrollStep = 0;
        ::KillTimer(m_hWnd, reinterpret_cast<UINT_PTR>(this));
    }
}

// --- answers and the page's messages

LRESULT CInfoTextCtrl::OnCommData(const CommNotify* pNotify)
{
    if (pNotify == nullptr || pNotify->subKind != kCommComplete || pNotify->data == nullptr)
        return 0;
    const auto* packet = static_cast<const uint8_t*>(pNotify->data);
    const int length = pNotify->done;
    // Needs 8 bytes before the type, sequence byte and owner are read; a sequence byte other than
    // the expected one drops the answer.
    if (!FitsIn(length, 0, 8) || packet[2] != AdvanceRequestSequence(0))
        return 0;
    const uint16_t type = ValueAt<uint16_t>(packet, 0);
    const uint32_t owner = ValueAt<uint32_t>(packet, 4);
    CViewInfo* page = GetInfoPage();
    auto content = [&](CString* out) {
        // The length field is read only after the packet is known to reach the data offset.
        if (!FitsIn(length, kInfoAnswerDataAt, 0))
            return false;
        const int32_t size = ValueAt<int32_t>(packet, kInfoAnswerLengthAt);
        // The size comes from the packet itself, so a negative one, or one larger than the bytes
        // received, is refused before a string is built from it.
        if (size < 0 || !FitsIn(length, kInfoAnswerDataAt, static_cast<size_t>(size)))
            return false;
        const char* text = reinterpret_cast<const char*>(packet + kInfoAnswerDataAt);
        *out = CString(text, static_cast<int>(strnlen(text, static_cast<size_t>(size))));
        return true;
    };
    CString text;
    switch (type) {
    case 0x0502:
        // The local page owner marks an answer whose content is shown directly; with another owner
        // the packet goes to the page as a list answer.
        if (owner == kInfoLocalPageOwner) {
            if (!content(&text))
                return 0;
            if (page != nullptr)
                page->ShowContent(text, -1, CString());
            else
                SetText(text);
        } else if (page != nullptr) {
            page->OnItemListAnswer(80, pNotify);
        }
        return 0;
    case 0x0503:
        // The page must be the one that asked: a late answer to a different requester would
        // otherwise replace the visible text.
        if (page == nullptr || owner != page->GetRequesterId() || !content(&text))
            return 0;
        page->ShowContent(text, -1, CString());
        return 0;
    case 0x0504:
        // The owner is compared only when there is a page; a control on its own accepts the text
        // without that test.
        if (page != nullptr && owner != page->GetRequesterId())
            return 0;
        if (content(&text))
            SetText(text);
        return 0;
    default:
        return 0;
    }
}

LRESULT CInfoTextCtrl::OnPageMessage(WPARAM wParam, LPARAM lParam)
{
    CViewInfo* page = GetInfoPage();
    // The message carries an address: only the page of this process may send it.
    if (page == nullptr || page->GetTabStrip() == nullptr)
        return 0;
    // Clearing carries no address, so it is dealt with before the null test on lParam.
    if (wParam == kInfoTextClear) {
        SetText(CString());
        return 0;
    }
    if (lParam == 0)
        return 0;
    // wParam decides what lParam points to: a StockKey for this value, a CString for those that
    // fall through to the caption. A sender that mixes them up would have its memory read as the
    // wrong type.
    if (wParam == kInfoTextStockKey) {
        page->GetTabStrip()->SetCurrentStock(*reinterpret_cast<const StockKey*>(lParam));
        return 0;
    }
    m_strCaption = *reinterpret_cast<const CString*>(lParam);
    page->GetTabStrip()->SetTabTextByKey(0x1000, m_strCaption + "^");
    return 1;
}

// --- keys, commands and the menu

void CInfoTextCtrl::GoBack()
{
    CWnd* parent = GetParent();
    CWnd* outer = parent != nullptr ? parent->GetParent() : nullptr;
    // Two conditions close the outer window: it does not answer the query with 30872 and it is a
    // CVelBaseDialog. In other cases the parent gets an Escape key and decides itself.
    if (outer != nullptr && outer->SendMessage(1034, 30872, 0) != 30872 &&
        outer->IsKindOf(RUNTIME_CLASS(CVelBaseDialog))) {
        // Posted rather than sent, so the close is handled after this method has returned and not
        // while the control is still working.
        outer->PostMessage(WM_CLOSE);
        return;
    }
    if (parent != nullptr)
        parent->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
}

void CInfoTextCtrl::OpenMemo()
{
    CViewInfo* page = GetInfoPage();
    if (page == nullptr)
        return;
    // A copy of the key, so it stays unchanged while the dialog call below works with its address.
    const StockKey key = page->GetOpenRequest()->stock;
    if (key.code[0] == '\0')
        return;
    // Read before the dialog opens, so what is added is the selection as it stood when the command
    // came.
    const CString selected = GetSelectedText();
    if (ShowMemoInfoDialog(page, &key, 0, 0) != nullptr && !selected.IsEmpty())
        AddMemoToInfoDialog(selected);
}

CString CInfoTextCtrl::GetSelectedText() const
{
    CHARRANGE range{};
    ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CString text;
    // Covers an empty selection; the returned string is then empty.
    if (range.cpMax <= range.cpMin)
        return text;
    // Double-byte characters take two bytes each; one more for the end.
    const int room = (range.cpMax - range.cpMin) * 2 + 1;
    const LRESULT got = ::SendMessageA(m_hWnd, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.GetBuffer(room)));
    // Three selected characters give a room of 7 bytes. A result of zero or one that fills the
    // room yields an empty string.
    text.ReleaseBuffer(got > 0 && got < room ? static_cast<int>(got) : 0);
    return text;
}

const StockEntry* CInfoTextCtrl::GetPageStock() const
{
    // The page's own stock: a page that was never given one passes nothing on.
    auto* page = dynamic_cast<CViewCutPage*>(GetParent());
    // Null both for a parent that is no page and for a stock that FindStock does not return.
    return page != nullptr ? FindStock(&page->GetOpenRequest()->stock, false) : nullptr;
}

// The quote page frame's page shows the stock; it comes forward so that the user sees what
// the key asked for. Null without a stock or a page.
CViewCutPage* CInfoTextCtrl::ShowOnQuotePage(const StockEntry* stock)
{
    CZqChildFrame* frame = stock != nullptr ? GetFrameDragServices().FindPageFrame(kQuotePageType) : nullptr;
    CViewCutPage* page = frame != nullptr ? dynamic_cast<CViewCutPage*>(frame->GetFrameActiveView()) : nullptr;
    if (page == nullptr || page->GetSafeHwnd() == NULL)
        return nullptr;
    page->ShowStock(stock, 0, 0, nullptr);
    frame->ActivateFrame(-1);
    return page;
}

void CInfoTextCtrl::PassKeyToQuotePage(UINT key)
{
    // The stock is shown before the key is sent, so the quote page acts on this stock rather than
    // its previous one.
    if (CViewCutPage* page = ShowOnQuotePage(GetPageStock()))
        page->SendMessage(WM_KEYDOWN, key, 0);
}

// F5: the stock's stored trend page when the page settings hold one, else the quote page.
void CInfoTextCtrl::OpenTrendPage()
{
    const StockEntry* stock = GetPageStock();
    if (stock == nullptr)
        return;
    CString name;
    // Three steps must succeed: a page name stored for the command, a page of that name in the
    // settings, and the opening itself. A failure at any of them ends at the quote page below.
    if (GetCommandPageName(&stock->key, kTrendPageCommand, name) == 1 && !name.IsEmpty()) {
        PageDefinition probe;
        probe.name = name;
        if (CPageSettings().PageExists(&probe) != 0) {
            CViewCutPage* page = dynamic_cast<CViewCutPage*>(GetParent());
            // May be null when the parent is no page or has another frame; the opening is tried
            // all the same.
            CZqChildFrame* own = page != nullptr ? dynamic_cast<CZqChildFrame*>(page->GetParentFrame()) : nullptr;
            if (OpenPageByName(own, name, &stock->key) != nullptr)
                return;
        }
    }
    ShowOnQuotePage(stock);
}

bool CInfoTextCtrl::OnKey(UINT key)
{
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Left to the base class; when the message loop calls PreTranslateMessage, select-all and copy
    // are already done there and do not arrive here.
    if (ctrl && (key == 'A' || key == 'C'))
        return false;
    switch (key) {
    case VK_RETURN:
        if (GetParent() != nullptr)
            GetParent()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        // True means the key is used up: WindowProc then returns without passing it to the rich
        // edit control.
        return true;
    case VK_ESCAPE:
        GoBack();
        return true;
    case VK_F1:
    case VK_F2:
    case VK_F3:
    case VK_F4:
    case VK_F6:
        PassKeyToQuotePage(key);
        return true;
    case VK_F5:
        OpenTrendPage();
        return true;
    case VK_F12:
        // The key counts as handled even when no frame is active to take the command.
        if (CZqChildFrame* frame = GetActiveChildFrame())
            frame->SendMessage(WM_COMMAND, kTradeCommand, 0);
        return true;
    default:
        return false;
    }
}

BOOL CInfoTextCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Only keys meant for this window are taken, not those of another window in the same loop.
    // Returning TRUE keeps the message from being dispatched, so the key is not handled a second
    // time in OnKey.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const UINT key = static_cast<UINT>(pMsg->wParam);
        if (ctrl && (key == 'A' || key == 'a')) {
            OnEditSelectAll();
            return TRUE;
        }
        if (ctrl && (key == 'C' || key == 'c')) {
            SendMessage(WM_COPY, 0, 0);
            return TRUE;
        }
        if (key == VK_ESCAPE) {
            GoBack();
            return TRUE;
        }
    }
    return CRichEditView::PreTranslateMessage(pMsg);
}

HMENU CInfoTextCtrl::BuildContextMenu()
{
    // Once attached as a popup, the scroll menu belongs to the outer menu: destroying the outer
    // one frees both. The caller must destroy the returned handle.
    HMENU scroll = ::CreatePopupMenu();
    ::AppendMenuA(scroll, MF_STRING, kAutoLineUp, "向上自动翻行");
    ::AppendMenuA(scroll, MF_STRING, kAutoLineDown, "向下自动翻行");
    ::AppendMenuA(scroll, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(scroll, MF_STRING, kAutoPageUp, "向上自动翻页");
    ::AppendMenuA(scroll, MF_STRING, kAutoPageDown, "向下自动翻页");
    ::AppendMenuA(scroll, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(scroll, MF_STRING, kAutoScrollStop, "停止自动翻屏");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, kInfoTextBack, "返回");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kEditFind, "查找(&F)...");
    ::AppendMenuA(menu, MF_STRING, kInfoTextCopy, "复制(&C)");
    ::AppendMenuA(menu, MF_STRING, kInfoTextSelectAll, "全选(&A)");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(scroll), "翻屏");
    ::AppendMenuA(menu, MF_STRING, kInfoTextMemo, "备忘录...");
    // The states are worked out at each build, so the menu has to be built anew for each showing,
    // as ShowContextMenu does.
    if (SendMessage(EM_SELECTIONTYPE, 0, 0) == SEL_EMPTY)
        ::EnableMenuItem(menu, kInfoTextCopy, MF_BYCOMMAND | MF_GRAYED);
    // Items that would stop on their first tick are greyed, using the same two tests as
    // OnAutoScrollTick.
    if (IsAtStart()) {
        ::EnableMenuItem(menu, kAutoLineUp, MF_BYCOMMAND | MF_GRAYED);
        ::EnableMenuItem(menu, kAutoPageUp, MF_BYCOMMAND | MF_GRAYED);
    }
    if (IsAtEnd()) {
        ::EnableMenuItem(menu, kAutoLineDown, MF_BYCOMMAND | MF_GRAYED);
        ::EnableMenuItem(menu, kAutoPageDown, MF_BYCOMMAND | MF_GRAYED);
    }
    return menu;
}

void CInfoTextCtrl::ShowContextMenu(CPoint screen)
{
    HMENU menu = BuildContextMenu();
    TrackVelMenuPopup(this, menu, screen.x, screen.y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    ::DestroyMenu(menu);
}

BOOL CInfoTextCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    switch (id) {
    case kAutoScrollStop:
    case kAutoLineUp:
    case kAutoLineDown:
    case kAutoPageUp:
    case kAutoPageDown:
        StartAutoScroll(id);
        return TRUE;
    case kInfoTextSelectAll: OnEditSelectAll(); return TRUE;
    case kInfoTextCopy: SendMessage(WM_COPY, 0, 0); return TRUE;
    case kInfoTextBack: GoBack(); return TRUE;
    case kInfoTextMemo: OpenMemo(); return TRUE;
    case kPrintCommand:
    case kPrintDirectCommand:
    case kPrintPreviewCommand:
        // The page prints: it lays the text out in its pages and keeps the preview state.
        if (GetInfoPage() != nullptr)
            GetInfoPage()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        // The command ends here even without a page, so it does not reach the base class.
        return TRUE;
    case 32791: ApplyTextColors(FALSE); return TRUE;
    case 32792: ApplyBackColor(FALSE); return TRUE;
    default: break;
    }
    // These ids belong to the active frame. If there is none, they fall through to the base class
    // like an unknown command.
    if ((id >= 30192 && id <= 30196) || (id >= 40500 && id <= 40820) || id == 30206) {
        if (CZqChildFrame* frame = GetActiveChildFrame()) {
            frame->SendMessage(WM_COMMAND, wParam, lParam);
            return TRUE;
        }
    }
    return CRichEditView::OnCommand(wParam, lParam);
}

LRESULT CInfoTextCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kInfoTextMessage:
        // lParam may be an address that OnPageMessage dereferences, which has meaning only inside
        // this process; other senders get 0.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        return OnPageMessage(wParam, lParam);
    case kInfoTextQuery:
        return 0;
    case WM_TIMER:
        // A timer with another id, or a tick while hidden, goes on to the base class.
        if (wParam == reinterpret_cast<UINT_PTR>(this) && IsWindowVisible()) {
            OnAutoScrollTick();
            return 0;
        }
        break;
    case WM_SIZE: {
        // The base class runs first, because the control adjusts its formatting rectangle on
        // resizing and would undo one set earlier.
        const LRESULT result = CRichEditView::WindowProc(message, wParam, lParam);
        // Leaves 10 pixels at the left and 5 at the top; the right and bottom edges are the new
        // client size.
        RECT format{10, 5, LOWORD(lParam), HIWORD(lParam)};
        SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
        return result;
    }
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_CHAR:
        // Tab goes to the parent in addition to the frame and the base class; the other characters
        // skip the parent.
        if (wParam == VK_TAB && GetParent() != nullptr)
            GetParent()->SendMessage(WM_CHAR, wParam, lParam);
        // The frame gets a fixed lParam in place of the real keystroke data.
        if (CZqChildFrame* frame = GetActiveChildFrame())
            frame->SendMessage(WM_CHAR, wParam, static_cast<LPARAM>(0xFFFF0000u));
        break;
    case WM_CONTEXTMENU: {
        // The casts keep the sign: positions on a monitor left of the main one are negative, and
        // 0xFFFF must become -1 for the test below.
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // Both at -1 means the menu was asked for by keyboard, so the cursor position is used.
        if (point.x == -1 && point.y == -1)
            ::GetCursorPos(&point);
        ShowContextMenu(point);
        return 0;
    }
    // The drop handle has to be released even though the files are not looked at.
    case WM_DROPFILES:
        ::DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_PASTE:
        return 0;
    case WM_DESTROY:
        // Done while the window still exists, since KillTimer needs its handle.
        m_nScrollStep = 0;
        ::KillTimer(m_hWnd, reinterpret_cast<UINT_PTR>(this));
        break;
    default:
        break;
    }
    return CRichEditView::WindowProc(message, wParam, lParam);
}

// --- printing

BOOL CInfoTextCtrl::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The preview lays the pages out on the screen: no printer is chosen for it.
    if (pInfo != nullptr && pInfo->m_bPreview)
        return TRUE;
    return DoPreparePrinting(pInfo);
}

// Page 1 starts at character 0; OnPrint adds the starts of later pages as it reaches them.
void CInfoTextCtrl::OnBeginPrinting(CDC*, CPrintInfo*) { m_pageStarts.assign(1, 0); }

long CInfoTextCtrl::PrintPage(CDC* pDC, long first, BOOL preview, BOOL render)
{
    const HDC dc = pDC->GetSafeHdc();
    // At least 1, because the resolution is the divisor in the conversions below.
    const int dpiX = std::max(1, ::GetDeviceCaps(dc, LOGPIXELSX));
    const int dpiY = std::max(1, ::GetDeviceCaps(dc, LOGPIXELSY));
    const int width = ::GetDeviceCaps(dc, HORZRES);
    const int height = ::GetDeviceCaps(dc, VERTRES);
    // In twips, 1440 to the inch, the unit EM_FORMATRANGE works in. A width of 4960 dots at 600
    // dpi gives 11904; with the default margins the text then runs from 612 to 11904 - 1179 =
    // 10725.
    const RECT page{0, 0, ::MulDiv(width, 1440, dpiX), ::MulDiv(height, 1440, dpiY)};
    // Margins wider than the paper are cut to it.
    RECT area{std::clamp<LONG>(m_margins[0], 0, page.right), std::clamp<LONG>(m_margins[1], 0, page.bottom),
              std::clamp<LONG>(page.right - m_margins[2], 0, page.right),
              std::clamp<LONG>(page.bottom - m_margins[3], 0, page.bottom)};
    // Margins that meet or cross leave no room for text, so the full page is used instead.
    if (area.right <= area.left || area.bottom <= area.top)
        area = page;
    // Margin lines appear only on a page really drawn for the preview, not while measuring.
    if (preview && render) {
        // Width 0 means one pixel, which a dotted pen needs; wider ones are drawn solid.
        const HPEN pen = ::CreatePen(PS_DOT, 0, ::GetTextColor(dc));
        const HGDIOBJ old = ::SelectObject(dc, pen);
        const int left = ::MulDiv(area.left, dpiX, 1440), right = ::MulDiv(area.right, dpiX, 1440);
        const int top = ::MulDiv(area.top, dpiY, 1440), bottom = ::MulDiv(area.bottom, dpiY, 1440);
        for (const int x : {left, right}) {
            ::MoveToEx(dc, x, 0, nullptr);
            ::LineTo(dc, x, 10000);
        }
        for (const int y : {top, bottom}) {
            ::MoveToEx(dc, 0, y, nullptr);
            ::LineTo(dc, 10000, y);
        }
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
    FORMATRANGE range{};
    range.hdc = range.hdcTarget = dc;
    range.rc = area;
    range.rcPage = page;
    range.chrg.cpMin = first;
    // -1 lets the text run to its end; the page area decides where it stops.
    range.chrg.cpMax = -1;
    // Gives the first character that no longer fits, which is the start of the next page. With
    // render off the same value is worked out without drawing.
    const long next =
        static_cast<long>(::SendMessageA(m_hWnd, EM_FORMATRANGE, render ? TRUE : FALSE, reinterpret_cast<LPARAM>(&range)));
    ::SendMessageA(m_hWnd, EM_FORMATRANGE, FALSE, 0);  // the control lets its cached data go
    return next;
}

void CInfoTextCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    const UINT page = pInfo != nullptr ? pInfo->m_nCurPage : 1;
    // Covers a call without OnBeginPrinting before it.
    if (m_pageStarts.empty())
        m_pageStarts.assign(1, 0);
    // Pages print in order; a preview may ask for one again.
    while (m_pageStarts.size() < page) {
        // Asking for page 3 first measures pages 1 and 2 to find where it begins; a start already
        // known is reused.
        const long next = PrintPage(pDC, m_pageStarts.back(), FALSE, FALSE);  // measured only
        // A page that takes in no character would make this loop endless.
        if (next <= m_pageStarts.back())
            break;
        m_pageStarts.push_back(next);
    }
    // If measuring stopped early, the last known start is used for a page beyond it.
    const long first = m_pageStarts[std::min<size_t>(page, m_pageStarts.size()) - 1];
    const long next = PrintPage(pDC, first, pInfo != nullptr && pInfo->m_bPreview, TRUE);
    const long length = static_cast<long>(GetRichEditCtrl().GetTextLength());
    // Printing goes on only if this page moved forward and text is left after it.
    if (pInfo != nullptr)
        pInfo->m_bContinuePrinting = next > first && next < length;
}

// The starts hold only for one text and device, so the next job begins from an empty list.
void CInfoTextCtrl::OnEndPrinting(CDC*, CPrintInfo*) { m_pageStarts.clear(); }

// --- margins

void CInfoTextCtrl::LoadMargins()
{
    CWinApp* app = AfxGetApp();
    BYTE* bytes = nullptr;
    UINT size = 0;
    if (app != nullptr && app->GetProfileBinary(kMarginSection, kMarginEntry, &bytes, &size)) {
        DecodeInfoMargins(bytes, size, m_margins);
        // GetProfileBinary allocates the block with new[] and leaves it to the caller, also when
        // its size turns out to be wrong.
        delete[] bytes;
        return;
    }
    DecodeInfoMargins(nullptr, 0, m_margins);
}

void CInfoTextCtrl::SaveMargins()
{
    // Sixteen bytes are the four int32_t margins, the one size DecodeInfoMargins accepts on the
    // next load.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileBinary(kMarginSection, kMarginEntry, reinterpret_cast<LPBYTE>(m_margins), 16);
}
