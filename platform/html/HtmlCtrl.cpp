#include "platform/html/HtmlCtrl.h"
#include <algorithm>
#include "platform/classlib/DC.h"

IMPLEMENT_DYNAMIC(CHtmlCtrl, CWnd)

BEGIN_MESSAGE_MAP(CHtmlCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

constexpr int kMargin = 8;
constexpr int kCellPad = 3;
constexpr size_t kMaxFileBytes = 8u << 20;
constexpr COLORREF kLinkColor = RGB(0, 0, 238);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kPageColor = RGB(255, 255, 255);
constexpr COLORREF kLineColor = RGB(160, 160, 160);

bool StartsWithNoCase(const std::wstring& s, const wchar_t* prefix)
{
    const size_t n = wcslen(prefix);
    return s.size() >= n && _wcsnicmp(s.c_str(), prefix, n) == 0;
}

bool IsDrivePath(const std::wstring& s)
{
    return s.size() >= 3 && iswalpha(s[0]) && s[1] == L':' && (s[2] == L'\\' || s[2] == L'/');
}

// A scheme such as "http:" (one letter before ':' is a drive).
bool HasScheme(const std::wstring& s)
{
    const size_t colon = s.find(L':');
    if (colon == std::wstring::npos || colon < 2)
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!iswalnum(s[i]) && s[i] != L'+' && s[i] != L'-' && s[i] != L'.')
            return false;
    return true;
}

std::wstring PercentDecode(const std::wstring& s)
{
    std::string bytes;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'%' && i + 2 < s.size() && iswxdigit(s[i + 1]) && iswxdigit(s[i + 2])) {
            bytes += static_cast<char>(std::stoi(std::wstring(s, i + 1, 2), nullptr, 16));
            i += 2;
            continue;
        }
        // Other characters as UTF-8, so that decoded bytes and plain text join.
        char buf[8];
        const int n = ::WideCharToMultiByte(CP_UTF8, 0, &s[i], 1, buf, sizeof(buf), nullptr, nullptr);
        bytes.append(buf, n > 0 ? n : 0);
    }
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(std::max(wide, 0)), L'\0');
    if (wide > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), wide);
    return out;
}

std::wstring StripFragment(std::wstring s)
{
    const size_t cut = s.find_first_of(L"#?");
    if (cut != std::wstring::npos)
        s.resize(cut);
    return s;
}

std::wstring CanonicalPath(const std::wstring& path)
{
    wchar_t buf[MAX_PATH * 2] = L"";
    const DWORD n = ::GetFullPathNameW(path.c_str(), MAX_PATH * 2, buf, nullptr);
    return n > 0 && n < MAX_PATH * 2 ? std::wstring(buf, n) : path;
}

bool IsCjk(wchar_t c) { return c >= 0x2E80; }

// Pieces of a text that a line may break between: words, single wide characters, spaces.
std::vector<std::wstring> BreakPieces(const std::wstring& text)
{
    std::vector<std::wstring> pieces;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i + 1;
        if (text[i] == L' ') {
            while (j < text.size() && text[j] == L' ')
                ++j;
        } else if (!IsCjk(text[i])) {
            while (j < text.size() && text[j] != L' ' && !IsCjk(text[j]))
                ++j;
        }
        pieces.emplace_back(text, i, j - i);
        i = j;
    }
    return pieces;
}

std::wstring NotShownPage(const std::wstring& what)
{
    std::wstring safe;
    for (wchar_t c : what)
        safe += c == L'<' ? std::wstring(L"&lt;") : c == L'&' ? std::wstring(L"&amp;") : std::wstring(1, c);
    return L"<title>无法显示网页</title><p>无法显示此页：" + safe + L"</p>";
}

}  // namespace

CHtmlCtrl::CHtmlCtrl() = default;

CHtmlCtrl::~CHtmlCtrl()
{
    ReleasePictures();
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CHtmlCtrl::Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle)
{
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW));
    if (!CWnd::Create(cls, "", dwStyle | WS_CHILD, rect, pParent, nID))
        return FALSE;
    Navigate(L"about:blank");
    return TRUE;
}

