/*
 * Picks a free file name by testing the wanted name and then numbered variants of it on disk.
 * Nothing is created or reserved, so the result holds for the moment of the test.
 */
#include "datastore/UniqueFileName.h"

#include <windows.h>
#include "shared/market/PlainFileName.h"

namespace {

const char kFallbackTitle[] = "临时";
const char kFallbackExtension[] = "tmp";
const char kFallbackName[] = "临时.tmp";

// A folder of that name counts as existing too.
bool NameExists(const CString& name)
{
    return ::GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

CString SplitFileTitle(const CString& name, CString& extension)
{
    if (!IsPlainFileName(name)) {
        extension = kFallbackExtension;
        return kFallbackTitle;
    }
    // A dot is never the trail byte of a double-byte character, so the last one splits.
    const int dot = name.ReverseFind('.');
    if (dot < 0) {
        extension.Empty();
        return name;
    }
    // "a.tar.gz" gives the title "a.tar" and the extension "gz".
    extension = name.Mid(dot + 1);
    return name.Left(dot);
}

CString MakeUniqueFileName(const CString& name)
{
    return MakeUniqueFileName(name, kUniqueFileNameTries);
}

namespace {

CString UniqueIn(const CString& folder, const CString& name, int maxTries)
{
    // Replaced before the folder is put in front, so path parts in the name cannot lead out of it.
    const CString plain = IsPlainFileName(name) ? name : CString(kFallbackName);
    if (!NameExists(folder + plain))
        return plain;
    CString extension;
    const CString title = SplitFileTitle(plain, extension);
    // For "report.txt" the tries run "report1.txt", "report2.txt" and on; a bound of zero gives an
    // empty result at once.
    for (int i = 1; i <= maxTries; ++i) {
        CString candidate;
        candidate.Format("%s%i.%s", title.GetString(), i, extension.GetString());
        if (!NameExists(folder + candidate))
            return candidate;
    }
    return CString();
}

}  // namespace

CString MakeUniqueFileName(const CString& name, int maxTries) { return UniqueIn(CString(), name, maxTries); }

CString MakeUniqueFileNameIn(const CString& folder, const CString& name)
{
    return UniqueIn(folder, name, kUniqueFileNameTries);
}
