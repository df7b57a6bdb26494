/*
 * Runs action links through a table of registered functions and turns text links into an address
 * that may be opened. Both sides answer a refused link with an empty or false result, never with
 * an error. An action number does nothing until RegisterDynNewsAction has stored a function for
 * it. ResolveDynNewsLink lets web addresses through first and then narrows local paths down to
 * pages in two folders.
 */
#include "tickdesk/infoservice/DynNewsLinks.h"
#include <cstdlib>
#include <map>
#include "shared/market/ProgramFolders.h"

namespace {

std::map<int, DynNewsAction>& Actions()
{
    // Being local, the map is built at first use, so registering does not depend on the start-up
    // order of globals.
    static std::map<int, DynNewsAction> actions;
    return actions;
}

bool AllDigits(const CString& text)
{
    // Nine digits at most keep atoi within an int: 999999999 fits, ten digits might not.
    if (text.IsEmpty() || text.GetLength() > 9)
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The path with its folder parts resolved, so that ".." cannot climb out of a folder.
CString FullPathOf(const CString& path)
{
    char full[MAX_PATH] = {};
    const DWORD n = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    // A result of MAX_PATH or more is the size needed, not a path, and 0 is a failure; both give
    // an empty string.
    return n > 0 && n < MAX_PATH ? CString(full) : CString();
}

bool IsInFolder(const CString& full, const CString& folder)
{
    const CString root = FullPathOf(folder);
    return !root.IsEmpty() && full.GetLength() > root.GetLength() &&
           full.Left(root.GetLength()).CompareNoCase(root) == 0;
}

}  // namespace

void RegisterDynNewsAction(int number, DynNewsAction action)
{
    // Registering a number again replaces its action.
    if (number > 0 && action != nullptr)
        Actions()[number] = action;
}

DynNewsAction FindDynNewsAction(int number)
{
    const auto it = Actions().find(number);
    return it != Actions().end() ? it->second : nullptr;
}

int ParseDynNewsActionLink(const CString& link, CString* argument, bool* hasArgument)
{
    *hasArgument = false;
    argument->Empty();
    if (link.IsEmpty() || link[0] != '#')
        return 0;
    // Searching from 1 skips the leading '#'. "#600000#1" gives "600000" and 1, "##20" an empty
    // argument and 20, and "#20" no argument and 20.
    const int second = link.Find('#', 1);
    CString number;
    if (second > 0) {
        *argument = link.Mid(1, second - 1);
        *hasArgument = true;
        number = link.Mid(second + 1);
    } else {
        number = link.Mid(1);
    }
    return AllDigits(number) ? std::atoi(number) : 0;
}

bool RunDynNewsActionLink(const CString& link)
{
    CString argument;
    bool hasArgument = false;
    const int number = ParseDynNewsActionLink(link, &argument, &hasArgument);
    const DynNewsAction action = number > 0 ? FindDynNewsAction(number) : nullptr;
    return action != nullptr && action(hasArgument ? argument : CString());
}

CString ResolveDynNewsLink(const CString& link)
{
    if (link.IsEmpty() || link.GetLength() > 255 || link[0] == '#')
        return CString();
    CString lower = link;
    lower.MakeLower();
    if (lower.Left(7) == "http://" || lower.Left(8) == "https://")
        return lower.GetLength() > (lower[4] == 's' ? 8 : 7) ? link : CString();
    // A local page: absolute, or relative to the program folder; no device, share or scheme.
    if (link.Find("\\\\") == 0 || link.Find("//") == 0 || link.Find(':') > 1)
        return CString();
    const bool absolute = link.GetLength() >= 3 && link[1] == ':' && (link[2] == '\\' || link[2] == '/');
    // This catches a drive letter without a slash, such as "c:page.htm", which Windows would
    // resolve against that drive's current folder.
    if (!absolute && link.Find(':') >= 0)
        return CString();
    const CString full = FullPathOf(absolute ? link : GetModuleFolder() + link);
    if (full.IsEmpty())
        return CString();
    // The folders are compared with the resolved path, not the link as written, so "html\..\x.htm"
    // is judged by where it ends up.
    const bool inside = IsInFolder(full, GetFolderPath(kFolderHtml)) || IsInFolder(full, GetFolderPath(kFolderSetting));
    const int dot = full.ReverseFind('.');
    CString extension = dot > 0 ? full.Mid(dot) : CString();
    extension.MakeLower();
    return inside && (extension == ".htm" || extension == ".html") ? full : CString();
}

bool IsOpenableDynNewsLink(const CString& link) { return !ResolveDynNewsLink(link).IsEmpty(); }
