/*
 * Splits link addresses into pieces and turns them into chart, report, page or file requests,
 * which a LinkCommandHost then carries out. ExecLinkCommand handles the ampersand links and
 * OpenPageLink the semicolon links of menu pages; both fill a ChartOpenRequest first and call the
 * host last. IsOwnPageOrigin and IsCommandLink only classify a document or an address. Neither
 * runner calls them, so that decision belongs to the caller. The functions share no state beyond
 * the constants: everything comes in by argument and leaves through the return value, the host or
 * an out pointer.
 */
#include "tickdesk/info/ZqLinkGrammar.h"
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/SplitString.h"
#include "tickdesk/frame/FrameServices.h"

namespace {

// These numbers are also case labels in OpenPageLink, where a menu page writes them in decimal, so
// changing one changes which links are understood.
constexpr int kOpenFenshi = 96;
constexpr int kOpenTech = 105;
constexpr int kOpenReport = 130;
constexpr uint32_t kReportMarket = 0x8100;
constexpr uint32_t kReportNamed = 0x8300;

// Lets a target carry a query: "host/a？b=1" becomes "host/a?b=1". The text is a copy, so the
// caller's piece keeps its full-width mark.
CString FullWidthQuestionToAscii(CString text)
{
    text.Replace("？", "?");
    return text;
}

// The chart links: code, market word (hexadecimal) and sub-type (decimal) when given.
ChartOpenRequest ChartRequestOf(const CStringArray& pieces, int openType, uint32_t defaultSubType)
{
    // Arguments start at piece 2, after the address and the command word. An empty piece keeps the
    // default: "x&Tech&600000&&5" leaves the market as constructed and sets sub-type 5. A piece
    // without digits gives 0, not the default.
    ChartOpenRequest request;
    request.openType = openType;
    request.subType = defaultSubType;
    if (pieces.GetSize() > 2 && !pieces[2].IsEmpty())
        request.stock.SetCode(pieces[2].Left(6));
    if (pieces.GetSize() > 3 && !pieces[3].IsEmpty())
        request.stock.type = static_cast<MarketType>(std::strtoul(pieces[3], nullptr, 16));
    if (pieces.GetSize() > 4 && !pieces[4].IsEmpty())
        request.subType = static_cast<uint32_t>(std::strtoul(pieces[4], nullptr, 10));
    return request;
}

// Reads piece 2 unchecked, so the caller must have made sure of three pieces, as ExecLinkCommand
// does.
ChartOpenRequest ReportRequestOf(const CStringArray& pieces)
{
    ChartOpenRequest request;
    request.openType = kOpenReport;
    request.subType = kReportMarket;
    request.stock.type = static_cast<MarketType>(std::strtoul(pieces[2], nullptr, 16));
    if (pieces.GetSize() > 3 && !pieces[3].IsEmpty()) {
        // At most 32 bytes, cut on a character boundary.
        CString name = pieces[3].Left(static_cast<int>(sizeof(request.name)));
        // Only the name's own bytes are copied, without a terminator; a name of full length fills
        // the field to its last byte.
        std::memcpy(request.name, static_cast<LPCSTR>(name), name.GetLength());
        request.subType = kReportNamed;
    }
    return request;
}

// A file link names a file inside the program folder: no drive, root or parent step.
bool IsPlainRelativePath(const CString& path)
{
    if (path.IsEmpty() || path[0] == '\\' || path[0] == '/' || path.Find(':') >= 0)
        return false;
    CString forward = path;
    // Both slashes become one separator, so a single split sees every step. Only a step that is
    // exactly ".." is refused: "a..b.txt" passes, "x\..\y" does not.
    forward.Replace('\\', '/');
    CStringArray steps;
    SplitString(forward, "/", steps);
    for (int i = 0; i < steps.GetSize(); ++i)
        if (steps[i] == "..")
            return false;
    return true;
}

bool StartsWithNoCase(const CString& text, const CString& head)
{
    return text.GetLength() >= head.GetLength() && text.Left(head.GetLength()).CompareNoCase(head) == 0;
}

// The folder part of a local document's address, lower case, with back slashes.
CString LocalDocumentPath(LPCSTR lpszOrigin)
{
    CString path = lpszOrigin;
    if (StartsWithNoCase(path, "file:///"))
        path = path.Mid(8);
    else if (StartsWithNoCase(path, "file://"))
        path = path.Mid(7);
    else if (StartsWithNoCase(path, "file:"))
        path = path.Mid(5);
    path.Replace('/', '\\');
    path.MakeLower();
    return path;
}

}  // namespace

