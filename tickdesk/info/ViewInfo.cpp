#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/info/CollectedRequest.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include "chartlib/panes/InfoIndexCode.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/BitmapFiles.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/IniEntryByIndex.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoHtmlFilter.h"
#include "tickdesk/info/ZqDlgZiXunSetting.h"
#include "tickdesk/info/InfoTextCtrl.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/tools/ToolMessageBox.h"

IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)

namespace {

constexpr char kF10Format[] = "%sF10资讯路径";
constexpr char kMinuteFormat[] = "%s分时资讯路径";
constexpr char kAfterHoursFormat[] = "%s盘后资讯路径";
constexpr uint32_t kStripStyle = 0x88000;
constexpr int16_t kInfoBackColorId = 83;
constexpr int16_t kInfoTextColorId = 84;
constexpr int16_t kInfoFontId = 2009;
constexpr DWORD kStyleFundamental = 0x20000;

uint32_t NextRequesterId()
{
    static std::atomic<uint32_t> next{0x10000};
    return next++;
}

CString SettingFile(const char* name) { return GetFolderPath(kFolderSetting) + name; }

bool StartsNoCase(const CString& text, const char* prefix)
{
    const int n = static_cast<int>(std::strlen(prefix));
    return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}

bool IsUnder(const CString& path, const CString& folder)
{
    char full[MAX_PATH] = "";
    char base[MAX_PATH] = "";
    if (::GetFullPathNameA(path, MAX_PATH, full, nullptr) == 0 || ::GetFullPathNameA(folder, MAX_PATH, base, nullptr) == 0)
        return false;
    CString root(base);
    if (root.Right(1) != "\\")
        root += "\\";
    return CString(full).GetLength() > root.GetLength() && CString(full).Left(root.GetLength()).CompareNoCase(root) == 0;
}

CString ProviderSections(CStringArray& sections)
{
    const CString file = SettingFile("infopath.ini");
    ReadProfileKeys(nullptr, sections, file);
    return file;
}

}  // namespace

bool IsOpenableInfoAddress(const CString& address)
{
    if (StartsNoCase(address, "http://") || StartsNoCase(address, "https://"))
        return true;
    if (address.Find(':') >= 0 && !(address.GetLength() > 2 && address[1] == ':'))
        return false;  // another scheme
    return IsUnder(address, GetFolderPath(kFolderHtml)) || IsUnder(address, GetFolderPath(kFolderSetting));
}

CViewInfo::CViewInfo() : m_strPathKeyFormat(kF10Format), m_nRequesterId(NextRequesterId()) {}

CViewInfo::~CViewInfo() { delete m_pTabStrip; }

// --- children and layout

void CViewInfo::CreateChildWindows()
{
    if (GetSafeHwnd() == NULL || m_pTabStrip != nullptr || m_pTextView != nullptr)
        return;
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    m_pTabStrip = CVelCoolTab::CreateVelCoolTab(this, kStripStyle);
    if (m_pTabStrip != nullptr) {
        if (GetPublicData() != nullptr)
            m_pTabStrip->SetStyleData(GetPublicData()->GetFontMemberAt(kFontRowF10Tab));
        m_pTabStrip->InsertItem(0x10000000, -1, "^", kInfoMenuTabKey);
        CStringArray sections;
        ProviderSections(sections);
        if (sections.GetSize() >= 2)
            m_pTabStrip->InsertItem(0x10000000, -1, "配置^", kInfoProviderTabKey);
        m_pTabStrip->SetTabStyle(m_pTabStrip->GetTabStyle() | kTabTwoRows);
    }
    m_strPathKeyFormat = kF10Format;
    m_pTextView = new CInfoTextCtrl;
    if (!m_pTextView->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 100), this, kInfoTextControlId)) {
        delete m_pTextView;  // never made: no window frees it
        m_pTextView = nullptr;
    }
}

bool CViewInfo::IsListBoxMode() const { return m_pTabStrip != nullptr && m_pTabStrip->IsListBoxMode(); }

