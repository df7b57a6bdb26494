/*
 * Shows HTML in a child window without running scripts: it reads an address, parses it, lays it
 * out, paints or prints it, and follows links and forms. A navigation resolves its address, asks
 * the parent through WM_NOTIFY, reads and decodes the bytes, and hands the text to LoadHtml, which
 * replaces m_doc and lays it out. Layout turns m_doc into m_placed, a flat list of rectangles in
 * page coordinates that painting, printing, hit tests and the caret share. These entries hold
 * indices into the links, images and fields of m_doc, so a new document needs a new layout before
 * the list is used again. A notice can make the parent navigate again or destroy the control, so
 * code after a notice works from copies or tests m_hWnd first.
 */
#include "platform/html/HtmlCtrl.h"
#include <algorithm>
#include <unordered_map>
#include "platform/classlib/DC.h"
#include <commdlg.h>
#include "platform/html/HtmlMht.h"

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
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

namespace {

// Free space in pixels at the page's edges: a client area 800 wide leaves 784 for the content.
constexpr int kMargin = 8;
// Space between a cell's edge and its content. It also sets the narrowest column, 2 * 3 + 2 = 8
// pixels.
constexpr int kCellPad = 3;
// 8 << 20 is 8388608 bytes. A longer file or resource is cut at this size and shown as far as it
// goes, not refused.
constexpr size_t kMaxFileBytes = 8u << 20;
constexpr COLORREF kLinkColor = RGB(0, 0, 238);
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kPageColor = RGB(255, 255, 255);
constexpr COLORREF kLineColor = RGB(160, 160, 160);
// A text shorter than the prefix never matches; an empty prefix matches every text.
bool StartsWithNoCase(const std::wstring& s, const wchar_t* prefix)
{
    const size_t n = wcslen(prefix);
    return s.size() >= n && _wcsnicmp(s.c_str(), prefix, n) == 0;
}

// The slash after the colon is required: "C:\x" and "c:/x" pass, while "C:x" does not, since it
// depends on the drive's current folder.
bool IsDrivePath(const std::wstring& s)
{
    return s.size() >= 3 && iswalpha(s[0]) && s[1] == L':' && (s[2] == L'\\' || s[2] == L'/');
}

// A scheme such as "http:" (one letter before ':' is a drive).
bool HasScheme(const std::wstring& s)
{
    const size_t colon = s.find(L':');
    // Below 2 covers a colon at the very start and the single letter of a drive such as "C:".
    if (colon == std::wstring::npos || colon < 2)
        return false;
    // A character that no scheme may hold makes the address relative, so "a/b:c" and "b.htm#x:y"
    // have no scheme although both contain a colon.
    for (size_t i = 0; i < colon; ++i)
        if (!iswalnum(s[i]) && s[i] != L'+' && s[i] != L'-' && s[i] != L'.')
            return false;
    return true;
}

// Gathers bytes first and converts them together at the end, because one character may be spread
// over several escapes: "%E4%B8%AD" is three bytes but a single character. A '%' without two hex
// digits after it stays as written.
std::wstring PercentDecode(const std::wstring& s)
{
    std::string bytes;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the text, so "50%" and "50%4" keep their '%', and stoi sees
        // nothing but two hex digits.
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
    // The first call asks for the length alone. Empty input gives 0, and the result stays empty.
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(std::max(wide, 0)), L'\0');
    if (wide > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), wide);
    return out;
}

std::wstring StripFragment(std::wstring s)
{
    // Cuts at whichever of the two comes first: "a.htm?x#y" and "a.htm#y?x" both become "a.htm".
    const size_t cut = s.find_first_of(L"#?");
    if (cut != std::wstring::npos)
        s.resize(cut);
    return s;
}

// Folds "." and ".." without asking whether the file exists: "C:\docs\..\b.htm" becomes
// "C:\b.htm".
std::wstring CanonicalPath(const std::wstring& path)
{
    wchar_t buf[MAX_PATH * 2] = L"";
    const DWORD n = ::GetFullPathNameW(path.c_str(), MAX_PATH * 2, buf, nullptr);
    // When the buffer is too small the call returns the size it needs, so a value at or over the
    // buffer's length means that nothing usable was written. The path then goes back unchanged.
    return n > 0 && n < MAX_PATH * 2 ? std::wstring(buf, n) : path;
}

// One threshold instead of a table of ranges: everything from U+2E80 up counts as a wide character
// that a line may break on either side of.
bool IsCjk(wchar_t c) { return c >= 0x2E80; }

