#include "tickdesk/globals/UpgradeTipPage.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/globals/ListFile.h"

const char InfoLinkTemplate[] =
    "<DIV><STRONG><a href=\"DSWHTML_Replace_Info_Href\"><font color=\"red\">DSWHTML_Replace_Info</font></a>"
    "<STRONG></DIV>";
const char NoPermissionPrompt[] = "对不起，目前您没有权限查看该信息。\r\n可以通过提升会员等级获得相应权限。\r\n";

namespace {

constexpr char kTipSettings[] = "Send_UpdateGrade.ini";
constexpr char kTipPageName[] = "UpdateGradeTip";
constexpr char kLinkText[] = "马上升级";
constexpr char kUpdateWord[] = "ZQINFOQUICKUPDATE";
constexpr char kEmptyDivisions[] = "<DIV>  </DIV>\r\n<DIV>  </DIV>\r\n<DIV>  </DIV>";
// The shorter placeholder begins the longer one: the longer goes first.
constexpr char kHrefPlaceholder[] = "DSWHTML_Replace_Info_Href";
constexpr char kTextPlaceholder[] = "DSWHTML_Replace_Info";

}  // namespace

CString BuildUpgradeTipPage(const std::vector<CString>& lines)
{
    CString body;
    for (const CString& line : lines)
        body += line;
    if (lines.empty())
        body = InfoLinkTemplate;
    CString page = CString(NoPermissionPrompt) + kEmptyDivisions + body;
    // The target is made from the program's own texts only; the file's lines are data.
    CString target;
    target.Format("&%s&,%i", kUpdateWord, -1);
    page.Replace(kHrefPlaceholder, target);
    page.Replace(kTextPlaceholder, kLinkText);
    return page;
}

CString WriteUpgradeTipPage()
{
    std::vector<CString> lines;
    LoadListFile(lines, GetFolderPath(kFolderSetting) + kTipSettings, InfoLinkTemplate);
    const CString page = BuildUpgradeTipPage(lines);
    CString name;
    name.Format("%s.htm", kTipPageName);
    const CString folder = GetFolderPath(kFolderHtml);
    ::CreateDirectoryA(folder, nullptr);
    const CString path = folder + name;
    if (!WriteFileAside(path, page.GetString(), static_cast<size_t>(page.GetLength())))
        return CString();
    return path;
}