void CViewInfo::RecalcLayout()
{
    if (GetSafeHwnd() == NULL)
        return;
    CRect r;
    GetClientRect(&r);
    const bool browserShown = m_nBrowserShown != 0;
    auto show = [](CWnd* w, bool on) {
        if (w != nullptr && w->GetSafeHwnd() != NULL)
            w->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    const bool stripLive = m_pTabStrip != nullptr && m_pTabStrip->GetSafeHwnd() != NULL;
    show(m_pTabStrip, !browserShown || m_nInfoMode != 0);
    show(m_pTextView, !browserShown);
    show(m_pBrowser, browserShown);
    if (browserShown && m_pBrowser != nullptr)
        m_pBrowser->SetShowAddressBar(m_nBrowserOption);
    auto placeStrip = [&](LONG top) -> LONG {
        if (!stripLive)
            return top;
        if (IsListBoxMode()) {
            m_pTabStrip->MoveWindow(r.left, top, r.Width(), r.bottom - top);
            return r.bottom;
        }
        SIZE size{};
        m_pTabStrip->CalcTextSize(size);
        m_pTabStrip->MoveWindow(r.left, top, r.Width(), size.cy);
        return top + size.cy;
    };
    LONG top = r.top;
    if (browserShown) {
        if (m_nInfoMode != 0)
            top = placeStrip(0);
        if (m_pBrowser != nullptr && m_pBrowser->GetSafeHwnd() != NULL)
            m_pBrowser->MoveWindow(r.left, top, r.Width(), std::max(0L, r.bottom - top));
    } else {
        top = placeStrip(top);
        if (m_pTextView != nullptr && m_pTextView->GetSafeHwnd() != NULL)
            m_pTextView->MoveWindow(r.left, top, r.Width(), std::max(0L, r.bottom - top));
    }
    if (m_pListBrowser != nullptr && m_pListBrowser->GetSafeHwnd() != NULL)
        m_pListBrowser->MoveWindow(0, 0, r.Width(), r.Height());
}

int CViewInfo::ShowIndexList(int how)
{
    if (m_pTabStrip == nullptr || (how != 2 && !IsListBoxMode()) || GetSafeHwnd() == NULL)
        return 0;
    CRect r;
    GetClientRect(&r);
    if (how == 0) {
        m_pTabStrip->MoveWindow(r);
        if (m_pTextView != nullptr)
            m_pTextView->MoveWindow(r.left, r.bottom, r.Width(), 0);
    } else {
        m_pTabStrip->MoveWindow(r.left, r.top, r.Width(), 0);
        if (m_pTextView != nullptr)
            m_pTextView->MoveWindow(r);
        if (m_nInfoMode != 0 && m_pBrowser != nullptr)
            m_pBrowser->MoveWindow(r);
    }
    return 1;
}

// --- the browser

CZqHtmlManView* CViewInfo::GetBrowser()
{
    if (m_pBrowser != nullptr && m_pBrowser->GetSafeHwnd() != NULL)
        return m_pBrowser;
    m_pBrowser = nullptr;
    if (GetSafeHwnd() == NULL)
        return nullptr;
    auto* browser = new CZqHtmlManView;
    browser->SetName("[个股资料]");
    browser->SetShowAddressBar(m_nBrowserOption);
    if (!browser->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this, kInfoBrowserId))
        return nullptr;  // a view that failed to be made freed itself
    browser->OnInitialUpdate();
    m_pBrowser = browser;
    return m_pBrowser;
}

void CViewInfo::SetBrowserOption(int option)
{
    m_nBrowserOption = option;
    if (m_pBrowser != nullptr && m_pBrowser->GetSafeHwnd() != NULL)
        m_pBrowser->SetShowAddressBar(option);
    if (GetSafeHwnd() != NULL)
        RecalcLayout();
}

BOOL CViewInfo::OpenUrl(LPCSTR lpszUrl, int option)
{
    m_nBrowserOption = option;
    ChartOpenRequest* request = GetOpenRequest();
    request->openType = kInfoOpenType;
    if (request->subType != kInfoSubFundamental)
        request->subType = kInfoSubBrowser;
    CZqHtmlManView* browser = GetBrowser();
    if (browser == nullptr)
        return FALSE;
    m_nBrowserShown = 1;
    browser->SetShowAddressBar(option);
    browser->CZqView::SetOpenRequest(*request);
    browser->NavigateUrl(lpszUrl != nullptr ? lpszUrl : "");
    RecalcLayout();
    UpdateFrameTitle();
    return TRUE;
}

void CViewInfo::ShowContentPage(const CString& address)
{
    // Unlike OpenUrl the page stays what it is: its next stock asks for its own items.
    m_nBrowserOption = 0;
    CZqHtmlManView* browser = GetBrowser();
    if (browser == nullptr)
        return;
    m_nBrowserShown = 1;
    browser->SetShowAddressBar(0);
    browser->CZqView::SetOpenRequest(*GetOpenRequest());
    browser->NavigateUrl(address);
    RecalcLayout();
}

// --- items

void CViewInfo::ClearItems(int keepTabs)
{
    if (!keepTabs) {
        if (m_pTabStrip != nullptr)
            m_pTabStrip->DeleteAllItems();
        m_items.clear();
    }
    SendToText(kInfoTextClear, 0);
}

