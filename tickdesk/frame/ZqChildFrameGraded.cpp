// The graded information service: the left-page check after each 0x0D04 answer and the
// rebuild of the left page, InfoTree.ini's system section and the graded-service tables from
// the server's reply. Names and numbers come from a server and end up as InfoTree.ini items
// that the information items run, so only plain names and decimal numbers get there.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "chartlib/settings/InfoGradeRights.h"
#include "tickdesk/frame/GradedService.h"
#include "tickdesk/frame/LeftPageTemplates.h"
#include "tickdesk/frame/MainFrameArea.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

constexpr char kSystemSection[] = "_系统信息_";
constexpr char kNoGradeNotice[] = "您没有申请任何晨曦等级，无法浏览资讯内容。";
constexpr uint16_t kLeftPageCheckFunction = 20054;

using Column = std::vector<std::string>;

bool IsDecimalNumber(const std::string& text)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A name that can be an ini key and a table key: none of = [ ] ; CR LF.
bool IsCleanName(const std::string& name)
{
    return !name.empty() && CString(name.c_str()).FindOneOf("=[];\r\n") < 0;
}

CString SafeLink(const std::string& link)
{
    if (_strnicmp(link.c_str(), "http:", 5) == 0 || _strnicmp(link.c_str(), "https:", 6) == 0 ||
        _stricmp(link.c_str(), "about:blank") == 0)
        return link.c_str();
    return "about:blank";
}

const std::string* ValueOf(const Column& column, size_t row)
{
    return row < column.size() ? &column[row] : nullptr;
}

std::string Defaulted(const Column& column, size_t row, const char* fallback)
{
    const std::string* value = ValueOf(column, row);
    return value != nullptr && !value->empty() ? *value : std::string(fallback);
}

// The Windows colour value (0x00BBGGRR) as "#RRGGBB".
CString HtmlColour(const std::string& decimal)
{
    const unsigned long value = std::strtoul(decimal.c_str(), nullptr, 10) & 0xFFFFFFu;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lX", value);
    CString colour = "#";
    colour += CString(digits + 4, 2) + CString(digits + 2, 2) + CString(digits, 2);
    return colour;
}

struct Group {
    std::string name;
    std::vector<CString> lines;
    bool listed = false;
};

}  // namespace

void CZqChildFrame::ReloadInfoTreeBar()
{
    MainFrameBars* bars = GetMainFrameBars();
    if (CWnd* bar = bars != nullptr ? bars->GetBar(kInfoTreeBarId, false) : GetDialogueWindows().GetInfoTreeBar(false))
        GetDialogueWindows().ReloadInfoTree(bar);
}

void CZqChildFrame::SendLeftPageCheck(uint32_t session)
{
    CommConnection* connection = GetCommDataManager().FindChannelByHandle(session);
    const CString name = GetLeftPageFileName();
    if (connection == nullptr || name.IsEmpty())
        return;
    CWinApp* app = AfxGetApp();
    const CString stored = app != nullptr ? app->GetProfileString("LastUpdated", name, "0") : CString("0");
    const CString page = GetFolderPath(kFolderSetting) + name;
    if (::GetFileAttributesA(page) == INVALID_FILE_ATTRIBUTES)
        SaveTextFile("正在下载,请稍候......", page);
    ReloadInfoTreeBar();
    // The logged-in user's text names the folder of its read marks.
    const CString user = GetInfoServiceUserNumber().Left(64);
    GetInfoGradeRights().SetUserText(user);
    std::vector<uint8_t> packet;
    const int length = BuildTextTableRequest({user, stored},
                                             "2,1,\r\nvc_user_no,l_crc_zx,\r\n%s,%d,\r\n", packet, GetRequesterId(),
                                             kLeftPageCheckFunction);
    if (length > 0)
        connection->SendData(packet.data(), length);
}

