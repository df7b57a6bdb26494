/*
 * Reads the outside programs from the application profile and turns them into launch entries and
 * menu items. The menu function walks the command numbers, GetOutsideProgramEntry finds the key
 * for each, and the two parse functions load the value and split it at semicolons. An empty title
 * means "no entry" all along this path, so callers test the title before they use the entry.
 */
#include "tickdesk/frame/OutsideProgramEntries.h"
#include <cstdio>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/SplitString.h"
#include "tickdesk/frame/FrameTextFiles.h"

const char kOutsideProgramSection[] = "外部程序";
const char kTradingClientSection[] = "外部委托设置";

namespace {

constexpr int kMaxFields = 6;
constexpr int kMaxTitle = 127;
constexpr int kMaxPath = MAX_PATH - 1;
constexpr int kMaxParameters = 2047;
constexpr int kMaxIdentifier = 63;

// The text cut to at most limit bytes, never inside a double-byte character.
CString CutText(const CString& text, int limit)
{
    if (text.GetLength() <= limit)
        return text;
    const char* p = text;
    int at = 0;
    while (at < limit) {
        // A lead byte and its trail byte are stepped over together. With limit 3 and two single
        // bytes before a double-byte character, the step would reach 4, so the cut falls at 2.
        const int step = ::IsDBCSLeadByte(static_cast<BYTE>(p[at])) && p[at + 1] != '\0' ? 2 : 1;
        if (at + step > limit)
            break;
        at += step;
    }
    return text.Left(at);
}

bool ParseFlags(const CString& text, int32_t& flags)
{
    const char* p = text;
    if (*p == '\0')
        return false;
    long long value = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps the value far from overflowing, however long the text is.
        // 2147483647 passes and 2147483648 fails; flags is written only on success.
        if (value > 0x7FFFFFFF)
            return false;
    }
    flags = static_cast<int32_t>(value);
    return true;
}

bool HasKey(const std::vector<CString>& keys, const CString& key)
{
    for (const CString& one : keys)
        if (one.CompareNoCase(key) == 0)
            return true;
    return false;
}

}  // namespace

CString ParseOutsideProgramValue(const CString& value, ExternalProgramEntry& entry)
{
    CStringArray fields;
    const int count = SplitString(value, ";", fields);
    // Nothing has been written to the entry yet, so the caller's values survive a short text.
    if (count < 2)
        return CString();
    entry.name = CutText(fields[0], kMaxTitle);
    entry.programPath = CutText(fields[1], kMaxPath);
    // Fields absent from the text leave what the entry already held, so a reused entry keeps old
    // values there.
    if (count > 2)
        entry.parameters = CutText(fields[2], kMaxParameters);
    if (count > 3)
        entry.pluginNumber = CutText(fields[3], kMaxIdentifier);
    if (count > 4)
        entry.workingFolder = CutText(fields[4], kMaxPath);
    if (count > 5)
        ParseFlags(fields[kMaxFields - 1], entry.option);
    return entry.name;
}

CString ParseOutsideProgramEntry(LPCSTR lpszKey, ExternalProgramEntry& entry)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pszProfileName == nullptr || lpszKey == nullptr)
        return CString();
    return ParseOutsideProgramValue(pApp->GetProfileString(kOutsideProgramSection, lpszKey, ""), entry);
}

CString GetOutsideProgramEntry(UINT nCommand, ExternalProgramEntry& entry)
{
    if (nCommand < kFirstOutsideProgramCommand || nCommand > kLastOutsideProgramCommand)
        return CString();
    CString key;
    key.Format("%u", nCommand);
    const std::vector<CString> keys = ReadAppProfileKeys(kOutsideProgramSection);
    if (HasKey(keys, key))
        return ParseOutsideProgramEntry(key, entry);
    // The range test above keeps this unsigned subtraction from wrapping. Command 29114 gives
    // index 2, the third key in the section.
    const size_t index = nCommand - kFirstOutsideProgramCommand;
    return index < keys.size() ? ParseOutsideProgramEntry(keys[index], entry) : CString();
}

int AppendOutsideProgramMenu(HMENU hMenu)
{
    if (hMenu == NULL)
        return 0;
    int appended = 0;
    for (UINT id = kFirstOutsideProgramCommand; id <= kLastOutsideProgramMenuCommand; ++id) {
        // A fresh entry for each command, so that the flags of one program cannot hide the next
        // whose text has none.
        ExternalProgramEntry entry;
        const CString title = GetOutsideProgramEntry(id, entry);
        if (title.IsEmpty() || (entry.option & kOutsideProgramHidden) != 0)
            continue;
        if (::InsertMenuA(hMenu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, id, title))
            ++appended;
    }
    return appended;
}