const InfoItem* CViewInfo::GetSelectedItem() const
{
    if (m_items.empty() || m_pTabStrip == nullptr)
        return nullptr;
    const int selected = m_pTabStrip->GetCurSel();
    if (selected < 0)
        return nullptr;
    if (IsListBoxMode())
        return selected < static_cast<int>(m_items.size()) ? &ItemOf(m_items[static_cast<size_t>(selected)]) : nullptr;
    const TabItem* tab = m_pTabStrip->GetItemPtr(selected);
    return tab != nullptr ? static_cast<const InfoItem*>(tab->data) : nullptr;
}

void CViewInfo::FillItemTabs(BOOL request)
{
    if (m_pTabStrip == nullptr)
        return;
    m_pTabStrip->DeleteAllItems();
    for (InfoItemCopy& copy : m_items) {
        auto& item = *reinterpret_cast<InfoItem*>(copy.data());
        const CString title(item.title, static_cast<int>(strnlen(item.title, sizeof item.title)));
        m_pTabStrip->InsertItem(0, -1, title, -1, &item);
    }
    const int count = m_pTabStrip->GetItemCount();
    int index = m_nLastTab;
    if (index < 0 || index >= count) {
        index = 0;
        if (count >= 2)
            m_nLastTab = 0;
    }
    if (count > 0)
        m_pTabStrip->SetCurSel(index, TRUE);
    m_pTabStrip->Invalidate(FALSE);
    if (request && !IsListBoxMode())
        RequestSelectedItem();
}

int CViewInfo::OnItemListAnswer(int kind, const CommNotify* pNotify)
{
    std::vector<InfoItemCopy> items;
    if (OnInfoListAnswer(kind, pNotify, &items, nullptr, 0) != 0) {
        m_items = std::move(items);
        FillItemTabs(TRUE);
        RecalcLayout();
    }
    return 0;
}

void CViewInfo::RequestSelectedItem()
{
    if (m_pTabStrip == nullptr || m_pTabStrip->GetCurSel() < 0)
        return;
    if (m_nBrowserShown != 0) {
        m_nBrowserShown = 0;
        if (m_pBrowser != nullptr && m_pBrowser->GetSafeHwnd() != NULL)
            m_pBrowser->ShowWindow(SW_HIDE);
        if (m_pTextView != nullptr)
            m_pTextView->ShowWindow(SW_SHOW);
        RecalcLayout();
    }
    if (m_nInfoMode == 2) {
        m_nInfoMode = 1;
        m_nBrowserShown = 1;
        m_pTabStrip->SetCurSel(-1, TRUE);
        RecalcLayout();
        return;
    }
    if (GetSelectedItem() == nullptr)
        return;
    SendToText(kInfoTextClear, 0);
    int16_t length = 0;
    uint8_t* packet = BuildRequest(AdvanceRequestSequence(0), &length);
    SendPacket(packet, length);
}

// --- requests

void CViewInfo::SendToText(WPARAM wParam, LPARAM lParam)
{
    if (m_pTextView != nullptr && m_pTextView->GetSafeHwnd() != NULL)
        AfxSendInProcess(m_pTextView->GetSafeHwnd(), kInfoTextMessage, wParam, lParam);
}

void CViewInfo::SendPacket(uint8_t* packet, int16_t length)
{
    if (packet == nullptr)
        return;
    if (length > 0)
        if (CZqChildFrame* frame = GetActiveChildFrame())
            frame->SendRequest(packet, length, 1, 0);
    delete[] packet;
}

