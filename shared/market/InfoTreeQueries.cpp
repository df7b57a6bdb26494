#include "shared/market/InfoTreeQueries.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

CString InfoTreeFile(const char* file)
{
    return file != nullptr ? CString(file) : GetFolderPath(kFolderSetting) + "InfoTree.ini";
}

}  // namespace

int GetOnlineStockInfoSections(CStringArray& out, const char* file)
{
    out.RemoveAll();
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, InfoTreeFile(file));
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        if (sections[i].Find("网上个股资料") >= 0)
            out.Add(sections[i]);
    }
    return static_cast<int>(out.GetSize());
}

int GetInfoTreeSectionKeys(const CStringArray& sections, CStringArray& out, const char* file)
{
    out.RemoveAll();
    const CString path = InfoTreeFile(file);
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        CStringArray keys;
        ReadProfileKeys(sections[i], keys, path);
        out.Append(keys);
    }
    return static_cast<int>(out.GetSize());
}

int HasOnlineStockInfo(const char* file)
{
    CStringArray sections, keys;
    if (GetOnlineStockInfoSections(sections, file) == 0)
        return 0;
    return GetInfoTreeSectionKeys(sections, keys, file) > 0 ? 1 : 0;
}
