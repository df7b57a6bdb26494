/*
 * Finds the program's folder and judges names and paths by their text alone, without touching the
 * disk. The checks share two walks, one that splits a path into steps and one that looks for
 * forbidden characters. Both take a double-byte character as a unit, so its second byte is not
 * mistaken for a separator or a forbidden character.
 */
#include "shared/market/UpdatePaths.h"
#include <windows.h>
#include <vector>

namespace {

bool IsLead(unsigned char c)
{
    return CString::IsLeadByte(c);
}

// The parts of path between separators, walked by characters.
std::vector<CString> Steps(const CString& path)
{
    std::vector<CString> steps;
    CString step;
    const unsigned char* p = reinterpret_cast<const unsigned char*>((LPCSTR)path);
    while (*p) {
        // A lead byte right before the terminator counts as a single character; otherwise p += 2
        // would step over the end of the string.
        if (IsLead(*p) && p[1]) {
            step.AppendChar(static_cast<char>(p[0]));
            step.AppendChar(static_cast<char>(p[1]));
            p += 2;
            continue;
        }
        if (*p == '\\' || *p == '/') {
            steps.push_back(step);
            step.Empty();
        } else {
            step.AppendChar(static_cast<char>(*p));
        }
        ++p;
    }
    // The last step is added even when empty, so the result has at least one element and back()
    // may be called on it: "a\" gives "a" and "".
    steps.push_back(step);
    return steps;
}

bool HasForbiddenChar(const CString& path)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>((LPCSTR)path);
    while (*p) {
        if (IsLead(*p) && p[1]) {
            p += 2;
            continue;
        }
        if (*p < 0x20 || *p == ':' || *p == '*' || *p == '?' || *p == '"' || *p == '<' ||
            *p == '>' || *p == '|')
            return true;
        ++p;
    }
    return false;
}

} // namespace

CString InstallFolder()
{
    std::vector<char> buf(32768);
    DWORD n = GetModuleFileNameA(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // A return value equal to the buffer size means the path was cut; it is treated like a failure
    // and gives an empty folder.
    CString path(buf.data(), static_cast<int>(n < buf.size() ? n : 0));
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Left(slash + 1) : CString();
}

bool IsSafeRelativeTarget(const CString& path)
{
    if (path.IsEmpty() || HasForbiddenChar(path))
        return false;
    if (path[0] == '\\' || path[0] == '/')
        return false;
    std::vector<CString> steps = Steps(path);
    for (const CString& s : steps) {
        if (s == "..")
            return false;
    }
    // The last step names the file itself.
    return !steps.back().IsEmpty() && steps.back() != ".";
}

bool IsPlainProgramName(const CString& name)
{
    // The length test refuses a bare ".exe", which has no name before the extension.
    if (name.GetLength() <= 4 || HasForbiddenChar(name))
        return false;
    if (Steps(name).size() != 1)
        return false;
    return name.Right(4).CompareNoCase(".exe") == 0;
}

CString FirstDotExtension(const CString& name)
{
    // Counts from the first dot, not the last: "a.b.exe" gives "b.exe".
    int dot = name.Find('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}