// Pieces of a text that a line may break between: words, single wide characters, spaces.
std::vector<std::wstring> BreakPieces(const std::wstring& text)
{
    std::vector<std::wstring> pieces;
    size_t i = 0;
    while (i < text.size()) {
        // Starting one past i gives each piece at least one character, so the loop moves on every
        // time. A wide character enters neither branch and stays alone: "ab  中文" gives "ab", the
        // two spaces, "中" and "文".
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

// A colour given by the page wins even over the link colour; the defaults apply when it gave none.
COLORREF TextColorOf(const HtmlPlaced& placed)
{
    if (placed.color != kHtmlNoColor)
        return placed.color;
    return placed.link >= 0 ? kLinkColor : kTextColor;
}

std::wstring NotShownPage(const std::wstring& what)
{
    // The address goes into the page as text, so '<' and '&' are escaped: an address holding "<b>"
    // or "&lt;" shows as written instead of being parsed.
    std::wstring safe;
    for (wchar_t c : what)
        safe += c == L'<' ? std::wstring(L"&lt;") : c == L'&' ? std::wstring(L"&amp;") : std::wstring(1, c);
    return L"<title>无法显示网页</title><p>无法显示此页：" + safe + L"</p>";
}

// Create passes the same name to CWnd::Create as a second literal; the two must stay equal, or the
// window would not find the class registered here.
constexpr wchar_t kWindowClass[] = L"Internet Explorer_Server";
// Font heights of the five text sizes, for the normal 14.
constexpr int kZoomHeights[5] = {10, 12, 14, 17, 20};
constexpr WORD kResourceHtml = 23;  // RT_HTML

bool EndsWithNoCase(const std::wstring& s, const wchar_t* suffix)
{
    const size_t n = wcslen(suffix);
    // The length is tested first because the pointer would otherwise fall before the start of a
    // text shorter than the suffix.
    return s.size() >= n && _wcsicmp(s.c_str() + s.size() - n, suffix) == 0;
}

// Appends at most limit bytes to bytes. False means that the file could not be opened; a file over
// the limit still counts as read. Sharing for writing lets a page be shown while another program
// has it open.
bool ReadFileBytes(const std::wstring& path, size_t limit, std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buf[65536];
    DWORD got = 0;
    // The last block is trimmed to the room left, so bytes never passes limit, although each read
    // may bring 65536 bytes.
    while (bytes.size() < limit && ::ReadFile(file, buf, sizeof(buf), &got, nullptr) && got > 0)
        bytes.append(buf, std::min<size_t>(got, limit - bytes.size()));
    ::CloseHandle(file);
    return true;
}

// "res://<module>/<n>": the RT_HTML resource n (or named n) of that module.
bool ReadResourcePage(const std::wstring& url, std::string& bytes)
{
    std::wstring rest = url.substr(6);
    const size_t slash = rest.find_last_of(L'/');
    // Refuses an address without a module or without a name.
    if (slash == std::wstring::npos || slash == 0 || slash + 1 >= rest.size())
        return false;
    const std::wstring module = PercentDecode(rest.substr(0, slash));
    std::wstring name = rest.substr(slash + 1);
    // "#12" and "12" name the same resource.
    if (!name.empty() && name[0] == L'#')
        name.erase(0, 1);
    // As a data file the module is mapped without running any of its code.
    HMODULE handle = ::LoadLibraryExW(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (handle == NULL)
        return false;
    // Five digits at most, so that stoi cannot overflow. Anything longer, or with another
    // character in it, is looked up as a name.
    bool numeric = !name.empty() && name.size() <= 5;
    for (wchar_t c : name)
        numeric = numeric && iswdigit(c);
    const wchar_t* id = numeric ? MAKEINTRESOURCEW(std::stoi(name)) : name.c_str();
    bool found = false;
    if (HRSRC res = ::FindResourceW(handle, id, MAKEINTRESOURCEW(kResourceHtml))) {
        const DWORD size = ::SizeofResource(handle, res);
        HGLOBAL data = ::LoadResource(handle, res);
        const void* p = data != NULL ? ::LockResource(data) : nullptr;
        if (p != nullptr) {
            // The bytes are copied before FreeLibrary, because the locked pointer lies inside the
            // mapped module and ends with it.
            bytes.assign(static_cast<const char*>(p), std::min<size_t>(size, kMaxFileBytes));
            found = true;
        }
    }
    ::FreeLibrary(handle);
    return found;
}

// Addresses that carry a script or the content itself. NavigateCore accepts them but leaves the
// page as it is.
bool IsScriptAddress(const std::wstring& url)
{
    return StartsWithNoCase(url, L"javascript:") || StartsWithNoCase(url, L"vbscript:") ||
           StartsWithNoCase(url, L"data:");
}

}  // namespace

CHtmlCtrl::CHtmlCtrl() = default;

CHtmlCtrl::~CHtmlCtrl()
{
    // Each Notify still waiting for its handler has a record on the stack. Marking them all tells
    // those calls that the control is gone, so that they leave its members alone when they return.
    for (NoticeOut* out = m_noticeOut; out != nullptr; out = out->outer)
        out->destroyed = true;
    ReleasePictures();
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CHtmlCtrl::Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle)
{
    // A static local, so the class is registered once for the process and the result is kept. A
    // class that already exists counts as success.
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(NULL, MAKEINTRESOURCEW(32512));
        wc.lpszClassName = kWindowClass;
        return ::RegisterClassW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered || !CWnd::Create("Internet Explorer_Server", "", dwStyle | WS_CHILD, rect, pParent, nID))
        return FALSE;
    // Gives the control a laid-out empty page and an address from the start. The parent already
    // hears the notices of this navigation while Create is still running.
    Navigate(L"about:blank");
    m_history.clear();  // the start page is no place to go back to
    m_historyPos = 0;
    return TRUE;
}

// Gives the drive path of a local file with backslashes, or an empty string for everything else.
// ReadPage and ResolveUrl take the empty string to mean that the address is not a local file.
std::wstring CHtmlCtrl::LocalPath(const std::wstring& url)
{
    std::wstring s = url;
    while (!s.empty() && (s[0] == L' ' || s[0] == L'\t'))
        s.erase(0, 1);
    if (StartsWithNoCase(s, L"file:")) {
        // The fragment goes before the decoding, so that an escaped '#' survives as part of the
        // name: "a%23b.htm#top" becomes "a#b.htm".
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
        // A plain path is not percent-decoded: a '%' in it belongs to the file's name.
        s = StripFragment(s);
        std::replace(s.begin(), s.end(), L'/', L'\\');
        return s;
    }
    return {};  // other schemes, UNC paths (the network) and relative text
}

// Makes an href absolute against m_url. The cases run from absolute to relative and each returns
// at once, so their order matters: a drive path or a scheme has to be seen before anything is
// joined to the page's folder. With no folder to join to, the href comes back as given.
std::wstring CHtmlCtrl::ResolveUrl(const std::wstring& href) const
{
    std::wstring h = href;
    while (!h.empty() && (h[0] == L' ' || h[0] == L'\t' || h[0] == L'\r' || h[0] == L'\n'))
        h.erase(0, 1);
    while (!h.empty() && (h.back() == L' ' || h.back() == L'\t' || h.back() == L'\r' || h.back() == L'\n'))
        h.pop_back();
    // An empty link means the page itself.
    if (h.empty())
        return m_url;
    // Both network forms pass through here unchanged; LocalPath later gives an empty path for
    // them.
    if (HasScheme(h) || IsDrivePath(h) || StartsWithNoCase(h, L"\\\\") || StartsWithNoCase(h, L"//"))
        return h;
    // "#x" replaces the page's own fragment, if it has one, and keeps its query.
    if (StartsWithNoCase(m_url, L"http://") || StartsWithNoCase(m_url, L"https://"))
        return h[0] == L'#' ? m_url.substr(0, m_url.find(L'#')) + h : ResolveAgainstWebPage(m_url, h);
    const std::wstring current = LocalPath(m_url);
    // A page such as about:blank or a module's resource has no folder to resolve against.
    if (current.empty())
        return h;
    if (h[0] == L'#')
        return StripFragment(m_url) + h;
    // The + 1 keeps the backslash: for "C:\docs\a.htm" the base is "C:\docs\".
    std::wstring base = current.substr(0, current.find_last_of(L'\\') + 1);
    if (h[0] == L'/' || h[0] == L'\\')
        base = current.substr(0, 2);  // the drive of the page
    std::wstring rel = h;
    std::wstring fragment;
    // The query and fragment are set aside before the decoding and the folding of "..", then put
    // back. On "C:\docs\a.htm" the link "../b.htm#top" becomes "C:\b.htm#top".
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
    // An address of a host alone, with no path, query or fragment.
    if (hostEnd == std::wstring::npos)
        hostEnd = page.size();
    const std::wstring origin = page.substr(0, hostEnd);
    if (href[0] == L'/')
        return origin + href;
    if (href[0] == L'?')
        return page.substr(0, page.find_first_of(L"?#", hostEnd)) + href;
    // Without a query or fragment the search gives npos, and the count is then larger than what is
    // left, which substr cuts to the end of the page's address.
    std::wstring path = page.substr(hostEnd, page.find_first_of(L"?#", hostEnd) - hostEnd);
    // With no slash, npos + 1 is 0 and the path becomes empty; the line below then puts in "/" so
    // that host and link do not run together.
    path = path.substr(0, path.find_last_of(L'/') + 1);
    return origin + (path.empty() ? L"/" : path) + href;
}

// Puts the control where a dialog template holds a placeholder: it takes the placeholder's
// rectangle in the parent's coordinates, destroys it and creates itself with the same id. If
// Create then fails, the placeholder is already gone.
BOOL CHtmlCtrl::CreateFromStatic(UINT nID, CWnd* pParent)
{
    const HWND parent = pParent != nullptr ? pParent->GetSafeHwnd() : NULL;
    const HWND placeholder = parent != NULL ? ::GetDlgItem(parent, static_cast<int>(nID)) : NULL;
    if (placeholder == NULL)
        return FALSE;
    RECT rect = {};
    ::GetWindowRect(placeholder, &rect);
    ::MapWindowPoints(NULL, parent, reinterpret_cast<POINT*>(&rect), 2);
    ::DestroyWindow(placeholder);
    return Create(rect, pParent, nID, WS_CHILD | WS_VISIBLE);
}

BOOL CHtmlCtrl::Navigate(LPCSTR url)
{
    if (url == nullptr)
        return FALSE;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, url, -1, nullptr, 0);
    // At least one character, so the wcslen below finds a terminator even when the conversion
    // gives nothing.
    std::wstring wide(static_cast<size_t>(std::max(n, 1)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, url, -1, wide.data(), n);
    // The length counted the closing zero because -1 was passed; this takes it off again.
    wide.resize(wcslen(wide.c_str()));
    return Navigate(wide.c_str());
}

BOOL CHtmlCtrl::Navigate(LPCWSTR url, DWORD flags, LPCWSTR targetFrame)
{
    return Navigate2(url, flags, targetFrame, nullptr, 0, nullptr);
}

BOOL CHtmlCtrl::Navigate2(LPCWSTR url, DWORD flags, LPCWSTR targetFrame, const BYTE* postData, DWORD postDataSize,
                          LPCWSTR headers)
{
    if (m_hWnd == NULL || url == nullptr)
        return FALSE;
    // A navigation asked for from outside the page has no origin.
    return NavigateCore(url, flags, targetFrame, postData, postDataSize, headers, std::wstring(), HistoryMove::Push);
}

// Fills bytes with the raw data, which SaveAs writes later, and html with the decoded text. On
// failure status tells the cases apart: kHtmlErrorNotFound for something local that could not be
// read, kHtmlErrorNotShown for an address that is not local, which NavigateCore then offers to
// LoadRemotePage.
bool CHtmlCtrl::ReadPage(const std::wstring& url, std::string& bytes, std::wstring& html, DWORD& status) const
{
    if (StartsWithNoCase(url, L"res://")) {
        if (!ReadResourcePage(url, bytes)) {
            status = kHtmlErrorNotFound;
            return false;
        }
        html = DecodeHtmlBytes(bytes.data(), bytes.size());
        return true;
    }
    const std::wstring path = LocalPath(url);
    if (path.empty()) {
        status = kHtmlErrorNotShown;
        return false;
    }
    if (!ReadFileBytes(path, kMaxFileBytes, bytes)) {
        status = kHtmlErrorNotFound;
        return false;
    }
    // For an archive only html comes from the part inside; bytes keeps the whole archive, so
    // saving the page writes the archive.
    if (EndsWithNoCase(path, L".mht") || EndsWithNoCase(path, L".mhtml")) {
        std::string part, charset;
        if (!ExtractMhtHtml(bytes, part, charset)) {
            // An archive in which no HTML is found shows as an empty page, not as an error.
            html = L"";
            return true;
        }
        // The part's charset decides, as a meta tag inside it would.
        std::string lower = charset;
        for (char& c : lower)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        // The mark put in front carries the charset to DecodeHtmlBytes, which gets nothing but
        // bytes. It is not added twice, and for other charsets the bytes go on as they are.
        if (lower == "utf-8" && part.compare(0, 3, "\xEF\xBB\xBF") != 0)
            part.insert(0, "\xEF\xBB\xBF");
        html = DecodeHtmlBytes(part.data(), part.size());
        return true;
    }
    html = DecodeHtmlBytes(bytes.data(), bytes.size());
    return true;
}

// The one path that links, forms, history steps and outside calls share. FALSE means that nothing
// was loaded here: a command, a refusal by the parent, a lost window, or an error the parent took
// over. With HistoryMove::Keep the history is left alone, because GoBack and GoForward have
// already moved the position.
BOOL CHtmlCtrl::NavigateCore(const std::wstring& url, DWORD flags, LPCWSTR targetFrame, const BYTE* postData,
                             DWORD postDataSize, LPCWSTR headers, const std::wstring& origin, HistoryMove move)
{
    // "app:" addresses (any case) are commands of the hosting program, never navigated.
    if (StartsWithNoCase(url, L"app:")) {
        OnAppCmd(url.substr(4));
        return FALSE;
    }
    const std::wstring resolved = ResolveUrl(url);
    // The pointers in nm refer to locals and arguments of this call, so they hold while the parent
    // handles the notice and not after it. Missing texts become empty strings, so the parent gets
    // no null for them.
    NMHTMLNAVIGATE nm = {};
    nm.url = resolved.c_str();
    nm.flags = flags;
    nm.targetFrame = targetFrame != nullptr ? targetFrame : L"";
    nm.postData = postData;
    nm.postDataSize = postData != nullptr ? postDataSize : 0;
    nm.headers = headers != nullptr ? headers : L"";
    nm.origin = origin.c_str();
    Notify(nm.hdr, HTMLN_BEFORENAVIGATE);
    // The handler may have destroyed the window instead of cancelling.
    if (nm.cancel || m_hWnd == NULL)
        return FALSE;
    if (IsScriptAddress(resolved))
        return TRUE;  // no scripts: the page stays as it is
    std::string bytes;
    std::wstring html;
    DWORD status = 0;
    bool remote = false;
    // about:blank skips the reading, which leaves bytes and html empty: an empty page.
    if (_wcsicmp(resolved.c_str(), L"about:blank") != 0 && !ReadPage(resolved, bytes, html, status)) {
        // A missing local file is not tried on the web; the remote load is for addresses that
        // ReadPage does not handle at all.
        remote = status == kHtmlErrorNotShown && LoadRemotePage(resolved);
        if (!remote) {
            if (FireNavigateError(resolved, status))
                return FALSE;  // the parent shows something else
            // The error page takes the place of the wanted one: it goes on below under the same
            // address and enters the history like any page.
            html = NotShownPage(LocalPath(resolved).empty() ? resolved : LocalPath(resolved));
        }
    }
    if (move == HistoryMove::Push) {
        // A new page cuts off what lay ahead. With A, B, C and the position on B, going to D
        // leaves A, B, D and the position 2.
        if (!m_history.empty())
            m_history.resize(m_historyPos + 1);
        // Opening the last address again adds no second entry, so going back does not lead to the
        // same page.
        if (m_history.empty() || _wcsicmp(m_history.back().c_str(), resolved.c_str()) != 0)
            m_history.push_back(resolved);
        m_historyPos = m_history.size() - 1;
    }
    // After a remote load html is still empty here, and showing it would put an empty page in its
    // place.
    if (!remote) {
        // Set before LoadHtml, because a parent that hears the page is complete may save it at
        // once.
        m_bytes = bytes;
        LoadHtml(html, resolved);
    }
    FireCommandStates();
    return TRUE;
}

BOOL CHtmlCtrl::GoBack()
{
    if (!CanGoBack())
        return FALSE;
    // The position moves first, so that the command states sent at the end of NavigateCore already
    // belong to the page gone to. A refused step is undone.
    --m_historyPos;
    if (!NavigateCore(m_history[m_historyPos], 0, nullptr, nullptr, 0, nullptr, std::wstring(), HistoryMove::Keep)) {
        ++m_historyPos;
        return FALSE;
    }
    return TRUE;
}

BOOL CHtmlCtrl::GoForward()
{
    if (!CanGoForward())
        return FALSE;
    // The same steps as GoBack in the other direction, the undoing included.
    ++m_historyPos;
    if (!NavigateCore(m_history[m_historyPos], 0, nullptr, nullptr, 0, nullptr, std::wstring(), HistoryMove::Keep)) {
        --m_historyPos;
        return FALSE;
    }
    return TRUE;
}

BOOL CHtmlCtrl::GoHome() { return Navigate(m_homeUrl.c_str()); }

void CHtmlCtrl::Refresh(int)
{
    std::string bytes;
    std::wstring html;
    DWORD status = 0;
    // An empty page, or one ReadPage cannot read, stays as it is, without a notice to the parent.
    if (m_url.empty() || _wcsicmp(m_url.c_str(), L"about:blank") == 0 || !ReadPage(m_url, bytes, html, status))
        return;
    // LoadHtml starts a page at the top, so the position is kept here. ScrollTo limits it if the
    // page has become shorter.
    const int scroll = m_scrollY;
    m_bytes = bytes;
    LoadHtml(html, m_url);
    ScrollTo(scroll);
}

void CHtmlCtrl::SetZoom(int zoom)
{
    // The value later picks an entry of kZoomHeights, so it is brought into range here. Every text
    // width changes with it, which needs a new layout and not just a repaint.
    m_zoom = std::clamp(zoom, kHtmlZoomSmallest, kHtmlZoomLargest);
    Layout();
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

bool CHtmlCtrl::SaveAs(const std::wstring& path) const
{
    if (path.empty())
        return false;
    // The page is written beside the target and then moved over it, so a full disk or a failed
    // write leaves an earlier file of that name as it was.
    const std::wstring aside = path + L".saving";
    HANDLE file = ::CreateFileW(aside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // An empty page makes an empty file without a write. Otherwise every byte must have arrived,
    // since a short write can still report success.
    const bool ok = m_bytes.empty() ||
                    (::WriteFile(file, m_bytes.data(), static_cast<DWORD>(m_bytes.size()), &written, nullptr) &&
                     written == m_bytes.size());
    ::CloseHandle(file);
    if (!ok || !::MoveFileExW(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(aside.c_str());
        return false;
    }
    return true;
}

bool CHtmlCtrl::SaveAsWithDialog()
{
    wchar_t file[MAX_PATH] = L"";
    const std::wstring local = LocalPath(m_url);
    // Offers the page's own file name. The buffer starts as zeros and one place is left free, so a
    // name cut at MAX_PATH - 1 is still terminated.
    if (!local.empty())
        wcsncpy(file, local.substr(local.find_last_of(L'\\') + 1).c_str(), MAX_PATH - 1);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = m_hWnd;
    // The list ends with two zeros: the one written at the end and the one the literal adds
    // itself.
    ofn.lpstrFilter = L"网页 (*.htm;*.html)\0*.htm;*.html\0所有文件 (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = L"htm";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // A cancelled dialog and a failed save both give false.
    return ::GetSaveFileNameW(&ofn) && SaveAs(file);
}

bool CHtmlCtrl::PrintWithDialog()
{
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof(pd);
    pd.hwndOwner = m_hWnd;
    // PD_RETURNDC makes the dialog hand over a printer DC, which is deleted below. The other two
    // switch off choices that PrintTo does not offer, as it prints the whole page.
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    if (!::PrintDlgW(&pd) || pd.hDC == NULL)
        return false;
    const bool ok = PrintTo(pd.hDC, m_doc.title.empty() ? m_url : m_doc.title);
    ::DeleteDC(pd.hDC);
    // The dialog allocates these two blocks and leaves them to the caller.
    if (pd.hDevMode != NULL)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames != NULL)
        ::GlobalFree(pd.hDevNames);
    return ok;
}

bool CHtmlCtrl::PrintTo(HDC printer, const std::wstring& docName)
{
    if (printer == NULL || m_hWnd == NULL)
        return false;
    CRect client;
    GetClientRect(&client);
    const int pageWidth = ::GetDeviceCaps(printer, HORZRES);
    const int pageHeight = ::GetDeviceCaps(printer, VERTRES);
    if (pageWidth <= 0 || pageHeight <= 0 || client.Width() <= 0)
        return false;
    // The screen's layout scaled to the printer's width; each page shows the next slice.
    const double scale = static_cast<double>(pageWidth) / std::max<int>(1, client.Width());
    // The slice is the height of one sheet in layout pixels. A client area 800 wide on a printer
    // of 4800 by 6600 dots gives a scale of 6 and a slice of 1100.
    const int slice = std::max(1, static_cast<int>(pageHeight / scale));
    DOCINFOW info = {sizeof(info)};
    info.lpszDocName = docName.c_str();
    if (::StartDocW(printer, &info) <= 0)
        return false;
    bool ok = true;
    // A page 2500 high with slices of 1100 prints three sheets, from 0, 1100 and 2200. The max
    // gives an empty page one sheet.
    for (int top = 0; ok && top < std::max(1, m_pageHeight); top += slice) {
        ok = ::StartPage(printer) > 0;
        if (!ok)
            break;
        ::SetMapMode(printer, MM_ANISOTROPIC);
        ::SetWindowExtEx(printer, client.Width(), slice, nullptr);
        ::SetViewportExtEx(printer, pageWidth, pageHeight, nullptr);
        ::SetWindowOrgEx(printer, 0, top, nullptr);
        ::SetBkMode(printer, TRANSPARENT);
        for (const HtmlPlaced& placed : m_placed) {
            // A piece that crosses the edge of a sheet passes the test for both sheets, so each
            // prints its part. Text is all that prints: a picture is represented by its alt text,
            // and rules, frames and fields are left out.
            if (placed.rect.bottom < top || placed.rect.top > top + slice || placed.text.empty())
                continue;
            ::SelectObject(printer, FontFor(placed));
            ::SetTextColor(printer, TextColorOf(placed));
            ::TextOutW(printer, placed.rect.left, placed.rect.top, placed.text.c_str(),
                       static_cast<int>(placed.text.size()));
        }
        ok = ::EndPage(printer) > 0;
    }
    // A job that failed halfway is dropped instead of being sent as it stands.
    if (ok)
        ::EndDoc(printer);
    else
        ::AbortDoc(printer);
    return ok;
}

// Sends the notice and waits for the handler. hdr is part of a larger structure, and the parent's
// answers, such as cancel or target, come back in that structure's fields rather than in the
// result.
LRESULT CHtmlCtrl::Notify(NMHDR& hdr, UINT code)
{
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hdr.code = code;
    HWND parent = m_hWnd != NULL ? ::GetParent(m_hWnd) : NULL;
    if (parent == NULL)
        return 0;
    // The record lives on this call's stack, and outer links it to the notice that was already
    // out, so the destructor can reach them all.
    NoticeOut out = {&hdr, m_noticeOut, false};  // a handler may make the control notify again
    m_noticeOut = &out;
    const LRESULT result = ::SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    // Once the control is destroyed m_noticeOut is freed memory. The record itself is still good,
    // since it lies on the stack.
    if (!out.destroyed)
        m_noticeOut = out.outer;
    return result;
}

bool CHtmlCtrl::FireNavigateError(const std::wstring& url, DWORD status)
{
    NMHTMLNAVERROR nm = {};
    nm.url = url.c_str();
    nm.targetFrame = L"";
    nm.status = status;
    Notify(nm.hdr, HTMLN_NAVIGATEERROR);
    // True when the parent took the error over; otherwise NavigateCore shows its own error page.
    return nm.cancel != FALSE;
}

void CHtmlCtrl::FireCommandStates()
{
    if (m_hWnd == NULL)
        return;
    // Sent after each finished navigation whether or not a state changed, so the parent can set
    // its buttons from the notice alone.
    NMHTMLCOMMANDSTATE back = {};
    back.command = kHtmlCommandBack;
    back.enable = CanGoBack();
    Notify(back.hdr, HTMLN_COMMANDSTATE);
    NMHTMLCOMMANDSTATE forward = {};
    forward.command = kHtmlCommandForward;
    forward.enable = CanGoForward();
    Notify(forward.hdr, HTMLN_COMMANDSTATE);
}

void CHtmlCtrl::FireStatusText(const std::wstring& text)
{
    NMHTMLTITLE nm = {};
    nm.title = text.c_str();
    Notify(nm.hdr, HTMLN_STATUSTEXT);
}

void CHtmlCtrl::FireNavigateComplete()
{
    if (m_hWnd == NULL)
        return;
    const std::wstring url = m_url;
    NMHTMLTITLE nm = {};
    nm.title = url.c_str();
    Notify(nm.hdr, HTMLN_NAVIGATECOMPLETE);
}

// The page is in place before the first notice, so a handler that looks at the control finds the
// new content. Each of the three tests m_hWnd again, because the handler before it may have
// destroyed the window.
void CHtmlCtrl::LoadHtml(const std::wstring& html, const std::wstring& url)
{
    ShowText(html, url);
    FireNavigateComplete();
    FireTitleChange();
    FireDocumentComplete();
}

// Replaces the document. With again set and the same address, as after an edit, the pictures
// already read, the scroll position and the layout of unchanged blocks are carried over; otherwise
// everything starts afresh.
void CHtmlCtrl::ShowText(const std::wstring& html, const std::wstring& url, bool again)
{
    // The old document is kept to the end of the method: m_pictures is still numbered by its
    // images, and Layout compares its blocks with the new ones.
    CHtmlDocument previous = std::move(m_doc);
    m_doc = CHtmlDocument();
    m_doc.Parse(html);
    // Has to come before m_url is set, or the comparison would always hold.
    again = again && url == m_url;
    m_url = url;
    // The same page shown again keeps the pictures it read, by address.
    std::vector<HBITMAP> pictures(m_doc.images.size(), nullptr);
    std::vector<bool> tried(m_doc.images.size(), false);
    if (again) {
        std::unordered_map<std::wstring, std::vector<size_t>> read;  // by address, the last first
        // Counting down puts the lowest index at the back of each list, where it is taken first.
        // If images 0 and 2 share an address the list is 2, 0, and the new page's first such image
        // gets picture 0, its second picture 2.
        for (size_t j = std::min(previous.images.size(), m_pictures.size()); j-- > 0;)
            if (m_pictureTried[j])
                read[previous.images[j].src].push_back(j);
        for (size_t i = 0; i < m_doc.images.size(); ++i) {
            auto found = read.find(m_doc.images[i].src);
            if (found == read.end() || found->second.empty())
                continue;
            const size_t j = found->second.back();
            found->second.pop_back();
            pictures[i] = m_pictures[j];
            // A picture that failed to load is carried over too, so its file is not read again at
            // every edit.
            tried[i] = true;
            // The bitmap now belongs to the new list. Without this, ReleasePictures below would
            // delete it.
            m_pictures[j] = NULL;
        }
    }
    // Deletes the bitmaps nobody took over, and must run before the list is replaced.
    ReleasePictures();
    m_pictures = std::move(pictures);
    m_pictureTried = std::move(tried);
    if (!again)
        m_scrollY = 0;
    // Link and field numbers belong to the old document, so both are reset before the new one is
    // used.
    m_pressedLink = -1;
    FocusField(-1);
    Layout(again ? &previous : nullptr);
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

void CHtmlCtrl::FireDocumentComplete()
{
    if (m_hWnd == NULL)
        return;
    const std::wstring url = m_url;  // the parent may navigate again while it hears this
    NMHTMLTITLE nm = {};
    nm.title = url.c_str();
    Notify(nm.hdr, HTMLN_DOCUMENTCOMPLETE);
}

void CHtmlCtrl::FireTitleChange()
{
    if (m_hWnd == NULL)
        return;
    const std::wstring title = !m_doc.title.empty() ? m_doc.title : m_url;
    NMHTMLTITLE nm = {};
    nm.title = title.c_str();
    Notify(nm.hdr, HTMLN_TITLECHANGE);
}

// Both lists are cleared together because Picture uses one index for the two.
void CHtmlCtrl::ReleasePictures()
{
    for (HBITMAP b : m_pictures)
        if (b != NULL)
            ::DeleteObject(b);
    m_pictures.clear();
    m_pictureTried.clear();
}

// Loads a picture when it is first measured or painted, from a local bitmap file. The bitmap stays
// the property of m_pictures. NULL stands for a picture that cannot be shown, and PaintTo then
// draws a frame in its place.
HBITMAP CHtmlCtrl::Picture(int image)
{
    if (image < 0 || static_cast<size_t>(image) >= m_pictures.size())
        return NULL;
    if (!m_pictureTried[image]) {
        // Set before the attempt, so a file that is missing is looked for once and not at every
        // paint.
        m_pictureTried[image] = true;
        const std::wstring path = LocalPath(ResolveUrl(m_doc.images[image].src));
        if (!path.empty())
            m_pictures[image] = static_cast<HBITMAP>(
                ::LoadImageW(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    }
    return m_pictures[image];
}

HFONT CHtmlCtrl::FontFor(unsigned style, int level) { return FontFor(style, level, 0, std::wstring()); }

HFONT CHtmlCtrl::FontFor(const HtmlPlaced& placed) { return FontFor(placed.style, placed.level, placed.size, placed.face); }

// Looks the font up by its properties and makes it on first use. The cache keeps ownership:
// callers select the font and must not delete it.
HFONT CHtmlCtrl::FontFor(unsigned style, int level, int size, const std::wstring& face)
{
    const bool heading = (style & kHtmlHeading) != 0;
    const bool underline = (style & (0x1000 | kHtmlUnderline)) != 0;
    // Packs everything but the face into one number: the heading level from bit 8, the underline
    // at bit 16, the zoom from bit 20, the size from bit 24. A link (0x1000) and underlined text
    // set the same bit and so share a font.
    const int key = static_cast<int>(style & (kHtmlBold | kHtmlItalic | kHtmlHeading | kHtmlStrike)) |
                    (heading ? level << 8 : 0) | (underline ? 0x10000 : 0) | (m_zoom << 20) |
                    (std::clamp(size, 0, 7) << 24);
    // Fonts are shared by every view of the process: making one costs more than a page. A page
    // naming ever more faces gets the page's own face past the cache's bound.
    struct Made {
        int key;
        std::wstring face;
        HFONT font;
    };
    static std::vector<Made> s_fonts;
    constexpr size_t kMaxFonts = 256;
    // Once 256 fonts exist, a named face counts as none, even one made earlier. The list can then
    // grow only by sizes and styles of the page's own face.
    const std::wstring& name = face.empty() || s_fonts.size() >= kMaxFonts ? std::wstring() : face;
    for (const Made& f : s_fonts)
        if (f.key == key && f.face == name)
            return f.font;
    // Entry 0 is a filler, as the level is held between 1 and 6.
    static const int kHeadingHeights[7] = {14, 24, 20, 18, 16, 14, 12};
    // FONT sizes 1 to 7 around the page's own 14 pixels, as a browser steps them.
    static const int kSizeHeights[8] = {14, 9, 11, 14, 16, 21, 28, 42};
    const int base = heading ? kHeadingHeights[std::clamp(level, 1, 6)] : kSizeHeights[std::clamp(size, 0, 7)];
    // The heights hold for the normal zoom of 14. A heading of level 1 at the largest zoom is 24 *
    // 20 / 14 = 34 pixels.
    const int height = base * kZoomHeights[std::clamp(m_zoom, 0, 4)] / 14;
    // The negative height asks for the height of the characters themselves, without the space
    // above them that a positive one includes.
    HFONT font = ::CreateFontW(-height, 0, 0, 0, (style & kHtmlBold) != 0 || heading ? FW_BOLD : FW_NORMAL,
                               (style & kHtmlItalic) != 0, underline, (style & kHtmlStrike) != 0, DEFAULT_CHARSET, 0,
                               0, 0, 0, name.empty() ? L"SimSun" : name.c_str());
    s_fonts.push_back({key, name, font});
    return font;
}

namespace {

// Tells whether a run of the old document can keep its pieces. Link and image numbers are compared
// as well as the look, because the kept pieces hold these numbers: a link added near the top
// shifts the later ones, and the blocks using them are laid out again.
bool SameRun(const HtmlRun& a, const CHtmlDocument& da, const HtmlRun& b, const CHtmlDocument& db)
{
    if (a.text != b.text || a.style != b.style || a.level != b.level || a.link != b.link || a.image != b.image ||
        a.lineBreak != b.lineBreak || a.size != b.size || a.face != b.face || a.color != b.color ||
        a.background != b.background || a.field >= 0 || b.field >= 0)
        return false;  // a form field's size follows its value: never taken over
    if (a.image >= 0) {
        // Each number counts in its own document, so the images are fetched from both before their
        // addresses and sizes are compared.
        const HtmlImage& ia = da.images[a.image];
        const HtmlImage& ib = db.images[b.image];
        return ia.src == ib.src && ia.alt == ib.alt && ia.width == ib.width && ia.height == ib.height;
    }
    return true;
}

bool SameParagraph(const HtmlParagraph& a, const CHtmlDocument& da, const HtmlParagraph& b, const CHtmlDocument& db)
{
    if (a.rule != b.rule || a.indent != b.indent || a.align != b.align || a.runs.size() != b.runs.size())
        return false;
    for (size_t k = 0; k < a.runs.size(); ++k)
        if (!SameRun(a.runs[k], da, b.runs[k], db))
            return false;
    return true;
}

bool SameLength(const HtmlLength& a, const HtmlLength& b) { return a.value == b.value && a.percent == b.percent; }

// Whether two blocks lay out alike (at any height of the page).
bool SameBlock(const HtmlBlock& a, const CHtmlDocument& da, const HtmlBlock& b, const CHtmlDocument& db)
{
    if (a.isTable != b.isTable)
        return false;
    if (!a.isTable)
        return SameParagraph(a.paragraph, da, b.paragraph, db);
    const HtmlTable& ta = a.table;
    const HtmlTable& tb = b.table;
    if (ta.border != tb.border || !SameLength(ta.width, tb.width) || ta.rows.size() != tb.rows.size())
        return false;
    for (size_t r = 0; r < ta.rows.size(); ++r) {
        const auto& ca = ta.rows[r].cells;
        const auto& cb = tb.rows[r].cells;
        if (ca.size() != cb.size())
            return false;
        for (size_t c = 0; c < ca.size(); ++c) {
            if (ca[c].header != cb[c].header || ca[c].span != cb[c].span || ca[c].rowSpan != cb[c].rowSpan ||
                ca[c].valign != cb[c].valign || !SameLength(ca[c].width, cb[c].width) ||
                ca[c].paragraphs.size() != cb[c].paragraphs.size())
                return false;
            for (size_t p = 0; p < ca[c].paragraphs.size(); ++p)
                if (!SameParagraph(ca[c].paragraphs[p], da, cb[c].paragraphs[p], db))
                    return false;
        }
    }
    return true;
}

// A table's cells on its grid: rows spanned from above take their columns first.
struct GridCell {
    // Points into the table given to PlaceCells, so the grid must not outlive it.
    const HtmlCell* cell;
    // columns and rows are the spans after cutting to the grid, so they may be less than the cell
    // asked for.
    size_t row, column, columns, rows;
};

constexpr size_t kMaxColumns = 64;  // columns laid out; cells past them are left out

// Gives the cells row by row and from left to right; LayoutTable steps through them in that order.
// If the first row holds A over two rows and then B, the second row's first cell finds column 0
// covered until row 2 and goes to column 1.
std::vector<GridCell> PlaceCells(const HtmlTable& table, size_t& columnCount)
{
    std::vector<GridCell> grid;
    std::vector<size_t> coveredUntil(kMaxColumns, 0);  // the first row a column is free again
    // A table without cells still has one column, so the width arrays are never empty.
    columnCount = 1;
    const size_t rowCount = table.rows.size();
    for (size_t r = 0; r < rowCount; ++r) {
        size_t column = 0;
        for (const HtmlCell& cell : table.rows[r].cells) {
            while (column < kMaxColumns && coveredUntil[column] > r)
                ++column;
            if (column >= kMaxColumns)
                break;
            const size_t columns = std::min(static_cast<size_t>(cell.span), kMaxColumns - column);
            // A span past the last row ends with the table, which keeps row + rows inside the
            // array of row tops.
            const size_t rows = std::min(static_cast<size_t>(cell.rowSpan), rowCount - r);
            for (size_t k = column; k < column + columns; ++k)
                coveredUntil[k] = std::max(coveredUntil[k], r + rows);
            // Only the cell's first column was tested for being free, so a wide cell may reach
            // over a column still covered from above. The later of the two end rows counts there.
            grid.push_back({&cell, r, column, columns, rows});
            column += columns;
            columnCount = std::max(columnCount, column);
        }
    }
    return grid;
}

// Column widths as a browser shares them: fixed widths first, then percentages of the table's
// width, the rest shared by the columns that ask for nothing; a table without a width takes
// the width it sits in unless every column is fixed.
std::vector<int> ColumnWidths(const HtmlTable& table, const std::vector<GridCell>& grid, size_t columns, int available)
{
    // What the cells ask for, kept apart by kind; the largest request in a column wins.
    std::vector<int> fixed(columns, 0), percent(columns, 0);
    auto ask = [&](const HtmlLength& w, size_t first, size_t count) {
        for (size_t k = first; k < first + count; ++k) {
            const int share = std::max(1, w.value / static_cast<int>(count));
            (w.percent ? percent : fixed)[k] = std::max((w.percent ? percent : fixed)[k], share);
        }
    };
    // Cells over several columns wait until the end, when it is known what their columns give
    // together.
    for (const GridCell& g : grid)
        if (!g.cell->width.IsAuto() && g.columns == 1)
            ask(g.cell->width, g.column, 1);
    const bool autoWidth = table.width.IsAuto();
    const int tableWidth = autoWidth ? available
                           : table.width.percent ? std::max(1, available * std::min(table.width.value, 100) / 100)
                                                 : std::clamp(table.width.value, 1, 16384);
    std::vector<int> widths(columns, 0);
    int used = 0, usedPercent = 0;
    std::vector<size_t> rest;
    // A column asked for in both pixels and percent takes the pixels, since they are tested first.
    for (size_t k = 0; k < columns; ++k) {
        if (fixed[k] > 0) {
            widths[k] = std::min(fixed[k], 16384);
        } else if (percent[k] > 0) {
            // Two columns of 60 percent get 60 and 40. A third would get nothing here and is
            // raised to the least width further down.
            const int p = std::min(percent[k], 100 - usedPercent);  // together at most the whole table
            usedPercent += p;
            widths[k] = tableWidth * p / 100;
        } else {
            rest.push_back(k);
        }
        used += widths[k];
    }
    const int left = tableWidth - used;
    if (!rest.empty()) {
        const int n = static_cast<int>(rest.size());
        // What does not divide evenly goes to the first columns one pixel each: 100 pixels for
        // three columns give 34, 33 and 33. A table already overfilled by fixed widths leaves
        // these columns at 8.
        const int each = std::max(0, left) / n;
        for (size_t i = 0; i < rest.size(); ++i)
            widths[rest[i]] = std::max(8, each + (static_cast<int>(i) < std::max(0, left) % n ? 1 : 0));
    } else if (left > 0 && !autoWidth && used > 0) {
        // Every column asked for a width and the table is wider: they grow in proportion.
        int given = 0;
        for (size_t k = 0; k < columns; ++k) {
            // For a table of 300 with columns of 100 and 50, the 150 left over are split into 100
            // and 50, giving 200 and 100.
            const int extra = static_cast<int>(static_cast<long long>(left) * widths[k] / used);
            widths[k] += extra;
            given += extra;
        }
        // The divisions round down, so the last column takes the remainder. Three columns of 30 in
        // a table of 100 become 33, 33 and 34.
        widths[columns - 1] += left - given;
    }
    for (int& w : widths)
        w = std::max(w, 2 * kCellPad + 2);
    // A spanning cell's width is the least its columns give together: the columns that ask
    // for nothing grow to it (all of them when each asks).
    for (const GridCell& g : grid) {
        if (g.cell->width.IsAuto() || g.columns == 1)
            continue;
        // Wanted is the width of all the spanned columns together, in pixels or as a share of the
        // table.
        const int want = g.cell->width.percent ? tableWidth * std::min(g.cell->width.value, 100) / 100
                                               : std::min(g.cell->width.value, 16384);
        int have = 0;
        std::vector<size_t> growing;
        for (size_t k = g.column; k < g.column + g.columns; ++k) {
            have += widths[k];
            if (fixed[k] == 0 && percent[k] == 0)
                growing.push_back(k);
        }
        // The columns are widened and never narrowed, so a cell that already has its width changes
        // nothing.
        if (have >= want)
            continue;
        if (growing.empty())
            for (size_t k = g.column; k < g.column + g.columns; ++k)
                growing.push_back(k);
        const int n = static_cast<int>(growing.size());
        // With 200 wanted over a fixed column of 60 and a free one of 70, only the free one grows,
        // to 140. If both were free each would get 35 more.
        for (size_t i = 0; i < growing.size(); ++i)
            widths[growing[i]] += (want - have) / n + (static_cast<int>(i) < (want - have) % n ? 1 : 0);
    }
    return widths;
}

}  // namespace

// Breaks a paragraph into lines inside the width w from x0 and appends its pieces to m_placed;
// returns the height at which the next block starts. A line's height is known only when it ends,
// so pieces are first put at its top and newLine moves them into place. The DC is left with
// whatever font was used last, and Layout restores it.
int CHtmlCtrl::LayoutParagraph(HDC dc, const HtmlParagraph& para, int x0, int w, int y)
{
    if (para.rule) {
        HtmlPlaced rule;
        // A line one pixel high with space around it; the rule takes 10 pixels of the page.
        rule.rect = CRect(x0, y + 4, x0 + w, y + 5);
        rule.rule = true;
        m_placed.push_back(rule);
        return y + 10;
    }
    x0 += para.indent * 20;
    // Twenty pixels stay for the text at any depth of indent, so deeply nested text runs out to
    // the right instead of getting no width.
    w = std::max(20, w - para.indent * 20);
    int x = x0;
    int lineTop = y;
    int lineHeight = 0;
    // The first piece of the current line. newLine moves everything from here to the end of
    // m_placed and then sets it anew.
    size_t lineStart = m_placed.size();
    auto newLine = [&]() {
        // A line without content, as two breaks in a row make it, is 16 pixels high.
        const int h = lineHeight > 0 ? lineHeight : 16;
        // Text sits on the line's bottom next to a taller picture; a centred or right-aligned
        // line moves by the room left on it (spaces at its end not counted).
        int dx = 0;
        if (para.align != 0) {
            int right = x;
            // Null when the line holds nothing: the last piece of m_placed then belongs to an
            // earlier line.
            const HtmlPlaced* last = m_placed.size() > lineStart ? &m_placed.back() : nullptr;
            if (last != nullptr && last->image < 0 && last->field < 0 && !last->text.empty() && last->text.back() == L' ') {
                const size_t spaces = last->text.size() - last->text.find_last_not_of(L' ') - 1;
                // The loop outside goes on measuring with the font of its own run, so that font is
                // put back after the spaces are measured.
                HGDIOBJ before = ::SelectObject(dc, FontFor(*last));
                SIZE size = {};
                ::GetTextExtentPoint32W(dc, last->text.c_str() + last->text.size() - std::min(spaces, last->text.size()),
                                        static_cast<int>(std::min(spaces, last->text.size())), &size);
                ::SelectObject(dc, before);
                right -= size.cx;
            }
            const int room = std::max(0, x0 + w - right);
            dx = para.align == 1 ? room / 2 : room;
        }
        for (size_t k = lineStart; k < m_placed.size(); ++k)
            m_placed[k].rect.OffsetRect(dx, h - m_placed[k].rect.Height());
        lineTop += h + 2;
        x = x0;
        lineHeight = 0;
        lineStart = m_placed.size();
    };
    // The run that the last piece belongs to. Further words of that run on the same line are
    // joined to the piece, while -1 makes the next word start a piece of its own.
    int lastRun = -1;
    for (size_t r = 0; r < para.runs.size(); ++r) {
        const HtmlRun& run = para.runs[r];
        if (run.lineBreak) {
            newLine();
            continue;
        }
        if (run.field >= 0) {
            const CSize size = FieldSize(dc, m_doc.fields[run.field]);
            // The first test keeps something wider than the line from wrapping when it already
            // stands at the line's start, where a break would only add an empty line.
            if (x > x0 && x + size.cx > x0 + w)
                newLine();
            HtmlPlaced placed;
            placed.rect = CRect(x, lineTop, x + size.cx, lineTop + size.cy);
            placed.field = run.field;
            m_placed.push_back(placed);
            x += size.cx + 4;
            lineHeight = std::max<int>(lineHeight, size.cy);
            lastRun = -1;
            continue;
        }
        if (run.image >= 0) {
            const HtmlImage& image = m_doc.images[run.image];
            int iw = image.width, ih = image.height;
            // A size missing from the page comes from the bitmap, which is loaded for it here.
            // When both are given, no file is read until the picture is painted.
            if (iw == 0 || ih == 0) {
                if (HBITMAP picture = Picture(run.image)) {
                    BITMAP bm = {};
                    ::GetObjectW(picture, sizeof(bm), &bm);
                    if (iw == 0)
                        iw = bm.bmWidth;
                    if (ih == 0)
                        ih = std::abs(bm.bmHeight);
                }
            }
            // An unknown size counts as 16, so a picture that cannot be loaded still gets a
            // visible frame.
            iw = std::clamp(iw > 0 ? iw : 16, 1, 4096);
            ih = std::clamp(ih > 0 ? ih : 16, 1, 4096);
            if (x > x0 && x + iw > x0 + w)
                newLine();
            HtmlPlaced placed;
            placed.rect = CRect(x, lineTop, x + iw, lineTop + ih);
            placed.image = run.image;
            placed.link = run.link;
            // Not drawn on screen; PrintTo prints it in place of the picture.
            placed.text = image.alt;
            m_placed.push_back(placed);
            x += iw;
            lineHeight = std::max(lineHeight, ih);
            lastRun = -1;
            continue;
        }
        // Marks the text of a link, which FontFor turns into an underline. The mark is stored with
        // the piece, so painting picks the font that was measured.
        const unsigned style = run.style | (run.link >= 0 ? 0x1000u : 0u);
        ::SelectObject(dc, FontFor(style, run.level, run.size, run.face));
        for (const std::wstring& piece : BreakPieces(run.text)) {
            SIZE size = {};
            ::GetTextExtentPoint32W(dc, piece.c_str(), static_cast<int>(piece.size()), &size);
            if (x > x0 && x + size.cx > x0 + w) {
                newLine();
                // The last piece now stands on the line above, so this word may not be joined to
                // it.
                lastRun = -1;
                // Spaces at which a line breaks are dropped, or the next line would begin
                // indented.
                if (piece[0] == L' ')
                    continue;
            }
            if (lastRun == static_cast<int>(r) && !m_placed.empty()) {
                // "ab cd" becomes one piece instead of three, which means fewer entries to paint
                // and to search.
                m_placed.back().text += piece;
                m_placed.back().rect.right += size.cx;
            } else {
                HtmlPlaced placed;
                placed.rect = CRect(x, lineTop, x + size.cx, lineTop + size.cy);
                placed.text = piece;
                placed.style = style;
                placed.level = run.level;
                placed.link = run.link;
                placed.boxLeft = x0;
                placed.boxRight = x0 + w;
                placed.size = run.size;
                placed.face = run.face;
                placed.color = run.color;
                placed.background = run.background;
                m_placed.push_back(placed);
                lastRun = static_cast<int>(r);
            }
            x += size.cx;
            lineHeight = std::max<int>(lineHeight, size.cy);
        }
    }
    // Ends the last line. After a closing break there is nothing left to end, so no empty line is
    // added.
    if (x > x0 || lineHeight > 0)
        newLine();
    return lineTop + 4;
}

// Places the cells' contents first, row by row, since a row's height follows from them; then
// shifts them inside their boxes, and adds the frames last. ordinal is the table's number on the
// page and is stored with each frame.
int CHtmlCtrl::LayoutTable(HDC dc, const HtmlTable& table, int width, int y, int ordinal)
{
    size_t columns = 1;
    const std::vector<GridCell> grid = PlaceCells(table, columns);
    const std::vector<int> widths = ColumnWidths(table, grid, columns, width);
    // One entry more than there are columns, so the right edge of a column is the left of the
    // next: widths of 100 and 50 give 8, 108 and 158.
    std::vector<int> lefts(columns + 1, kMargin);
    for (size_t k = 0; k < columns; ++k)
        lefts[k + 1] = lefts[k] + widths[k];
    const size_t rowCount = table.rows.size();
    std::vector<int> rowTops(rowCount + 1, y);
    struct Laid {
        size_t first, end;  // the cell's pieces in m_placed
        int contentBottom;
    };
    std::vector<Laid> laid(grid.size());
    std::vector<size_t> spanning;  // cells over several rows not yet ended
    // Runs on through all the rows, which works because the grid is sorted by row.
    size_t g = 0;
    for (size_t r = 0; r < rowCount; ++r) {
        const size_t rowFirst = g;
        const int rowTop = rowTops[r];
        // A row whose cells are empty or missing is still 22 pixels high, one line and both
        // paddings.
        int rowBottom = rowTop + 2 * kCellPad + 16;
        for (; g < grid.size() && grid[g].row == r; ++g) {
            if (grid[g].rows > 1)
                spanning.push_back(g);
            const GridCell& cell = grid[g];
            const int cellLeft = lefts[cell.column];
            const int cellWidth = lefts[cell.column + cell.columns] - cellLeft;
            laid[g].first = m_placed.size();
            int cellY = rowTop + kCellPad;
            for (const HtmlParagraph& para : cell.cell->paragraphs) {
                if (cell.cell->header) {
                    // The header's bold goes onto a copy, so the document itself stays as it was
                    // parsed.
                    HtmlParagraph shown = para;
                    for (HtmlRun& run : shown.runs)
                        run.style |= kHtmlBold;
                    // Takes back the space that LayoutParagraph leaves below a paragraph, so text
                    // sits close together in a cell.
                    cellY = LayoutParagraph(dc, shown, cellLeft + kCellPad, cellWidth - 2 * kCellPad, cellY) - 4;
                } else {
                    cellY = LayoutParagraph(dc, para, cellLeft + kCellPad, cellWidth - 2 * kCellPad, cellY) - 4;
                }
            }
            laid[g].end = m_placed.size();
            laid[g].contentBottom = cellY + kCellPad;
        }
        // A row is as tall as its cells; a cell spanning rows makes its last row taller.
        for (size_t k = rowFirst; k < g; ++k)
            if (grid[k].rows == 1)
                rowBottom = std::max(rowBottom, laid[k].contentBottom);
        for (size_t i = 0; i < spanning.size();) {
            const size_t k = spanning[i];
            // A cell from row 0 over two rows ends when r is 1. Until then it stays on the list
            // and does not stretch the rows it passes.
            if (grid[k].row + grid[k].rows != r + 1) {
                ++i;
                continue;
            }
            rowBottom = std::max(rowBottom, laid[k].contentBottom);
            // The next entry moves into place i, so i is not raised here.
            spanning.erase(spanning.begin() + static_cast<long>(i));
        }
        rowTops[r + 1] = rowBottom;
    }
    // The content of each cell stands at the top, middle or bottom of its box.
    for (size_t k = 0; k < grid.size(); ++k) {
        const int boxHeight = rowTops[grid[k].row + grid[k].rows] - rowTops[grid[k].row];
        const int contentHeight = laid[k].contentBottom - rowTops[grid[k].row];
        const int free = boxHeight - contentHeight;
        const HtmlVAlign align = grid[k].cell->valign;
        // A box 60 high with content of 40 leaves 20 free: the content moves down by 20 for the
        // bottom, by 10 for the middle.
        const int dy = align == HtmlVAlign::Top ? 0 : align == HtmlVAlign::Bottom ? free : free / 2;
        if (dy > 0)
            for (size_t p = laid[k].first; p < laid[k].end; ++p)
                m_placed[p].rect.OffsetRect(0, dy);
    }
    // The frames come after the shift above, so the ranges in laid hold nothing but content and no
    // frame moves with it.
    if (table.border > 0) {
        // Row by row: the cells that start in it, then the places no cell covers, one by one.
        std::vector<size_t> coveredUntil(columns, 0);
        size_t k = 0;
        for (size_t r = 0; r < rowCount; ++r) {
            for (; k < grid.size() && grid[k].row == r; ++k) {
                const GridCell& cell = grid[k];
                HtmlPlaced frame;
                // The extra pixel makes neighbours overlap by one, so the line between two cells
                // is drawn once and not two pixels wide.
                frame.rect = CRect(lefts[cell.column], rowTops[r], lefts[cell.column + cell.columns] + 1,
                                   rowTops[r + cell.rows] + 1);
                frame.frame = true;
                frame.table = ordinal;
                m_placed.push_back(frame);
                for (size_t c = cell.column; c < cell.column + cell.columns; ++c)
                    coveredUntil[c] = r + cell.rows;
            }
            for (size_t c = 0; c < columns; ++c) {
                // A place reached by a cell of this row or by one spanning from above already has
                // its frame.
                if (coveredUntil[c] > r)
                    continue;
                HtmlPlaced frame;
                frame.rect = CRect(lefts[c], rowTops[r], lefts[c + 1] + 1, rowTops[r + 1] + 1);
                frame.frame = true;
                frame.table = ordinal;
                m_placed.push_back(frame);
            }
        }
    }
    return rowTops[rowCount] + 6;
}

// Rebuilds m_placed for the current width and zoom, then sets the page height and the scroll bar.
// previous is the document that the present pieces were made from, or null to lay out everything.
void CHtmlCtrl::Layout(const CHtmlDocument* previous)
{
    std::vector<HtmlPlaced> before;
    std::vector<BlockSpan> beforeSpans;
    // The old pieces move aside, so m_placed can be filled again while they are still there to
    // take over.
    before.swap(m_placed);
    beforeSpans.swap(m_blockSpans);
    // Without a window there is no width to lay out in; the list stays empty until a size arrives.
    if (m_hWnd == NULL) {
        m_pageHeight = 0;
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int width = std::max(40, client.Width() - 2 * kMargin);
    // The blocks an edit left as they were keep their pieces (moved up or down with the
    // blocks before them): typing lays out only the paragraph typed in.
    size_t same = 0, sameAtEnd = 0;
    // Old pieces fit only if they were made for the same width and zoom, and if there is one span
    // for each block of the previous document.
    if (previous != nullptr && width == m_laidWidth && m_zoom == m_laidZoom &&
        beforeSpans.size() == previous->blocks.size()) {
        // Counts the equal blocks from the front and then from the back. With ten blocks and an
        // edit in block 4, same is 4 and sameAtEnd is 5, so one block is laid out.
        const size_t n = std::min(previous->blocks.size(), m_doc.blocks.size());
        while (same < n && SameBlock(previous->blocks[same], *previous, m_doc.blocks[same], m_doc))
            ++same;
        // The limit n - same keeps the two ranges apart. When one of three equal blocks is
        // removed, n is 2 and the front takes both; without the limit the back would count them
        // again.
        while (sameAtEnd < n - same &&
               SameBlock(previous->blocks[previous->blocks.size() - 1 - sameAtEnd], *previous,
                         m_doc.blocks[m_doc.blocks.size() - 1 - sameAtEnd], m_doc))
            ++sameAtEnd;
    }
    m_laidWidth = width;
    m_laidZoom = m_zoom;
    // Moves the pieces of one old block to the new height and records their new place; returns
    // where the next block starts. An old block may be taken once, as its pieces are moved and not
    // copied.
    auto takeOver = [&](const BlockSpan& old, int y, int table) {
        BlockSpan span{m_placed.size(), old.count, y, y + old.bottom - old.top};
        for (size_t k = old.first; k < old.first + old.count; ++k) {
            m_placed.push_back(std::move(before[k]));
            m_placed.back().rect.OffsetRect(0, y - old.top);
            if (m_placed.back().frame)
                m_placed.back().table = table;  // a table added or removed before it
        }
        m_blockSpans.push_back(span);
        return span.bottom;
    };
    // Used for measuring only, so it needs no bitmap. The font it came with is put back before it
    // is deleted, since cached fonts must not stay selected in it.
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);
    int y = kMargin;
    const size_t blocks = m_doc.blocks.size();
    m_placed.reserve(before.size());
    m_blockSpans.reserve(blocks);
    int tables = 0;  // outermost tables before the block
    // The table count is raised in the loop's own step, so blocks that were taken over and left by
    // continue are counted as well.
    for (size_t b = 0; b < blocks; tables += m_doc.blocks[b].isTable ? 1 : 0, ++b) {
        if (b < same) {
            y = takeOver(beforeSpans[b], y, tables);
            continue;
        }
        if (b >= blocks - sameAtEnd) {
            // Counted from the end, because blocks may have been added or removed in the middle:
            // with ten old blocks and eleven new ones, new block 10 takes old block 9.
            y = takeOver(beforeSpans[beforeSpans.size() - (blocks - b)], y, tables);
            continue;
        }
        const HtmlBlock& block = m_doc.blocks[b];
        BlockSpan span{m_placed.size(), 0, y, y};
        y = block.isTable ? LayoutTable(dc, block.table, width, y, tables)
                          : LayoutParagraph(dc, block.paragraph, kMargin, width, y);
        span.count = m_placed.size() - span.first;
        span.bottom = y;
        m_blockSpans.push_back(span);
    }
    ::SelectObject(dc, oldFont);
    ::DeleteDC(dc);
    m_pageHeight = y + kMargin;
    UpdateScrollBar();
}

void CHtmlCtrl::UpdateScrollBar()
{
    // A window without the vertical scroll style has no bar to set.
    if (m_hWnd == NULL || (GetStyle() & WS_VSCROLL) == 0)
        return;
    CRect client;
    GetClientRect(&client);
    // The page may have become shorter or the window taller, and the position must not stay beyond
    // the new end.
    m_scrollY = std::clamp(m_scrollY, 0, std::max(0, m_pageHeight - client.Height()));
    // SIF_DISABLENOSCROLL greys the bar on a short page instead of hiding it. A bar that came and
    // went would change the client width, and with it the layout.
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL};
    // The range includes its last value, so a page 1000 high runs from 0 to 999. With 300 visible
    // the bar stops at 700, the same end that ScrollTo allows.
    info.nMax = std::max(0, m_pageHeight - 1);
    info.nPage = static_cast<UINT>(std::max(0, client.Height()));
    info.nPos = m_scrollY;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

// Takes any value and limits it to the page, so callers may simply add or subtract. Nothing is
// repainted when the position stays the same.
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
    // The tracked position is read from the bar because the scroll message itself carries just 16
    // bits, too few for a long page.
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
    // One notch of 120 moves the page by 60 pixels; a positive value, the wheel turned away from
    // the user, moves it up.
    ScrollTo(m_scrollY - zDelta / WHEEL_DELTA * 60);
    return TRUE;
}

// Window points become page points by adding the scroll position. Gives an index into the
// document's links, or -1.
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
    // Remembered for the release: a link is followed if the button goes down and up on the same
    // one, so dragging off it cancels the click.
    m_pressedLink = LinkAt(point);
    SetFocus();
    const int field = FieldAt(point);
    if (field >= 0)
        ClickField(field);
    else
        FocusField(-1);
}

void CHtmlCtrl::OnLButtonUp(UINT, CPoint point)
{
    const int link = LinkAt(point);
    const int pressed = m_pressedLink;
    // Cleared before the link is followed, because that may replace the page this number belongs
    // to.
    m_pressedLink = -1;
    if (link < 0 || link != pressed || static_cast<size_t>(link) >= m_doc.links.size())
        return;
    const HtmlLink target = m_doc.links[link];  // the page may be replaced below
    FollowLink(ResolveUrl(target.href), target.target);
}

// Opens a link here, or in the control that the parent provides for a named target. If the parent
// neither cancels nor names another control, the link opens in this one.
void CHtmlCtrl::FollowLink(const std::wstring& url, const std::wstring& target)
{
    // A copy, since m_url changes as soon as the new page is shown.
    const std::wstring origin = m_url;
    const bool named = !target.empty() && _wcsicmp(target.c_str(), L"_self") != 0 &&
                       _wcsicmp(target.c_str(), L"_top") != 0 && _wcsicmp(target.c_str(), L"_parent") != 0;
    if (named) {
        NMHTMLNEWWINDOW nm = {};
        nm.url = url.c_str();
        Notify(nm.hdr, HTMLN_NEWWINDOW);
        if (nm.cancel)
            return;
        if (nm.target != nullptr && nm.target != this) {
            // The other control gets this page as the origin; its own address has nothing to do
            // with the link.
            nm.target->NavigateCore(url, 0, target.c_str(), nullptr, 0, nullptr, origin, HistoryMove::Push);
            return;
        }
    }
    NavigateCore(url, 0, target.c_str(), nullptr, 0, nullptr, origin, HistoryMove::Push);
}

void CHtmlCtrl::OnMouseMove(UINT, CPoint point)
{
    const int link = LinkAt(point);
    // The mouse moves far more often than the link under it changes, so the parent hears of
    // changes only; leaving a link sends an empty text.
    if (link == m_hoverLink)
        return;
    m_hoverLink = link;
    FireStatusText(link >= 0 && static_cast<size_t>(link) < m_doc.links.size() ? ResolveUrl(m_doc.links[link].href)
                                                                                : std::wstring());
}

void CHtmlCtrl::OnRButtonUp(UINT, CPoint point)
{
    NMHTMLCONTEXTMENU nm = {};
    nm.point = point;
    ::ClientToScreen(m_hWnd, &nm.point);
    Notify(nm.hdr, HTMLN_CONTEXTMENU);  // the parent shows a menu or none
}

LRESULT CHtmlCtrl::OnGetDlgCode(WPARAM, LPARAM)
{
    // A dialog leaves Tab to a page with form fields, and every key to a field with the caret.
    if (m_doc.fields.empty())
        return 0;
    return m_focusField >= 0 ? DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_WANTARROWS
                             : DLGC_WANTTAB | DLGC_WANTCHARS;
}

void CHtmlCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Tab steps through the form fields (Shift+Tab back), skipping hidden ones.
    if (nChar == VK_TAB && !m_doc.fields.empty()) {
        const int count = static_cast<int>(m_doc.fields.size());
        // Stepping by count - 1 goes back by one, modulo count: from field 2 of five, (2 + 4) % 5
        // is 1. This way the index never turns negative.
        const int step = (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? count - 1 : 1;
        // Without a focused field the start lies one step before the wanted one, so Tab reaches
        // field 0 and Shift+Tab the last.
        int field = m_focusField < 0 ? (step == 1 ? count - 1 : 0) : m_focusField;
        // One round at most, so a page with nothing but hidden fields keeps its focus as it is.
        for (int tries = 0; tries < count; ++tries) {
            field = (field + step) % count;
            if (m_doc.fields[field].type != L"hidden") {
                FocusField(field);
                return;
            }
        }
        return;
    }
    if (nChar == 'N' && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        NMHTMLNEWWINDOW nm = {};
        const std::wstring url = m_url;
        nm.url = url.c_str();
        Notify(nm.hdr, HTMLN_NEWWINDOW);
        // Ctrl+N shows the same page in the control that the parent names; without one nothing
        // happens.
        if (!nm.cancel && nm.target != nullptr && nm.target != this)
            nm.target->Navigate(url.c_str());
    }
}

BOOL CHtmlCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Outside the client area, as over the scroll bar, the default cursor applies.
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
    PaintTo(target);
    ::EndPaint(m_hWnd, &ps);
}

// Draws into a bitmap first and copies it to the target in one step, so the page does not flicker
// while it is cleared and drawn again.
void CHtmlCtrl::PaintTo(HDC target)
{
    CRect client;
    GetClientRect(&client);
    HDC dc = ::CreateCompatibleDC(target);
    // Made for the target and not for dc: a new memory DC holds a monochrome bitmap, and one made
    // to match it would have no colours. At least 1 by 1, for a window without any area.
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
        // Pieces wholly above or below the view are skipped, so a paint costs what is visible and
        // not what the page holds.
        if (rc.bottom < 0 || rc.top > client.bottom)
            continue;
        if (placed.rule) {
            ::FillRect(dc, &rc, line);
        } else if (placed.frame) {
            ::FrameRect(dc, &rc, line);
        } else if (placed.field >= 0) {
            PaintField(dc, rc, m_doc.fields[placed.field], placed.field == m_focusField);
        } else if (placed.image >= 0) {
            // May read the file now, if the page gave both sizes and the layout had no need of it.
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
            if (placed.background != kHtmlNoColor) {
                HBRUSH back = ::CreateSolidBrush(placed.background);
                ::FillRect(dc, &rc, back);
                ::DeleteObject(back);
            }
            ::SelectObject(dc, FontFor(placed));
            ::SetTextColor(dc, TextColorOf(placed));
            ::TextOutW(dc, rc.left, rc.top, placed.text.c_str(), static_cast<int>(placed.text.size()));
        }
    }
    ::DeleteObject(line);
    ::SelectObject(dc, oldFont);
    // Comes after all the pieces and before the copy, so what it draws lies on top and appears
    // together with the page.
    PaintOver(dc);
    ::BitBlt(target, 0, 0, client.Width(), client.Height(), dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

int CHtmlCtrl::FieldAt(CPoint point) const
{
    const CPoint page(point.x, point.y + m_scrollY);
    for (const HtmlPlaced& placed : m_placed)
        if (placed.field >= 0 && placed.rect.PtInRect(page))
            return placed.field;
    return -1;
}

std::wstring CHtmlCtrl::InputTypeAt(CPoint point) const
{
    const int field = FieldAt(point);
    return field >= 0 ? m_doc.fields[field].type : std::wstring();
}

std::wstring CHtmlCtrl::FocusedInputType() const
{
    return m_focusField >= 0 && static_cast<size_t>(m_focusField) < m_doc.fields.size()
               ? m_doc.fields[m_focusField].type
               : std::wstring();
}

// Sets the first field with this name and gives false when there is none. For a select, value must
// equal one of its options; otherwise the selection stays and the result is still true.
bool CHtmlCtrl::SetFieldValue(const std::wstring& name, const std::wstring& value)
{
    for (HtmlField& field : m_doc.fields)
        if (field.name == name) {
            if (field.type == L"select") {
                for (size_t i = 0; i < field.options.size(); ++i)
                    if (field.options[i].value == value)
                        field.selected = static_cast<int>(i);
            } else {
                field.value = value.substr(0, kHtmlMaxAttributeChars);
            }
            if (m_hWnd != NULL)
                Invalidate(FALSE);
            return true;
        }
    return false;
}

namespace {
// The types that take typed characters and show a caret.
bool IsTextField(const std::wstring& type) { return type == L"text" || type == L"password" || type == L"textarea"; }
// The text as the user sees it. It is used for drawing, for measuring and for placing the caret,
// so the three agree; a password gives one star for each character.
std::wstring ShownValue(const HtmlField& field)
{
    if (field.type == L"password")
        return std::wstring(field.value.size(), L'*');
    if (field.type == L"select")
        return field.options.empty() ? std::wstring() : field.options[std::min<size_t>(field.selected, field.options.size() - 1)].text;
    // A button without a caption gets a default one. SubmitForm sends the same text for the submit
    // button that was pressed.
    if (field.type == L"submit" || field.type == L"reset" || field.type == L"button")
        return field.value.empty() ? std::wstring(field.type == L"reset" ? L"重置" : L"提交") : field.value;
    return field.value;
}
}  // namespace

CSize CHtmlCtrl::FieldSize(HDC dc, const HtmlField& field)
{
    ::SelectObject(dc, FontFor(0, 0));
    SIZE text = {};
    // One line of a field at the present zoom, 14 + 6 = 20 pixels for the normal one.
    const int line = kZoomHeights[std::clamp(m_zoom, 0, 4)] + 6;
    if (field.type == L"checkbox" || field.type == L"radio")
        return CSize(13, 13);
    if (field.type == L"textarea")
        return CSize(240, line * 3);
    if (field.type == L"select") {
        // The widest option decides, between 40 and 400 pixels, so the box keeps its size while
        // the selection changes.
        int widest = 40;
        for (const HtmlOption& o : field.options) {
            ::GetTextExtentPoint32W(dc, o.text.c_str(), static_cast<int>(std::min<size_t>(o.text.size(), 200)), &text);
            widest = std::max<int>(widest, text.cx);
        }
        return CSize(std::min(widest, 400) + 24, line);
    }
    if (IsTextField(field.type)) {
        // Without a size a text field is 20 characters wide, 20 * 7 + 6 = 146 pixels. Typing does
        // not change it.
        const int chars = field.size > 0 ? field.size : 20;
        return CSize(std::min(chars * 7 + 6, 600), line);
    }
    const std::wstring caption = ShownValue(field);
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(std::min<size_t>(caption.size(), 200)), &text);
    return CSize(std::min<int>(text.cx, 400) + 16, line);
}

void CHtmlCtrl::PaintField(HDC dc, const CRect& rc, const HtmlField& field, bool focused)
{
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    // Stock and system brushes belong to the system. The frame's brush is made here, so it is the
    // one that is deleted.
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    HBRUSH frame = ::CreateSolidBrush(focused ? RGB(0, 0, 160) : RGB(120, 120, 120));
    const bool button = field.type == L"submit" || field.type == L"reset" || field.type == L"button";
    ::FillRect(dc, &rc, button ? face : white);
    ::FrameRect(dc, &rc, frame);
    ::DeleteObject(frame);
    ::SelectObject(dc, FontFor(0, 0));
    ::SetTextColor(dc, kTextColor);
    if (field.type == L"checkbox" || field.type == L"radio") {
        if (field.checked) {
            // In a box of 13 pixels the mark is a square of 7. Radio buttons are drawn the same
            // way.
            CRect mark(rc);
            mark.DeflateRect(3, 3);
            ::FillRect(dc, &mark, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        }
        return;
    }
    const std::wstring text = ShownValue(field);
    CRect inner(rc);
    inner.DeflateRect(button ? 8 : 3, 3);
    if (field.type == L"select") {
        // Keeps the text clear of the box of 16 pixels at the right, which is filled in the next
        // step.
        inner.right -= 16;
        CRect arrow(rc.right - 16, rc.top + 1, rc.right - 1, rc.bottom - 1);
        ::FillRect(dc, &arrow, face);
    }
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
                DT_SINGLELINE | DT_NOPREFIX | (button ? DT_CENTER : DT_LEFT) |
                    (field.type == L"textarea" ? DT_TOP : DT_VCENTER) | DT_END_ELLIPSIS);
}

// Makes a field the one that keys go to; -1 clears the choice. The old caret goes first, since
// there is one at a time.
void CHtmlCtrl::FocusField(int field)
{
    m_focusField = field;
    if (m_hWnd == NULL)
        return;
    if (m_caret) {
        ::DestroyCaret();
        m_caret = false;
    }
    // The caret belongs to the window with the keyboard focus, so none is made while another
    // window has it; the field is still marked as focused.
    if (field >= 0 && IsTextField(m_doc.fields[field].type) && ::GetFocus() == m_hWnd) {
        m_caret = ::CreateCaret(m_hWnd, NULL, 1, kZoomHeights[std::clamp(m_zoom, 0, 4)] + 2) != FALSE;
        // Placed before it is shown, so it does not blink at a wrong spot first.
        PlaceCaret();
        ::ShowCaret(m_hWnd);
    }
    Invalidate(FALSE);
}

// The caret stands behind the last character, where OnChar adds and removes text. The shown text
// is measured, so in a password it follows the stars; a text longer than the box leaves it at the
// right edge.
void CHtmlCtrl::PlaceCaret()
{
    if (!m_caret || m_focusField < 0)
        return;
    for (const HtmlPlaced& placed : m_placed)
        if (placed.field == m_focusField) {
            HDC dc = ::GetDC(m_hWnd);
            ::SelectObject(dc, FontFor(0, 0));
            const std::wstring text = ShownValue(m_doc.fields[m_focusField]);
            SIZE size = {};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            ::ReleaseDC(m_hWnd, dc);
            ::SetCaretPos(std::min<int>(placed.rect.left + 3 + size.cx, placed.rect.right - 2),
                          placed.rect.top + 2 - m_scrollY);
            return;
        }
}

// Does what a click means for the field's type and then gives the field the focus.
void CHtmlCtrl::ClickField(int field)
{
    HtmlField& f = m_doc.fields[field];
    if (f.type == L"checkbox") {
        f.checked = !f.checked;
    } else if (f.type == L"radio") {
        // A group is the radio buttons with the same name in the same form; one of them is checked
        // at a time.
        for (HtmlField& other : m_doc.fields)
            if (other.type == L"radio" && other.form == f.form && other.name == f.name)
                other.checked = false;
        f.checked = true;
    } else if (f.type == L"select") {
        if (!f.options.empty())
            f.selected = (f.selected + 1) % static_cast<int>(f.options.size());
    } else if (f.type == L"submit") {
        SubmitForm(f.form, field);
        // The page, and with it f, may be gone after the submit, so the field is not touched
        // again.
        return;
    }
    FocusField(field);
}

void CHtmlCtrl::OnChar(UINT nChar, UINT, UINT)
{
    if (m_focusField < 0 || static_cast<size_t>(m_focusField) >= m_doc.fields.size())
        return;
    HtmlField& f = m_doc.fields[m_focusField];
    // Enter sends the form, except in a textarea, where it starts a new line. With -1 as the
    // activator no button's name goes along.
    if (nChar == VK_RETURN && f.type != L"textarea") {
        SubmitForm(f.form, -1);
        return;
    }
    if (!IsTextField(f.type))
        return;
    if (nChar == VK_BACK) {
        if (!f.value.empty())
            f.value.pop_back();
    } else if (nChar == VK_RETURN) {
        f.value += L"\r\n";
    } else if (nChar >= 0x20 && f.value.size() < kHtmlMaxAttributeChars) {
        f.value += static_cast<wchar_t>(nChar);
    } else {
        // Other control characters, and text past the limit, change nothing and need no repaint.
        return;
    }
    PlaceCaret();
    Invalidate(FALSE);
}

void CHtmlCtrl::OnKillFocus(CWnd*)
{
    // m_focusField is left alone, so the page still knows its field while the window is without
    // the keyboard.
    if (m_caret) {
        ::DestroyCaret();
        m_caret = false;
    }
}

// Builds the text of a form submission, such as "a=1&b=x+y". Each name and value is turned into
// bytes of the system's code page and then escaped; the result is plain ASCII, which SubmitForm
// relies on when it narrows the text.
std::wstring CHtmlCtrl::EncodeFormPairs(const std::vector<std::pair<std::wstring, std::wstring>>& pairs)
{
    auto encode = [](const std::wstring& text) {
        std::wstring out;
        const int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                            nullptr, nullptr);
        std::string bytes(static_cast<size_t>(std::max(n, 0)), '\0');
        if (n > 0)
            ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                                  nullptr);
        static const char kHex[] = "0123456789ABCDEF";
        for (unsigned char c : bytes) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                c == '.' || c == '*')
                out += static_cast<wchar_t>(c);
            else if (c == ' ')
                out += L'+';
            else if (c == '\n')
                out += L"%0D%0A";
            else if (c != '\r') {
                out += L'%';
                // The high four bits first: the byte 0xE4 becomes "%E4".
                out += static_cast<wchar_t>(kHex[c >> 4]);
                out += static_cast<wchar_t>(kHex[c & 15]);
            }
        }
        return out;
    };
    std::wstring query;
    for (const auto& pair : pairs) {
        if (!query.empty())
            query += L'&';
        query += encode(pair.first) + L"=" + encode(pair.second);
    }
    return query;
}