uint8_t* CViewInfo::BuildRequest(uint8_t sequence, int16_t* length)
{
    *length = 0;
    if (GetActiveChildFrame() == nullptr)
        return nullptr;
    const uint32_t sub = SubType();
    uint16_t type = 0;
    const InfoItem* item = nullptr;
    CString target;
    if (sub == kInfoSubStock || sub == kInfoSubIndexList || m_nInfoMode != 0) {
        item = GetSelectedItem();
        const StockKey key = GetOpenRequest()->stock;
        CString code(key.code, static_cast<int>(strnlen(key.code, sizeof key.code)));
        code.Trim();
        const StockEntry* stock = FindStockByCode(code, key.type, 1, false);
        if (stock == nullptr)
            return nullptr;
        m_strCaption = stock->GetName();  // read within its 16 bytes
        m_nBrowserShown = 0;
        RecalcLayout();
        type = item != nullptr ? 0x0503 : 0x0502;
        CString pathKey = m_strPathKeyFormat;
        pathKey.Replace("%s", GetInfoSourceName(key.type, GetInfoProvider()));
        CString value;
        ReadProfileString(GetInfoProvider(), pathKey, value, SettingFile("infopath.ini"));
        value.Trim();
        if (value.Find("http:") >= 0 && value.Find("%s") >= 0) {
            CString url = value;
            url.Replace("%s", code);
            if (!IsOpenableInfoAddress(url))
                return nullptr;
            m_nBrowserShown = 1;
            RecalcLayout();
            m_strFallbackUrl = url;
            // The browser keeps the template, so that the next stock gets its own page.
            OpenUrl(value, 0);
            SendToText(0, reinterpret_cast<LPARAM>(&m_strCaption));
            return nullptr;
        }
    } else if (sub == kInfoSubBrowser) {
        m_nBrowserShown = 1;
        GetBrowser();
        RecalcLayout();
        return nullptr;
    } else if (sub >= kInfoSubUserFirst && sub <= kInfoSubUserLast) {
        CString key, value;
        if (!FindIniEntryByIndex(SettingFile("userdefinfo.ini"), static_cast<int>(sub) - static_cast<int>(kInfoSubUserBase),
                                 &key, &value))
            return nullptr;
        m_strCaption = key;
        const int comma = value.Find(',');
        if (comma >= 0) {
            CString kind = value.Left(comma);
            target = value.Mid(comma + 1);
            const int next = target.Find(',');
            if (next >= 0)
                target = target.Left(next);
            kind.Trim();
            target.Trim();
            if (kind == "1") {
                if (!IsOpenableInfoAddress(target))
                    return nullptr;
                m_nBrowserShown = 1;
                if (CZqHtmlManView* browser = GetBrowser())
                    browser->NavigateUrl(target);
                RecalcLayout();
                return nullptr;
            }
        } else {
            target = value;
            target.Trim();
        }
        m_nBrowserShown = 0;
        RecalcLayout();
        type = 0x0504;
    } else {
        return nullptr;
    }
    SendToText(0, reinterpret_cast<LPARAM>(&m_strCaption));
    SendToText(kInfoTextStockKey, reinterpret_cast<LPARAM>(&GetOpenRequest()->stock));
    const StockKey mapped = MapIndexCodeForInfo(GetOpenRequest()->stock);
    const CString name = !target.IsEmpty() ? target : m_strPathKeyFormat;
    // A user page's file travels under the page's own name.
    InfoItem userItem{};
    if (type == 0x0504) {
        std::strncpy(userItem.title, m_strCaption, sizeof userItem.title - 1);
        item = &userItem;
    }
    uint8_t* packet = BuildInfoRequest(&mapped, sequence, length, type, name, m_nRequesterId, item, "", "", "infopath.ini");
    UpdateFrameTitle();
    return packet;
}

void CViewInfo::RefreshData()
{
    // The page's kind before the request: building it may open an address and so make it
    // a browser page, whose blank page must not replace that address.
    const uint32_t sub = SubType();
    const uint8_t sequence = AdvanceRequestSequence(1);
    int16_t length = 0;
    uint8_t* packet = BuildRequest(sequence, &length);
    if (packet != nullptr && length > 0) {
        SendPacket(packet, length);
        return;
    }
    delete[] packet;
    if ((sub == kInfoSubBrowser || (sub == kInfoSubFundamental && m_pTextView == nullptr)) && m_nInfoMode == 0) {
        // A configured page's address is only ever shown as a page.
        const bool own = sub == kInfoSubBrowser && IsOpenableInfoAddress(m_strPageAddress);
        OpenUrl(own ? m_strPageAddress : CString(), sub == kInfoSubFundamental ? 0 : m_nBrowserOption);
    }
}

void CViewInfo::CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                std::vector<int>& lengths)
{
    int16_t length = 0;
    uint8_t* packet = BuildRequest(sequence, &length);
    CollectBuiltRequest(this, packet, length, owners, packets, lengths);
}

int CViewInfo::SetStock(const StockEntry* pStock, int16_t refresh, const char* kind)
{
    if (pStock == nullptr)
        return 0;
    if (CViewCutPage* linked = GetLinkedView())
        linked->ShowStock(pStock, 0, 0, nullptr);
    if (IsListBoxMode() && kind != nullptr) {
        m_strPathKeyFormat = (*kind == 'i' || *kind == '$') ? kAfterHoursFormat : kMinuteFormat;
    } else if (!IsListBoxMode()) {
        m_strPathKeyFormat = kF10Format;
        m_items.clear();
    }
    GetOpenRequest()->stock = pStock->key;
    const uint32_t sub = SubType();
    if (sub != kInfoSubBrowser && sub != kInfoSubFundamental) {
        ClearItems(0);
        GetOpenRequest()->subType = kInfoSubStock;
        if (refresh != 0)
            RefreshData();
        return 1;
    }
    CZqHtmlManView* browser = GetBrowser();
    if (browser == nullptr)
        return 0;
    CString url = browser->GetRelationString();
    if (url.IsEmpty()) {
        if (!m_strFallbackUrl.IsEmpty())
            OpenUrl(m_strFallbackUrl, m_nBrowserOption);
        return 0;
    }
    browser->CZqView::SetOpenRequest(*GetOpenRequest());
    CString code = pStock->key.GetCode();
    code.Trim();
    if (url.Find("%s") >= 0)
        url.Replace("%s", code);
    OpenUrl(url, m_nBrowserOption);
    return 1;
}