std::wstring CHtmlCtrl::LocalPath(const std::wstring& url)
{
    std::wstring s = url;
    while (!s.empty() && (s[0] == L' ' || s[0] == L'\t'))
        s.erase(0, 1);
    if (StartsWithNoCase(s, L"file:")) {
        s = PercentDecode(StripFragment(s.substr(5)));
        // file:///C:/x and file://C:/x; a host name would mean the network.
        size_t slashes = 0;
        while (slashes < s.size() && (s[slashes] == L'/' || s[slashes] == L'\\'))
            ++slashes;
        s.erase(0, slashes);
        std::replace(s.begin(), s.end(), L'/', L'\\');
        return IsDrivePath(s) ? s : std::wstring();
    }
    if (IsDrivePath(s)) {
        s = StripFragment(s);
        std::replace(s.begin(), s.end(), L'/', L'\\');
        return s;
    }
    return {};  // other schemes, UNC paths (the network) and relative text
}

std::wstring CHtmlCtrl::ResolveUrl(const std::wstring& href) const
{
    std::wstring h = href;
    while (!h.empty() && (h[0] == L' ' || h[0] == L'\t' || h[0] == L'\r' || h[0] == L'\n'))
        h.erase(0, 1);
    while (!h.empty() && (h.back() == L' ' || h.back() == L'\t' || h.back() == L'\r' || h.back() == L'\n'))
        h.pop_back();
    if (h.empty())
        return m_url;
    if (HasScheme(h) || IsDrivePath(h) || StartsWithNoCase(h, L"\\\\") || StartsWithNoCase(h, L"//"))
        return h;
    if (StartsWithNoCase(m_url, L"http://") || StartsWithNoCase(m_url, L"https://"))
        return h[0] == L'#' ? m_url.substr(0, m_url.find(L'#')) + h : ResolveAgainstWebPage(m_url, h);
    const std::wstring current = LocalPath(m_url);
    if (current.empty())
        return h;
    if (h[0] == L'#')
        return StripFragment(m_url) + h;
    std::wstring base = current.substr(0, current.find_last_of(L'\\') + 1);
    if (h[0] == L'/' || h[0] == L'\\')
        base = current.substr(0, 2);  // the drive of the page
    std::wstring rel = h;
    std::wstring fragment;
    const size_t cut = rel.find_first_of(L"#?");
    if (cut != std::wstring::npos) {
        fragment = rel.substr(cut);
        rel.resize(cut);
    }
    rel = PercentDecode(rel);
    std::replace(rel.begin(), rel.end(), L'/', L'\\');
    return CanonicalPath(base + rel) + fragment;
}

// A link of a page fetched from the web: the scheme and host of the page for "/x", its folder
// for "x" (the query and fragment of the page left out).
std::wstring CHtmlCtrl::ResolveAgainstWebPage(const std::wstring& page, const std::wstring& href)
{
    const size_t hostStart = page.find(L"://") + 3;
    size_t hostEnd = page.find_first_of(L"/?#", hostStart);
    if (hostEnd == std::wstring::npos)
        hostEnd = page.size();
    const std::wstring origin = page.substr(0, hostEnd);
    if (href[0] == L'/')
        return origin + href;
    if (href[0] == L'?')
        return page.substr(0, page.find_first_of(L"?#", hostEnd)) + href;
    std::wstring path = page.substr(hostEnd, page.find_first_of(L"?#", hostEnd) - hostEnd);
    path = path.substr(0, path.find_last_of(L'/') + 1);
    return origin + (path.empty() ? L"/" : path) + href;
}

BOOL CHtmlCtrl::Navigate(LPCSTR url)
{
    if (url == nullptr)
        return FALSE;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, url, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 1)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, url, -1, wide.data(), n);
    wide.resize(wcslen(wide.c_str()));
    return Navigate(wide.c_str());
}

BOOL CHtmlCtrl::Navigate(LPCWSTR url, DWORD flags, LPCWSTR targetFrame)
{
    if (m_hWnd == NULL || url == nullptr)
        return FALSE;
    const std::wstring resolved = ResolveUrl(url);
    NMHTMLNAVIGATE nm = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = HTMLN_BEFORENAVIGATE;
    nm.url = resolved.c_str();
    nm.flags = flags;
    nm.targetFrame = targetFrame != nullptr ? targetFrame : L"";
    nm.headers = L"";
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    if (nm.cancel)
        return FALSE;
    if (_wcsicmp(resolved.c_str(), L"about:blank") == 0) {
        LoadHtml(L"", resolved);
        return TRUE;
    }
    if (StartsWithNoCase(resolved, L"javascript:"))
        return TRUE;  // no scripts: the page stays as it is
    const std::wstring path = LocalPath(resolved);
    if (path.empty() && LoadRemotePage(resolved))
        return TRUE;
    if (path.empty()) {
        LoadHtml(NotShownPage(resolved), resolved);
        return TRUE;
    }
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        LoadHtml(NotShownPage(path), resolved);
        return TRUE;
    }
    std::string bytes;
    char buf[65536];
    DWORD got = 0;
    while (bytes.size() < kMaxFileBytes && ::ReadFile(file, buf, sizeof(buf), &got, nullptr) && got > 0)
        bytes.append(buf, std::min<size_t>(got, kMaxFileBytes - bytes.size()));
    ::CloseHandle(file);
    LoadHtml(DecodeHtmlBytes(bytes.data(), bytes.size()), resolved);
    return TRUE;
}