// Collects the fields of one form in page order and sends them to its action. activator is the
// index of the submit button that was pressed, or -1 when Enter sent the form.
void CHtmlCtrl::SubmitForm(int form, int activator)
{
    if (form < 0 || static_cast<size_t>(form) >= m_doc.forms.size())
        return;
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (size_t i = 0; i < m_doc.fields.size(); ++i) {
        const HtmlField& f = m_doc.fields[i];
        // A field without a name has nothing to be sent under.
        if (f.form != form || f.name.empty())
            continue;
        // Of all the buttons only the submit button that was pressed is sent, so the receiver can
        // tell which one it was.
        if (f.type == L"submit" || f.type == L"reset" || f.type == L"button") {
            if (static_cast<int>(i) == activator && f.type == L"submit")
                pairs.emplace_back(f.name, ShownValue(f));
            continue;
        }
        // An unchecked box is left out altogether; a checked one without a value is sent as "on".
        if ((f.type == L"checkbox" || f.type == L"radio") && !f.checked)
            continue;
        if (f.type == L"checkbox" || f.type == L"radio")
            pairs.emplace_back(f.name, f.value.empty() ? std::wstring(L"on") : f.value);
        else if (f.type == L"select")
            pairs.emplace_back(f.name, f.options.empty() ? std::wstring()
                                                         : f.options[std::min<size_t>(f.selected, f.options.size() - 1)].value);
        else
            pairs.emplace_back(f.name, f.value);
    }
    // A copy, because NavigateCore may replace the document.
    const HtmlForm target = m_doc.forms[form];
    // A form without an action goes back to the page it stands on.
    std::wstring action = ResolveUrl(target.action.empty() ? m_url : target.action);
    const std::wstring query = EncodeFormPairs(pairs);
    const std::wstring origin = m_url;
    if (target.method == L"post") {
        std::string body(query.begin(), query.end());  // the encoded text is ASCII
        // The body is lent and not handed over: it lives until NavigateCore returns.
        NavigateCore(action, 0, nullptr, reinterpret_cast<const BYTE*>(body.data()), static_cast<DWORD>(body.size()),
                     L"Content-Type: application/x-www-form-urlencoded\r\n", origin, HistoryMove::Push);
        return;
    }
    // The form's values replace a query that the action already has: "a.cgi?x=1" with the field n
    // set to 2 becomes "a.cgi?n=2".
    const size_t cut = action.find_first_of(L"?#");
    if (cut != std::wstring::npos)
        action.resize(cut);
    std::wstring address = action + L"?" + query;
    NavigateCore(address, 0, nullptr, nullptr, 0, nullptr, origin, HistoryMove::Push);
    // A form's values may be secrets (a password field): no copy outlives the send.
    ::SecureZeroMemory(address.data(), address.size() * sizeof(wchar_t));
    ::SecureZeroMemory(const_cast<wchar_t*>(query.data()), query.size() * sizeof(wchar_t));
}