// --- content

CString CViewInfo::GetContentFileName() const
{
    CString name;
    const uint32_t sub = const_cast<CViewInfo*>(this)->GetOpenRequest()->subType;
    if (static_cast<int32_t>(sub) > 0)
        name.Format("%d.htm", static_cast<int>(sub));
    else
        name = "content.htm";
    return GetFolderPath(kFolderHtml) + name;
}

void CViewInfo::ShowContent(const CString& content, int mode, const CString& title)
{
    CString copy = content;
    ShowContent(copy, mode, title);
}

void CViewInfo::ShowContent(CString& content, int mode, const CString& title)
{
    const int n = content.GetLength();
    bool isHtml = n >= 4 && content[0] == '<' && (content[1] == 'P' || content[1] == 'p');
    const bool isUrl = n >= 5 && (StartsNoCase(content, "http") || StartsNoCase(content, "www"));
    if (isUrl && n < 256 && content.Find("\r\n") < 0)
        isHtml = true;
    const int show = isHtml ? 1 : (mode == -1 ? 0 : mode);
    m_nBrowserShown = show;
    if (show != 0 && isUrl) {
        // A bare "www" name would be taken as a file beside the current page.
        ShowContentPage(StartsNoCase(content, "www") ? "http://" + content : content);
        return;
    }
    if (show != 0) {
        std::string page;
        if (GetSelectedItem() != nullptr) {
            const InfoItem* item = GetSelectedItem();
            const auto* bytes = reinterpret_cast<const uint8_t*>(item);
            // Byte 199 is the BIG5 flag only of records that are not graded.
            const bool graded = bytes[0] == 127 && (bytes[255] == 0 || bytes[255] == 2);
            page += "<HEAD>";
            page += !graded && bytes[199] != 0 ? "<meta http-equiv=Content-Type content=text/html;charset=BIG5>"
                                               : "<meta http-equiv=Content-Type content=text/html;charset=gb2312>";
        }
        FontItem* font = GetPublicData() != nullptr ? GetPublicData()->FindFontItem(kInfoFontId) : nullptr;
        LOGFONTA logFont{};
        if (font != nullptr && font->font != nullptr && font->font->GetLogFont(&logFont) != 0) {
            char line[160];
            std::snprintf(line, sizeof line, "<BASEFONT face=%s size=%d >",
                          EscapeHtmlText(logFont.lfFaceName).c_str(), std::abs(static_cast<int>(logFont.lfHeight)) - 12);
            page += line;
        }
        page += "</HEAD>";
        if (!title.IsEmpty())
            page += "<title>" + EscapeHtmlText(title.GetString()) + "</title>";
        ColorItem* text = GetPublicData() != nullptr ? GetPublicData()->FindColorItem(kInfoTextColorId) : nullptr;
        ColorItem* back = GetPublicData() != nullptr ? GetPublicData()->FindColorItem(kInfoBackColorId) : nullptr;
        const COLORREF t = text != nullptr ? text->color : RGB(255, 255, 0);
        const COLORREF b = back != nullptr ? back->color : RGB(0, 0, 0);
        char body[160];
        std::snprintf(body, sizeof body, "<BODY text=RGB(%i,%i,%i) bgColor=RGB(%i,%i,%i) ></body>", GetRValue(t),
                      GetGValue(t), GetBValue(t), GetRValue(b), GetGValue(b), GetBValue(b));
        page += body;
        page += FilterInfoHtml(std::string(content.GetString(), static_cast<size_t>(n)));
        const CString file = GetContentFileName();
        ::CreateDirectoryA(GetFolderPath(kFolderHtml), nullptr);
        if (!WriteFileAside(file, page.data(), page.size()))
            return;  // nothing is shown of a page that could not be written
        content = CString(page.data(), static_cast<int>(page.size()));
        ShowContentPage(file);
        return;
    }
    if (m_pTextView == nullptr)
        return;
    if (m_pTabStrip != nullptr && m_nInfoMode == 0) {
        m_pTabStrip->DestroyWindow();
        delete m_pTabStrip;
        m_pTabStrip = nullptr;
    }
    RecalcLayout();
    m_pTextView->SetText(content);
}