CString GetLinkCommandWord(LPCSTR lpszAddress)
{
    if (lpszAddress == nullptr)
        return CString();
    CStringArray pieces;
    SplitString(lpszAddress, "&", pieces);
    if (pieces.GetSize() < 2 || pieces[1].IsEmpty())
        return CString();
    const CString& head = pieces[0];
    const int query = head.Find('?');
    if (query < 0)
        return CString();
    CString word = head.Mid(query + 1);
    // The word also ends at a second "?": "p?ab?cd&z" gives "ab", and without its last character
    // "a".
    const int further = word.Find('?');
    if (further >= 0)
        word = word.Left(further);
    return word.IsEmpty() ? CString() : word.Left(word.GetLength() - 1);
}

// An absent separator, a key that does not match and an empty value all return an empty string, so
// a caller cannot tell them apart.
CString GetLinkValue(LPCSTR lpszAddress, LPCSTR lpszKey, char separator)
{
    if (lpszAddress == nullptr)
        return CString();
    const CString address = lpszAddress;
    int position = -1;
    if (separator == '-') {
        position = address.ReverseFind('?');
        if (position < 0)
            position = address.ReverseFind('/');
    } else {
        position = address.ReverseFind(separator);
    }
    if (position < 0)
        return CString();
    const CString tail = address.Mid(position + 1);
    const CString key = lpszKey != nullptr ? lpszKey : "";
    if (key.IsEmpty())
        return tail;
    if (!StartsWithNoCase(tail, key))
        return CString();
    return tail.Mid(key.GetLength());
}

BOOL ExecLinkCommand(LinkCommandHost& host, LPCSTR lpszAddress, BOOL* pbCancel)
{
    if (lpszAddress == nullptr || !host.HasActiveFrame())
        return FALSE;
    CStringArray pieces;
    SplitString(lpszAddress, "&", pieces);
    if (pieces.GetSize() < 3)
        return FALSE;
    // Set before the word is looked at, so a three-piece link with an unknown word returns FALSE
    // and is still cancelled. On the earlier returns the flag is not written; the caller must
    // initialise it.
    if (pbCancel != nullptr)
        *pbCancel = TRUE;
    const CString& word = pieces[1];
    if (word.CompareNoCase("Fenshi") == 0)
        return host.OpenOnDefaultPage(ChartRequestOf(pieces, kOpenFenshi, 48));
    if (word.CompareNoCase("Tech") == 0)
        return host.OpenOnDefaultPage(ChartRequestOf(pieces, kOpenTech, 6));
    if (word.CompareNoCase("report") == 0)
        return host.OpenOnReportPage(ReportRequestOf(pieces));
    if (word.CompareNoCase("page") == 0) {
        host.OpenPageFile(pieces[2]);
        return TRUE;
    }
    if (word.CompareNoCase("file") == 0) {
        // Converted before the check, so the text that is checked is the very text that is opened.
        const CString relative = FullWidthQuestionToAscii(pieces[2]);
        if (!IsPlainRelativePath(relative))
            return TRUE;  // outside the program folder: taken, and nothing is opened
        // Joined without a separator, so the host's folder has to end in a slash.
        host.SendLinkToFrame(1, host.GetProgramFolder() + relative);
        return TRUE;
    }
    const int mode = GetLinkOpenMode(word);
    if (mode == 0)
        return FALSE;
    host.SendLinkToFrame(mode, "http://" + FullWidthQuestionToAscii(pieces[2]));
    return TRUE;
}