void CZqChildFrame::OnGradedServiceReply(TextTableColumns& t)
{
    const CString name = GetLeftPageFileName();
    // The grade prefix names the page: one that makes no plain file name writes nothing.
    if (name.IsEmpty())
        return;
    const CString folder = GetFolderPath(kFolderSetting);
    const CString page = folder + name;
    CWinApp* app = AfxGetApp();
    if (GetGradePrefix().IsEmpty()) {
        CString notice = app != nullptr ? app->GetProfileString("WQ_ZXINFO_HELP", "NO_ZIXUN_INFO", kNoGradeNotice)
                                        : CString(kNoGradeNotice);
        SaveTextFile(notice.IsEmpty() ? CString(kNoGradeNotice) : notice, page);
        return;
    }
    if (t.size() < 2) {
        SaveTextFile("", page);
        return;
    }
    auto crc = t.find("l_crc_zx");
    if (crc != t.end() && !crc->second.empty()) {
        if (crc->second[0] == "-1")
            return;
        if (app != nullptr)
            app->WriteProfileString("LastUpdated", name, crc->second[0].c_str());
    } else if (crc == t.end()) {
        t["l_crc_zx"];
    }
    GradedServiceTables& tables = GetGradedServiceTables();
    tables.Clear();
    for (const char* optional : {"c_view_type", "vc_link", "l_reservation_no"})
        t[optional];
    for (const char* required : {"l_service_no", "vc_service_name", "l_color", "l_title", "vc_service_site"})
        if (t.find(required) == t.end())
            return;
    const Column& site = t["vc_service_site"];
    const Column& names = t["vc_service_name"];
    const Column& numbers = t["l_service_no"];
    const Column& colours = t["l_color"];
    const Column& titles = t["l_title"];
    if (site.empty())
        return;
    std::map<char, Group> groups;
    for (size_t i = 0; i < site.size(); ++i) {
        const std::string* groupName = ValueOf(names, i);
        const std::string* number = ValueOf(numbers, i);
        if (site[i].size() != 1 || groupName == nullptr || number == nullptr || !IsCleanName(*groupName) ||
            !IsDecimalNumber(*number))
            continue;
        Group& group = groups[site[i][0]];
        if (group.name.empty())
            group.name = *groupName;
        tables.orderByName.emplace(*groupName, GradedServiceRecord{});
    }
    std::vector<Group*> ordered;
    const CString infoTree = folder + "InfoTree.ini";
    int runningCount = 0;
    for (size_t j = 0; j < site.size(); ++j) {
        if (site[j].size() < 2 || j >= names.size() || j >= colours.size() || j >= numbers.size())
            continue;
        const std::string& itemName = names[j];
        const std::string& number = numbers[j];
        auto found = groups.find(site[j][0]);
        if (found == groups.end() || !IsCleanName(itemName) || !IsDecimalNumber(number))
            continue;
        Group& group = found->second;
        if (!group.listed) {
            group.listed = true;
            ordered.push_back(&group);
        }
        const std::string showType = Defaulted(t["c_view_type"], j, "1");
        const std::string reservation = Defaulted(t["l_reservation_no"], j, "0");
        const CString link = SafeLink(Defaulted(t["vc_link"], j, "about:blank"));
        const std::string title = Defaulted(titles, j, "1");
        group.lines.push_back(CString(itemName.c_str()) + "|" + number.c_str() + "|" + HtmlColour(colours[j]) + "|" +
                              showType.c_str() + "|" + reservation.c_str() + "|" + link + "|" + title.c_str());
        const CString entry = CString(number.c_str()) + "\\" + number.c_str() + ";" + number.c_str() + "\\%s";
        ::WritePrivateProfileStringA(kSystemSection, itemName.c_str(), entry, infoTree);
        if (j < titles.size()) {
            const int32_t serviceNumber = std::atoi(number.c_str());
            tables.itemsByName[itemName] =
                GradedServiceRecord{serviceNumber, CString(), std::atoi(reservation.c_str()), link};
            tables.titlesByNumber[serviceNumber] = std::atoi(title.c_str());
            tables.namesByNumber[number] = itemName;
            auto order = tables.orderByName.find(itemName);
            if (order != tables.orderByName.end())
                order->second = GradedServiceRecord{++runningCount, CString(), 0, CString()};
        }
    }
    CString body;
    int index = 0;
    for (Group* group : ordered)
        if (!group->lines.empty())
            body += BuildGroupSection(group->name.c_str(), group->lines, folder, index++) + "\r\n";
    SaveTextFile(ReadTemplateFile(folder + "Main.txt", "@@@Body@@@", body), page);
    ReloadInfoTreeBar();
}