void CViewInfo::GetContentText(CString& out, int& isHtml) const
{
    if (m_nBrowserShown != 0) {
        std::vector<uint8_t> bytes;
        out.Empty();
        // The page ShowContent wrote is what the browser shows; Setting\temp.htm otherwise.
        if ((ReadWholeFile(GetContentFileName(), bytes) && !bytes.empty()) ||
            (ReadWholeFile(SettingFile("temp.htm"), bytes) && !bytes.empty()))
            out = CString(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        isHtml = 1;
        return;
    }
    out = m_pTextView != nullptr ? m_pTextView->GetText() : CString();
    isHtml = 0;
}

// --- the tab strip's notices and menus

void CViewInfo::ShowItemMenu()
{
    if (m_pTabStrip == nullptr)
        return;
    const int chosen = m_pTabStrip->TrackItemMenu(nullptr, 0, -1);
    if (chosen > 0) {
        RequestSelectedItem();
        m_nLastTab = chosen - 1;
    }
}

HMENU CViewInfo::BuildProviderMenu() const
{
    CStringArray sections;
    ProviderSections(sections);
    const CString current = GetInfoProvider();
    HMENU menu = ::CreatePopupMenu();
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        CString text;
        text.Format("%i、%s", static_cast<int>(i + 1), sections[i].GetString());
        ::AppendMenuA(menu, MF_STRING | (sections[i].CompareNoCase(current) == 0 ? MF_CHECKED : 0),
                      static_cast<UINT_PTR>(i + 1), text);
    }
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kInfoProviderSettings, "设置...");
    return menu;
}

void CViewInfo::RunProviderCommand(UINT command)
{
    if (command == kInfoProviderSettings) {
        if (ShowInfoProviderDialog(this)) {
            ClearItems(0);
            RefreshData();
        }
        return;
    }
    CStringArray sections;
    ProviderSections(sections);
    if (command < 1 || static_cast<INT_PTR>(command) > sections.GetSize())
        return;
    SetInfoProvider(sections[static_cast<INT_PTR>(command) - 1], true);
    ClearItems(0);
    RefreshData();
}

void CViewInfo::ShowProviderMenu()
{
    HMENU menu = BuildProviderMenu();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const UINT command = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                            cursor.x, cursor.y, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (command != 0)
        RunProviderCommand(command);
}

int CViewInfo::OnTabNotify(WPARAM item, const TabNotify* notice)
{
    const int code = notice->code;
    if (code == -5 || code == -3) {
        // Category tabs tell with their own item; page tabs with their index.
        const TabItem* tab = nullptr;
        for (TabItem* category : m_pTabStrip->GetCategoryTabs())
            if (reinterpret_cast<WPARAM>(category) == item)
                tab = category;
        if (tab != nullptr && tab->key == kInfoMenuTabKey)
            ShowItemMenu();
        else if (tab != nullptr && tab->key == kInfoProviderTabKey)
            ShowProviderMenu();
        return 0;
    }
    if (code == -6 || static_cast<int>(item) == -1)
        return 0;
    if (code == -2)
        return 1;
    RequestSelectedItem();
    m_nLastTab = m_pTabStrip->GetCurSel();
    return 1;
}

// --- page hooks

void CViewInfo::OnInitialUpdate()
{
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    UpdateFrameTitle();
    CreateChildWindows();
}

int CViewInfo::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CViewCutPage::OnCreate(lpcs) == -1)
        return -1;
    CreateChildWindows();
    if (GetCoolTab() != nullptr)
        ShowTabStrip(0, nullptr);  // the items' strip stands in for the page's own
    return 0;
}

void CViewInfo::OnDestroy()
{
    m_items.clear();
    delete m_pTabStrip;
    m_pTabStrip = nullptr;
    if (m_pTextView != nullptr && m_pTextView->GetSafeHwnd() != NULL)
        m_pTextView->DestroyWindow();
    m_pTextView = nullptr;
    if (m_pBrowser != nullptr && m_pBrowser->GetSafeHwnd() != NULL)
        m_pBrowser->DestroyWindow();
    m_pBrowser = nullptr;
    CViewCutPage::OnDestroy();
}

void CViewInfo::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    if (cx != 0 || cy != 0)
        RecalcLayout();
}