BOOL OpenPageLink(LinkCommandHost& host, LPCSTR lpszLink, ChartOpenRequest* pOpened)
{
    if (lpszLink == nullptr)
        return FALSE;
    // strtok's pieces: empty ones are skipped.
    CStringArray all, pieces;
    SplitString(lpszLink, ";", all);
    for (int i = 0; i < all.GetSize(); ++i)
        if (!all[i].IsEmpty())
            pieces.Add(all[i]);
    if (pieces.GetSize() == 0)
        return FALSE;
    const bool hasNext = pieces.GetSize() > 1;
    const long next = hasNext ? std::strtol(pieces[1], nullptr, 10) : 0;
    ChartOpenRequest request;
    request.openType = static_cast<int32_t>(std::strtol(pieces[0], nullptr, 10));
    enum class Target { Default, Report, MultiChart } target = Target::Default;
    switch (request.openType) {
    case 36:
    case kOpenTech:
    case kOpenFenshi:
        // The given sub-type is cut to 16 bits: 65537 becomes 1.
        request.subType = hasNext ? static_cast<uint16_t>(next) : 48u;
        if (!host.PickStock(0x0800, request))
            return FALSE;
        break;
    case 80:
        if (!hasNext)
            return FALSE;
        request.subType = static_cast<uint32_t>(next);
        break;
    case kOpenReport:
    case 256:
    case 272: {
        // The kind bit is added to the number given: "130;1" yields 0x8001, and "272;74" yields
        // 0x14A.
        if (request.openType == 272)
            request.subType = hasNext ? static_cast<uint32_t>(next) | 0x100u : 0x140u;
        else
            request.subType = hasNext ? static_cast<uint32_t>(next) | 0x8000u : kReportMarket;
        request.stock.type = 0x1101;
        if (!host.PickStock(0x1000, request))
            return FALSE;
        // The mask drops the added 0x100, so "272;74" (0x14A, low byte 'J') goes to the
        // multi-chart page.
        const bool multi = request.openType == 256 || (request.openType == 272 && (request.subType & 0xFF) == 'J');
        // Done after the dialog, which may have filled in a code; the market type it left is kept.
        if (multi)
            std::memset(request.stock.code, 0, sizeof(request.stock.code));
        target = multi ? Target::MultiChart : Target::Report;
        break;
    }
    default:
        // Types 16-34: the chart of the stock the next piece names as code text.
        if (request.openType < 16 || request.openType > 34 || !hasNext || !host.FindStockByText(pieces[1], request.stock))
            return FALSE;
        break;
    }
    BOOL opened = FALSE;
    if (target == Target::Default)
        opened = host.OpenOnDefaultPage(request);
    else if (target == Target::Report)
        opened = host.OpenOnReportPage(request);
    else
        opened = host.OpenOnMultiChartPage(request);
    // Written only on success and after the dialog has filled the request; otherwise the caller's
    // value stays.
    if (opened && pOpened != nullptr)
        *pOpened = request;
    return opened;
}

bool IsOwnPageOrigin(LPCSTR lpszOrigin, LPCSTR lpszProgramFolder)
{
    if (lpszOrigin == nullptr || *lpszOrigin == '\0')
        return true;
    const CString origin = lpszOrigin;
    if (StartsWithNoCase(origin, "res://"))
        return true;
    CString folder = lpszProgramFolder != nullptr ? lpszProgramFolder : "";
    folder.Replace('/', '\\');
    folder.MakeLower();
    if (folder.IsEmpty())
        return false;
    // Without the closing slash, "c:\app" would also accept "c:\application\a.htm".
    if (folder[folder.GetLength() - 1] != '\\')
        folder += "\\";
    const CString path = LocalDocumentPath(lpszOrigin);
    if (!StartsWithNoCase(path, folder))
        return false;
    const CString inside = path.Mid(folder.GetLength());
    if (inside.Find("..") >= 0)
        return false;
    if (inside == "setting\\default.htm")
        return true;
    // 9 is the length of "selfmenu\": a file directly in the folder passes, one in a subfolder
    // does not.
    if (StartsWithNoCase(inside, "selfmenu\\"))
        return inside.Find('\\', 9) < 0;
    if (StartsWithNoCase(inside, "face\\")) {
        // For "face\12\a.htm" the slash is at 7 and the digits at 5 and 6. A result of 5 means an
        // empty folder name and -1 means no folder at all.
        const int slash = inside.Find('\\', 5);
        if (slash <= 5 || inside.Find('\\', slash + 1) >= 0)
            return false;
        for (int i = 5; i < slash; ++i)
            if (inside[i] < '0' || inside[i] > '9')
                return false;
        return true;
    }
    return false;
}

bool IsCommandLink(LPCSTR lpszAddress)
{
    if (lpszAddress == nullptr)
        return false;
    CString lower = lpszAddress;
    lower.MakeLower();
    CStringArray pieces;
    SplitString(lower, "&", pieces);
    // Three pieces are enough whatever they hold, so "p?a=1&b=2&c=3" counts as a command link too.
    if (pieces.GetSize() >= 3 || lower.Find("local:") >= 0 || lower.Find("stock:") >= 0)
        return true;
    // The express, add-account, connect and index words all read "Vel...Command".
    const int vel = lower.Find("vel");
    return vel >= 0 && lower.Find("command", vel) >= 0;
}