void CHtmlCtrl::LoadHtml(const std::wstring& html, const std::wstring& url)
{
    m_doc.Parse(html);
    m_url = url;
    ReleasePictures();
    m_pictures.assign(m_doc.images.size(), nullptr);
    m_pictureTried.assign(m_doc.images.size(), false);
    m_scrollY = 0;
    m_pressedLink = -1;
    Layout();
    if (m_hWnd != NULL)
        Invalidate(FALSE);
    FireTitleChange();
    FireDocumentComplete();
}

void CHtmlCtrl::FireDocumentComplete()
{
    if (m_hWnd == NULL)
        return;
    const std::wstring url = m_url;  // the parent may navigate again while it hears this
    NMHTMLTITLE nm = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = HTMLN_DOCUMENTCOMPLETE;
    nm.title = url.c_str();
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CHtmlCtrl::FireTitleChange()
{
    if (m_hWnd == NULL)
        return;
    const std::wstring title = !m_doc.title.empty() ? m_doc.title : m_url;
    NMHTMLTITLE nm = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = HTMLN_TITLECHANGE;
    nm.title = title.c_str();
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CHtmlCtrl::ReleasePictures()
{
    for (HBITMAP b : m_pictures)
        if (b != NULL)
            ::DeleteObject(b);
    m_pictures.clear();
    m_pictureTried.clear();
}

HBITMAP CHtmlCtrl::Picture(int image)
{
    if (image < 0 || static_cast<size_t>(image) >= m_pictures.size())
        return NULL;
    if (!m_pictureTried[image]) {
        m_pictureTried[image] = true;
        const std::wstring path = LocalPath(ResolveUrl(m_doc.images[image].src));
        if (!path.empty())
            m_pictures[image] = static_cast<HBITMAP>(
                ::LoadImageW(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    }
    return m_pictures[image];
}

HFONT CHtmlCtrl::FontFor(unsigned style, int level)
{
    const bool heading = (style & kHtmlHeading) != 0;
    const int key = static_cast<int>(style & (kHtmlBold | kHtmlItalic | kHtmlHeading)) | (heading ? level << 8 : 0) |
                    ((style & 0x1000) != 0 ? 0x10000 : 0);
    // Fonts are shared by every view of the process: making one costs more than a page.
    static std::vector<std::pair<int, HFONT>> s_fonts;
    for (auto& f : s_fonts)
        if (f.first == key)
            return f.second;
    static const int kHeadingHeights[7] = {14, 24, 20, 18, 16, 14, 12};
    const int height = heading ? kHeadingHeights[std::clamp(level, 1, 6)] : 14;
    HFONT font = ::CreateFontW(-height, 0, 0, 0, (style & kHtmlBold) != 0 || heading ? FW_BOLD : FW_NORMAL,
                               (style & kHtmlItalic) != 0, (style & 0x1000) != 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                               L"SimSun");
    s_fonts.emplace_back(key, font);
    return font;
}

void CHtmlCtrl::Layout()
{
    m_placed.clear();
    if (m_hWnd == NULL) {
        m_pageHeight = 0;
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int width = std::max(40, client.Width() - 2 * kMargin);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);

    auto layoutParagraph = [&](const HtmlParagraph& para, int x0, int w, int y) -> int {
        if (para.rule) {
            HtmlPlaced rule;
            rule.rect = CRect(x0, y + 4, x0 + w, y + 5);
            rule.rule = true;
            m_placed.push_back(rule);
            return y + 10;
        }
        x0 += para.indent * 20;
        w = std::max(20, w - para.indent * 20);
        int x = x0;
        int lineTop = y;
        int lineHeight = 0;
        size_t lineStart = m_placed.size();
        auto newLine = [&]() {
            const int h = lineHeight > 0 ? lineHeight : 16;
            // Text sits on the line's bottom next to a taller picture.
            for (size_t k = lineStart; k < m_placed.size(); ++k)
                m_placed[k].rect.OffsetRect(0, h - m_placed[k].rect.Height());
            lineTop += h + 2;
            x = x0;
            lineHeight = 0;
            lineStart = m_placed.size();
        };
        int lastRun = -1;
        for (size_t r = 0; r < para.runs.size(); ++r) {
            const HtmlRun& run = para.runs[r];
            if (run.lineBreak) {
                newLine();
                continue;
            }
            if (run.image >= 0) {
                const HtmlImage& image = m_doc.images[run.image];
                int iw = image.width, ih = image.height;
                if (HBITMAP picture = Picture(run.image)) {
                    BITMAP bm = {};
                    ::GetObjectW(picture, sizeof(bm), &bm);
                    if (iw == 0)
                        iw = bm.bmWidth;
                    if (ih == 0)
                        ih = std::abs(bm.bmHeight);
                }
                iw = std::clamp(iw > 0 ? iw : 16, 1, 4096);
                ih = std::clamp(ih > 0 ? ih : 16, 1, 4096);
                if (x > x0 && x + iw > x0 + w)
                    newLine();
                HtmlPlaced placed;
                placed.rect = CRect(x, lineTop, x + iw, lineTop + ih);
                placed.image = run.image;
                placed.link = run.link;
                placed.text = image.alt;
                m_placed.push_back(placed);
                x += iw;
                lineHeight = std::max(lineHeight, ih);
                lastRun = -1;
                continue;
            }
            const unsigned style = run.style | (run.link >= 0 ? 0x1000u : 0u);
            ::SelectObject(dc, FontFor(style, run.level));
            for (const std::wstring& piece : BreakPieces(run.text)) {
                SIZE size = {};
                ::GetTextExtentPoint32W(dc, piece.c_str(), static_cast<int>(piece.size()), &size);
                if (x > x0 && x + size.cx > x0 + w) {
                    newLine();
                    lastRun = -1;
                    if (piece[0] == L' ')
                        continue;
                }
                if (lastRun == static_cast<int>(r) && !m_placed.empty()) {
                    m_placed.back().text += piece;
                    m_placed.back().rect.right += size.cx;
                } else {
                    HtmlPlaced placed;
                    placed.rect = CRect(x, lineTop, x + size.cx, lineTop + size.cy);
                    placed.text = piece;
                    placed.style = style;
                    placed.level = run.level;
                    placed.link = run.link;
                    m_placed.push_back(placed);
                    lastRun = static_cast<int>(r);
                }
                x += size.cx;
                lineHeight = std::max<int>(lineHeight, size.cy);
            }
        }
        if (x > x0 || lineHeight > 0)
            newLine();
        return lineTop + 4;
    };

    int y = kMargin;
    for (const HtmlBlock& block : m_doc.blocks) {
        if (!block.isTable) {
            y = layoutParagraph(block.paragraph, kMargin, width, y);
            continue;
        }
        size_t columns = 1;
        for (const HtmlRow& row : block.table.rows)
            columns = std::max(columns, row.cells.size());
        const int columnWidth = std::max(8, width / static_cast<int>(std::min<size_t>(columns, 64)));
        for (const HtmlRow& row : block.table.rows) {
            const int rowTop = y;
            int rowBottom = rowTop + 2 * kCellPad + 16;
            for (size_t c = 0; c < row.cells.size() && c < 64; ++c) {
                const int cellLeft = kMargin + static_cast<int>(c) * columnWidth;
                int cellY = rowTop + kCellPad;
                for (const HtmlParagraph& para : row.cells[c].paragraphs) {
                    HtmlParagraph shown = para;
                    if (row.cells[c].header)
                        for (HtmlRun& run : shown.runs)
                            run.style |= kHtmlBold;
                    cellY = layoutParagraph(shown, cellLeft + kCellPad, columnWidth - 2 * kCellPad, cellY) - 4;
                }
                rowBottom = std::max(rowBottom, cellY + kCellPad);
            }
            if (block.table.border > 0) {
                for (size_t c = 0; c < columns && c < 64; ++c) {
                    HtmlPlaced frame;
                    const int left = kMargin + static_cast<int>(c) * columnWidth;
                    frame.rect = CRect(left, rowTop, left + columnWidth + 1, rowBottom + 1);
                    frame.frame = true;
                    m_placed.push_back(frame);
                }
            }
            y = rowBottom;
        }
        y += 6;
    }
    ::SelectObject(dc, oldFont);
    ::DeleteDC(dc);
    m_pageHeight = y + kMargin;
    UpdateScrollBar();
}

void CHtmlCtrl::UpdateScrollBar()
{
    if (m_hWnd == NULL || (GetStyle() & WS_VSCROLL) == 0)
        return;
    CRect client;
    GetClientRect(&client);
    m_scrollY = std::clamp(m_scrollY, 0, std::max(0, m_pageHeight - client.Height()));
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL};
    info.nMax = std::max(0, m_pageHeight - 1);
    info.nPage = static_cast<UINT>(std::max(0, client.Height()));
    info.nPos = m_scrollY;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void CHtmlCtrl::ScrollTo(int y)
{
    CRect client;
    GetClientRect(&client);
    y = std::clamp(y, 0, std::max(0, m_pageHeight - client.Height()));
    if (y == m_scrollY)
        return;
    m_scrollY = y;
    UpdateScrollBar();
    Invalidate(FALSE);
}

void CHtmlCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Layout();
    Invalidate(FALSE);
}

void CHtmlCtrl::OnVScroll(UINT nSBCode, UINT, CWnd*)
{
    CRect client;
    GetClientRect(&client);
    SCROLLINFO info = {sizeof(info), SIF_TRACKPOS};
    ::GetScrollInfo(m_hWnd, SB_VERT, &info);
    switch (nSBCode) {
    case SB_LINEUP: ScrollTo(m_scrollY - 20); break;
    case SB_LINEDOWN: ScrollTo(m_scrollY + 20); break;
    case SB_PAGEUP: ScrollTo(m_scrollY - client.Height()); break;
    case SB_PAGEDOWN: ScrollTo(m_scrollY + client.Height()); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(m_pageHeight); break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: ScrollTo(info.nTrackPos); break;
    default: break;
    }
}

BOOL CHtmlCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    ScrollTo(m_scrollY - zDelta / WHEEL_DELTA * 60);
    return TRUE;
}

int CHtmlCtrl::LinkAt(CPoint point) const
{
    const CPoint page(point.x, point.y + m_scrollY);
    for (const HtmlPlaced& placed : m_placed)
        if (placed.link >= 0 && placed.rect.PtInRect(page))
            return placed.link;
    return -1;
}

void CHtmlCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_pressedLink = LinkAt(point);
    SetFocus();
}

void CHtmlCtrl::OnLButtonUp(UINT, CPoint point)
{
    const int link = LinkAt(point);
    const int pressed = m_pressedLink;
    m_pressedLink = -1;
    if (link < 0 || link != pressed || static_cast<size_t>(link) >= m_doc.links.size())
        return;
    const HtmlLink target = m_doc.links[link];  // the page may be replaced below
    Navigate(ResolveUrl(target.href).c_str(), 0, target.target.c_str());
}

BOOL CHtmlCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        if (LinkAt(CPoint(pt)) >= 0) {
            ::SetCursor(::LoadCursorA(NULL, IDC_HAND));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CHtmlCtrl::OnPaint()
{
    PAINTSTRUCT ps;
    HDC target = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    HDC dc = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HBRUSH page = ::CreateSolidBrush(kPageColor);
    ::FillRect(dc, &client, page);
    ::DeleteObject(page);
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);
    HBRUSH line = ::CreateSolidBrush(kLineColor);
    for (const HtmlPlaced& placed : m_placed) {
        CRect rc(placed.rect);
        rc.OffsetRect(0, -m_scrollY);
        if (rc.bottom < 0 || rc.top > client.bottom)
            continue;
        if (placed.rule) {
            ::FillRect(dc, &rc, line);
        } else if (placed.frame) {
            ::FrameRect(dc, &rc, line);
        } else if (placed.image >= 0) {
            HBITMAP picture = Picture(placed.image);
            BITMAP bm = {};
            if (picture != NULL && ::GetObjectW(picture, sizeof(bm), &bm) != 0) {
                HDC src = ::CreateCompatibleDC(dc);
                HGDIOBJ old = ::SelectObject(src, picture);
                ::SetStretchBltMode(dc, COLORONCOLOR);
                ::StretchBlt(dc, rc.left, rc.top, rc.Width(), rc.Height(), src, 0, 0, bm.bmWidth, std::abs(bm.bmHeight),
                             SRCCOPY);
                ::SelectObject(src, old);
                ::DeleteDC(src);
            } else {
                ::FrameRect(dc, &rc, line);
            }
        } else {
            ::SelectObject(dc, FontFor(placed.style, placed.level));
            ::SetTextColor(dc, placed.link >= 0 ? kLinkColor : kTextColor);
            ::TextOutW(dc, rc.left, rc.top, placed.text.c_str(), static_cast<int>(placed.text.size()));
        }
    }
    ::DeleteObject(line);
    ::SelectObject(dc, oldFont);
    ::BitBlt(target, 0, 0, client.Width(), client.Height(), dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::EndPaint(m_hWnd, &ps);
}