void CViewInfo::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsListBoxMode() && m_pTabStrip->GetListBox() != nullptr) {
        CRect client;
        m_pTabStrip->GetClientRect(&client);
        if (!client.IsRectEmpty()) {
            reinterpret_cast<CWnd*>(m_pTabStrip->GetListBox())->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
            return;
        }
    }
    if (nChar == VK_RETURN || nChar == VK_ESCAPE || m_pTextView == nullptr) {
        if (nChar == VK_RETURN || nChar == VK_ESCAPE)
            CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    m_pTextView->SetFocus();
    m_pTextView->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    // The frame's typed codes come with the whole key word 0x1000: the page is then an
    // information page.
    if (MAKELPARAM(nRepCnt, nFlags) == 0x1000)
        m_nInfoMode = 1;
}

int CViewInfo::ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*)
{
    return SetStock(pStock, 1, nullptr);
}

int CViewInfo::ProcessAnswer(int, CommNotify* pNotify)
{
    return m_pTextView != nullptr ? static_cast<int>(m_pTextView->OnCommData(pNotify)) : 0;
}

void CViewInfo::SetOpenRequest(const ChartOpenRequest& request)
{
    CZqView::SetOpenRequest(request);
    if (request.subType == kInfoSubIndexList && m_pTabStrip != nullptr)
        m_pTabStrip->SetListBoxMode(TRUE);
    ClearItems(0);
}

int CViewInfo::OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int c, int forceTrend)
{
    CViewCutPage::OpenChart(request, resolveStock, notify, c, forceTrend);
    if (request.subType == kInfoSubBrowser) {
        GetBrowser();
        m_nBrowserOption = TestFlag(2) == 0 ? 1 : 0;
        if (m_pBrowser != nullptr)
            m_pBrowser->SetShowAddressBar(m_nBrowserOption);
    } else if (request.openType == kInfoOpenType && request.subType == kInfoSubFundamental) {
        if (m_pBrowser != nullptr)
            m_pBrowser->SetFlag(0x20006, TRUE);
        SetBrowserOption(0);
        ShowContent(CString(), -1, CString());
    }
    return 0;
}

void CViewInfo::Serialize(CArchive& ar)
{
    CViewCutPage::Serialize(ar);
    if (ar.IsStoring()) {
        const int32_t word = (m_nBrowserShown & 0xFF) | ((m_nInfoMode & 0xFF) << 8);
        ar << word;
    } else {
        int32_t word = 0;
        ar >> word;
        m_nBrowserShown = word & 0xFF;
        m_nInfoMode = (word >> 8) & 0xFF;
    }
    if (m_nBrowserShown != 0)
        if (CZqHtmlManView* browser = GetBrowser())
            browser->Serialize(ar);
}

void CViewInfo::GetTitleText(CString* out) const
{
    if (out == nullptr)
        return;
    auto* self = const_cast<CViewInfo*>(this);
    if (self->TestFlag(kStyleFundamental) != 0)
        *out = "基本面分析";
    else if (self->GetOpenRequest()->subType != kInfoSubBrowser || m_nInfoMode != 0)
        *out = m_strCaption.IsEmpty() ? CString("信息浏览") : m_strCaption;
    else
        *out = "浏览器";
}

LRESULT CViewInfo::OnCompileDragData(WPARAM code, LPARAM data)
{
    if (code == 4105) {
        const auto* record = reinterpret_cast<const DragStockInfo*>(data);
        const CString text = record != nullptr ? CString(record->text, static_cast<int>(strnlen(record->text, sizeof record->text)))
                                               : CString();
        OpenUrl(text, 0);
        if (m_pTabStrip != nullptr)
            m_pTabStrip->SetCurSel(-1, TRUE);
        return 1;
    }
    return CViewCutPage::OnCompileDragData(code, data);
}

void CViewInfo::ShowInfoList(const CString& listName, const void* pPreselect, const void* pStockRecord,
                             CPtrArray* pDayGroups, CPtrArray* pGraded, const CString& title, const CString& text2,
                             const CString& text3, const CString& text4, const FavoriteList& favorites, int32_t extra)
{
    if (GetSafeHwnd() == NULL)
        return;
    m_nListKind = extra;
    if (m_pListBrowser == nullptr) {
        new CDlgZqInfoDataBrowse(this, &m_pListBrowser, pPreselect, kInfoBrowsePageTemplate, TRUE);
        if (m_pListBrowser != nullptr && m_pListBrowser->GetSafeHwnd() == NULL) {
            delete m_pListBrowser;  // never made: no window frees it
            m_pListBrowser = nullptr;
        }
        if (m_pListBrowser == nullptr)
            return;
        m_pListBrowser->m_pHostPage = this;
        CRect client;
        GetClientRect(&client);
        m_pListBrowser->MoveWindow(0, 0, client.Width(), client.Height());
    }
    m_pListBrowser->SetInfoList(listName, pPreselect, pStockRecord, pDayGroups, pGraded, title, text2, text3, text4,
                                favorites, 0);
}

// --- export

int CViewInfo::ExportView(LPCSTR lpszFile, int nKind, CWnd* pParent)
{
    if (nKind != kInfoPictureExport)
        return CViewCutPage::ExportView(lpszFile, nKind, pParent);
    if (SaveViewBitmap(lpszFile, nullptr, nKind) != 0)
        return 1;
    ToolMessageBox(m_hWnd, "导出文件失败!", "提示", MB_OK | MB_ICONWARNING);
    return -1;
}

// The page's pixels with its children's: the page itself paints nothing but the background.
int CViewInfo::SaveViewBitmap(LPCSTR lpszFile, CWnd*, int)
{
    if (lpszFile == nullptr || *lpszFile == '\0' || m_hWnd == NULL)
        return 0;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return 0;
    UpdateWindow();
    CClientDC screen(this);
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()))
        return 0;
    CBitmap* pOld = mem.SelectObject(&bitmap);
    const BOOL copied = mem.BitBlt(0, 0, client.Width(), client.Height(), &screen, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    return copied ? SaveBitmapFile(lpszFile, &bitmap, screen.m_hDC) : 0;
}

// --- printing

void CViewInfo::StartPrintPreview()
{
    m_bPreview = 1;
    if (m_pTextView != nullptr)
        m_pTextView->SetPreview(TRUE);
    if (m_pTextView != nullptr && ShowPrintPreview())
        return;
    m_bPreview = 0;
    if (m_pTextView != nullptr)
        m_pTextView->SetPreview(FALSE);
    AfxMessageBox("命令失败。");
}

BOOL CViewInfo::OnPreparePrinting(CPrintInfo* pInfo)
{
    return m_pTextView != nullptr ? m_pTextView->OnPreparePrinting(pInfo) : FALSE;
}

void CViewInfo::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pTextView != nullptr)
        m_pTextView->OnBeginPrinting(pDC, pInfo);
}

void CViewInfo::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pTextView != nullptr)
        m_pTextView->OnPrint(pDC, pInfo);
}

void CViewInfo::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pTextView != nullptr)
        m_pTextView->OnEndPrinting(pDC, pInfo);
}

LRESULT CViewInfo::OnPrintMessage(WPARAM wParam, LPARAM lParam)
{
    if (!AcceptRegisteredMessage(m_hWnd, FindRegisteredMessage("VEL PRINT ONPRINT"), wParam, lParam))
        return 0;
    if (wParam == 0 && lParam == 0 && m_bPreview != 0) {
        m_bPreview = 0;
        if (m_pTextView != nullptr && m_pTextView->GetSafeHwnd() != NULL) {
            m_pTextView->SetPreview(FALSE);
            m_pTextView->OnEndPrinting(nullptr, nullptr);
        }
    }
    return 0;
}

BOOL CViewInfo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == kInfoPrintPreview && HIWORD(wParam) == 0) {
        StartPrintPreview();
        return TRUE;
    }
    if (id >= 28464 && id <= 28489 && m_pTextView != nullptr) {
        m_pTextView->SendMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    if ((id >= 16130 && id <= 16133) || id == 33161 || id == 33162 || id == 33165 || id == 33166)
        return TRUE;
    return CViewCutPage::OnCommand(wParam, lParam);
}

LRESULT CViewInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == GetRegisteredMessageId(kMsgTabChangeActive) && m_pTabStrip != nullptr && lParam != 0 &&
        AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
        const auto* notice = reinterpret_cast<const TabNotify*>(lParam);
        if (notice->pStrip == m_pTabStrip)
            return OnTabNotify(wParam, notice);
    }
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE;
    case WM_CHAR:
        if (wParam == VK_TAB && (lParam & 0xFFFF) == 0xFFFF && m_pTabStrip != nullptr &&
            m_pTabStrip->GetSafeHwnd() != NULL && m_pTabStrip->IsWindowVisible()) {
            m_pTabStrip->SendMessage(WM_CHAR, VK_TAB, 0);
            return 0;
        }
        break;
    case WM_CONTEXTMENU:
        if (SubType() != kInfoSubBrowser && SubType() != kInfoSubFundamental && m_pTextView != nullptr) {
            m_pTextView->SetFocus();
            CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            m_pTextView->ShowContextMenu(point);
        }
        return 0;
    default:
        break;
    }
    return CViewCutPage::WindowProc(message, wParam, lParam);
}
