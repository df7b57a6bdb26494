// Information requests over HTTP, the left page's templates, the graded information
// service's reply and check, the information and user-function menus and the service items.
#include <gtest/gtest.h>
#include "chartlib/settings/InfoGradeRights.h"
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "PullbayInFolder.h"
#include "ScreenCapture.h"
#include "datastore/MarkedLetterText.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/Channels.h"
#include "shared/market/DownloadLibrary.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/TextTableCodec.h"
#include "shared/market/tests/doubles/LibraryDoubleLog.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/SavedPasswords.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/GradedService.h"
#include "tickdesk/frame/InfoDownloads.h"
#include "tickdesk/frame/LeftPageTemplates.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewQuote.h"
#include "chartlib/objects/CutBase.h"

namespace {

std::string Setting(const char* name) { return std::string(GetFolderPath(kFolderSetting)) + name; }
void Write(const char* name, const std::string& bytes) { MarketTempFolder::WriteBytes(Setting(name), bytes); }
std::string Read(const char* name) { return MarketTempFolder::ReadBytes(Setting(name)); }


// One link record as the frame passed it on: the command code, the record's first word as the
// kind, and its text. It holds a copy, so a test can read it after the call has returned.
struct Seen {
    int code;
    int kind;
    std::string text;
};

// Replaces the frame's ways out (sending, link records, message boxes, the settings sheet, the
// popup menu) with lists. A command run on this frame opens no window and can be judged afterwards
// by what it left in them. The lists grow over the whole test, so a test clears them where it
// wants to count from zero.
class MenuFrame : public TestPageFrame {
public:
    int SendRequest(const void* packet, int length, uint32_t, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        sent.emplace_back(bytes, bytes + length);
        return 1;
    }
    int OnCompileDragData(int code, DragStockInfo* record) override
    {
        // The length is bounded by 256, so a text that fills its field without a terminator is cut
        // there and not read past its end.
        drags.push_back({code, record->firstWord, std::string(record->text, strnlen(record->text, 256))});
        return 0;
    }
    int FrameMessageBox(LPCSTR text, LPCSTR caption, UINT) override
    {
        // Caption and text are joined with a bar, and a null caption counts as empty. A box
        // without a caption therefore reads "|text", which the empty favourites check expects.
        boxes.push_back(std::string(caption != nullptr ? caption : "") + "|" + text);
        return IDOK;
    }
    INT_PTR ShowSystemSettingsSheet(int page) override
    {
        sheets.push_back(page);
        return IDOK;
    }
    UINT TrackStockInfoMenu(CMenu& menu) override
    {
        // With realTrack set the base class shows the real popup, which blocks until the menu
        // closes. Otherwise the labels are copied and the call returns at once.
        if (realTrack)
            return CZqChildFrame::TrackStockInfoMenu(menu);
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            char text[64] = "";
            ::GetMenuStringA(menu.GetSafeHmenu(), static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            // A separator has no text of its own, so it is written down as "-". That keeps its
            // position visible in the list a test compares.
            menuItems.push_back(::GetMenuState(menu.GetSafeHmenu(), static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR
                                    ? std::string("-")
                                    : std::string(text));
        }
        // Takes the place of the user's pick: the value set in choose comes back as the chosen
        // command, and 0 is what stands there until a test sets it.
        return choose;
    }
    std::vector<std::vector<uint8_t>> sent;
    std::vector<Seen> drags;
    std::vector<std::string> boxes, menuItems;
    std::vector<int> sheets;
    UINT choose = 0;
    bool realTrack = false;
};

// One page frame with a cut page in it, made the active frame. A second MenuWorld takes the
// activation from the first, so a test with two of them must activate the one it wants to command.
struct MenuWorld {
    explicit MenuWorld(const char* title = "graded")
    {
        frame = new MenuFrame;
        frame->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main);
        page = new CViewCutPage;
        page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
        frame->SetMainCutPage(page, FALSE);
        World().main->MDIActivate(frame);
    }
    // Destroying the frame's window is enough: the page was created as its child, and Windows
    // destroys child windows together with their parent.
    ~MenuWorld() { frame->DestroyWindow(); }
    MenuFrame* frame = nullptr;
    CViewCutPage* page = nullptr;
};

// Empty parts are kept: "a||b" split at the bar gives "a", "" and "b". A line that ends in the
// separator gives an empty last part, and an empty line gives one empty part. JobFields depends on
// this.
std::vector<std::string> Split(const std::string& line, char at)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = line.find(at, start)) != std::string::npos; start = end + 1)
        parts.push_back(line.substr(start, end - start));
    parts.push_back(line.substr(start));
    return parts;
}

// The type fills the first two bytes and everything after it is zero, so a count or key that a
// test does not set reads as 0. The length must be at least 2.
std::vector<uint8_t> Request(uint16_t type, int length)
{
    std::vector<uint8_t> packet(static_cast<size_t>(length), 0);
    PutValue<uint16_t>(packet.data(), 0, type);
    return packet;
}

// A key takes 8 bytes: a two-byte market type and six code characters without a terminator. The
// packet must reach at least to at + 8, and the code must have six characters.
void PutKey(std::vector<uint8_t>& packet, size_t at, const char* code)
{
    PutValue<uint16_t>(packet.data(), at, 0x1101);
    std::memcpy(packet.data() + at + 2, code, 6);
}

// The fields of the one job the double got: "key=value" each.
std::vector<std::string> JobFields(const PullbayInFolder& library)
{
    const std::vector<std::string> jobs = library.Jobs();
    // Any other number of jobs comes back as one text such as "jobs: 0", so a failed comparison
    // prints the count. An empty result therefore means that one job was sent and had no fields.
    if (jobs.size() != 1)
        return {"jobs: " + std::to_string(jobs.size())};
    const std::vector<std::string> parts = Split(jobs[0], '|');
    std::vector<std::string> fields = Split(parts.back(), ';');
    // Each field ends in a semicolon, so "a=1;b=2;" splits into "a=1", "b=2" and an empty part,
    // which is dropped here. With no fields the single empty part goes and nothing is left.
    fields.pop_back();
    return fields;
}

}  // namespace

TEST(InfoRequests, FieldsByTypeGoInOneJob)
{
    PullbayInFolder library;
    // The library has to be loaded while the double is in the folder, and loading it logs a job of
    // its own. That job is read away next, because JobFields expects exactly one job for each
    // request.
    GetDownloadLibrary();
    library.Jobs();  // the initialisation job
    MenuWorld world;
    const std::string address = BuildInfoServiceUrl("VelInfoCommand", "info/Info.dll?").GetString();
    // The head is 22 bytes with the key count at offset 20, followed by three keys of 8 bytes at
    // 22, 30 and 38, so 46 bytes in all.
    std::vector<uint8_t> three = Request(0x0112, 22 + 24);
    PutValue<int16_t>(three.data(), 20, 3);
    PutKey(three, 22, "600000");
    PutKey(three, 30, "000001");
    PutKey(three, 38, "600036");
    world.frame->SendInfoRequest(three.data(), static_cast<int>(three.size()));
    // All three fields carry the same value, the service address followed by the whole packet in
    // letter pairs. They differ only in their name, which is the stock code of the key.
    const std::string value = address + EncodeMarkedLetterPairs(three.data(), static_cast<int>(three.size())).GetString();
    EXPECT_EQ((std::vector<std::string>{"600000=" + value, "000001=" + value, "600036=" + value}), JobFields(library));

    // The count claims five keys, but the 38 bytes have room for (38 - 22) / 8 = 2, and reading
    // all five would run past the packet.
    std::vector<uint8_t> five = Request(0x0112, 22 + 16);
    PutValue<int16_t>(five.data(), 20, 5);
    PutKey(five, 22, "600000");
    PutKey(five, 30, "000001");
    world.frame->SendInfoRequest(five.data(), static_cast<int>(five.size()));
    EXPECT_EQ(2u, JobFields(library).size()) << "only the keys whose bytes came";

    // For each request type, the number of fields a 40-byte packet must give. The 0x0112 packet
    // has a count of zero and so adds no field, but its job is still sent.
    const struct {
        uint16_t type;
        size_t fields;
    } cases[] = {{0x0112, 0}, {0x0901, 1}, {0x0909, 1}, {0x0A02, 1}, {0x0305, 0}, {0x0202, 1}, {0x0309, 1}};
    for (const auto& c : cases) {
        std::vector<uint8_t> packet = Request(c.type, 40);
        // Types 0x09xx name their field by the text at offset 16 instead of a stock code. The
        // zeros after the seven letters end the name.
        if ((c.type & 0x0F00) == 0x0900)
            std::memcpy(packet.data() + 16, "NAMEKEY", 7);
        world.frame->SendInfoRequest(packet.data(), 40);
        const std::vector<std::string> fields = JobFields(library);
        ASSERT_EQ(c.fields, fields.size()) << std::hex << c.type;
        if (c.type == 0x0901 || c.type == 0x0909)
            EXPECT_EQ(0u, fields[0].rfind("NAMEKEY=" + address, 0)) << fields[0];
    }
    // The comma operator sends first and reads the jobs afterwards. A null packet must start no
    // job at all, even though a length of 4 is given with it.
    const std::vector<std::string> none = (world.frame->SendInfoRequest(nullptr, 4), library.Jobs());
    EXPECT_TRUE(none.empty());
    std::vector<uint8_t> shortKey = Request(0x0202, 23);
    EXPECT_FALSE(AddStockCodeField(nullptr, "", shortKey.data(), 23));
    DownloadJob job;
    EXPECT_FALSE(AddStockCodeField(&job, "", shortKey.data(), 23));

    // The fixed seed gives the same packets on every run, so a failing round can be repeated.
    // Lengths run from 0 to 63 and include packets too short to hold a type.
    std::mt19937 random(1140);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet(random() % 64);
        for (uint8_t& b : packet)
            b = static_cast<uint8_t>(random());
        // The second byte is the high byte of the type. Keeping it in 0..11 makes the known type
        // groups, such as 0x01xx and 0x09xx, come up often instead of rarely.
        if (packet.size() >= 2)
            packet[1] = static_cast<uint8_t>(random() % 12);
        DownloadJob fuzz;
        AddInfoRequestFields(&fuzz, "", packet.data(), static_cast<int>(packet.size()));
        // No packet may give more fields than it has room for, whatever its count says, with one
        // spare: 30 bytes allow (30 - 22) / 8 + 1 = 2, and 22 bytes or fewer allow 1.
        ASSERT_LE(fuzz.formFields.size(), packet.size() > 22 ? (packet.size() - 22) / 8 + 1 : 1u);
    }
}

TEST(LeftPage, TemplatesFillTheirPlaceholdersInOrder)
{
    EXPECT_STREQ("414A", HexEncodeText("AJ"));
    EXPECT_STREQ("", HexEncodeText(""));
    Write("Item.txt", "<h>@@@Item@@@</h>");
    Write("SubItem.txt", "[@@@SubItem@@@|@@@Item@@@|@@@Key@@@|@@@SubItemID@@@|@@@FontColor@@@|@@@ShowType@@@|"
                         "@@@Reservation@@@|@@@LinkURL@@@|@@@ShowTitle@@@|@@@HEX_Herf_Config@@@]");
    Write("Body.txt", "<b id=@@@Key@@@>@@@Item@@@@@@SubItem@@@</b>");
    const CString folder = GetFolderPath(kFolderSetting);
    // An item has seven parts: name, number, colour, show type, reservation, link and show title.
    // The first leaves the last four empty to get the defaults 1, 0, about:blank and 1. The third
    // has only six parts and is left out without even a line break. The 4 becomes KeyId4.
    const CString section = BuildGroupSection("G", {"n@@@Key@@@|12|0||||", "m|13|#123456|2|3|http://x/|0", "a|b|c|d|e|f"},
                                              folder, 4);
    // The hex text is built from the item's own values before the page is filled, so the
    // placeholder inside the name stays unfilled here, while the visible name in the page becomes
    // nKeyId4. The colour is not part of it.
    const std::string hex1 = HexEncodeText("G&n@@@Key@@@&12&1&0&about:blank&1").GetString();
    const std::string hex2 = HexEncodeText("G&m&13&2&3&http://x/&0").GetString();
    EXPECT_EQ("<b id=KeyId4><h>G</h>[nKeyId4|G|KeyId4|12|#000000|1|0|about:blank|1|" + hex1 +
                  "]\r\n[m|G|KeyId4|13|#123456|2|3|http://x/|0|" + hex2 + "]\r\n</b>",
              std::string(section.GetString()));
    ::DeleteFileA(Setting("SubItem.txt").c_str());
    // Without the item template both items become empty text but still add their line breaks, so
    // the section keeps its frame with two blank lines.
    EXPECT_STREQ("<b id=KeyId0><h>G</h>\r\n\r\n</b>", BuildGroupSection("G", {"a|1|||||", "b|2|||||"}, folder, 0));
    EXPECT_STREQ("", ReadTemplateFile(folder + "none.txt", "@@@Body@@@", "x"));
}

namespace {

// A reply table built as the server sends it and read back through the codec.
TextTableColumns ReplyTable(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows)
{
    std::string text = std::to_string(names.size()) + "\x01" + std::to_string(rows.size());
    for (const std::string& name : names)
        text += "\x01" + name;
    for (const auto& row : rows)
        for (const std::string& value : row)
            text += "\x01" + value;
    const std::vector<uint8_t> block = BuildTextTableAnswerBlock(20054, text, 0);
    TextTableColumns columns;
    CString error;
    EXPECT_EQ(0, VerifyReplyPacket(columns, block.data(), static_cast<int>(block.size()), &error)) << error;
    return columns;
}

// The rows in these tests list their values in this order. A site of one letter declares a group,
// and a longer one such as A1 is an item of group A.
const std::vector<std::string> kColumns = {"l_crc_zx", "vc_service_site", "vc_service_name", "l_service_no", "l_color",
                                           "l_title", "vc_link"};

// Gives the tests the grade "vip", so that the page is vipleftinfo.htm, and writes small templates
// that show where each value lands. The tree starts with an unrelated section, which the replies
// must leave as it is. An old page is deleted, so a page found later was written by the test.
struct GradedFiles {
    GradedFiles()
    {
        SetGradePrefix("vip");
        Write("Main.txt", "<main>@@@Body@@@</main>");
        Write("Body.txt", "<g @@@Key@@@>@@@Item@@@:@@@SubItem@@@</g>");
        Write("Item.txt", "@@@Item@@@");
        Write("SubItem.txt", "@@@SubItem@@@,@@@FontColor@@@,@@@LinkURL@@@,@@@Key@@@");
        Write("InfoTree.ini", "[别的]\r\nk=v\r\n");
        ::DeleteFileA(Setting("vipleftinfo.htm").c_str());
    }
    // The prefix is shared by the whole program, so it is taken back here before the next test
    // runs.
    ~GradedFiles() { SetGradePrefix(""); }
};

}  // namespace

TEST(GradedService, ReplyBuildsPageInfoTreeAndTables)
{
    GradedFiles files;
    MenuWorld world;
    // Two of the five items are kept. 坏 has a number that is not purely digits, A3 has a line
    // break and brackets in its name, which would open another section in the tree, and Z1 belongs
    // to no declared group. Group B has no items.
    TextTableColumns reply = ReplyTable(kColumns, {
        {"77", "A", "甲组", "1", "0", "1", ""},
        {"", "B", "空组", "2", "0", "1", ""},
        {"", "C", "乙组", "3", "0", "1", ""},
        {"", "A1", "名", "1203", "255", "1", "ftp://x"},
        {"", "C1", "子", "1204", "16777216", "", "https://h/"},
        {"", "A2", "坏", "1;EXE", "0", "1", ""},
        {"", "A3", "a]\r\n[b", "1205", "0", "1", ""},
        {"", "Z1", "无组", "1206", "0", "1", ""},
    });
    world.frame->OnGradedServiceReply(reply);
    // Keys count the groups that reach the page, so the third group gets KeyId1 after the empty
    // one is skipped. Colour 255 has red in its low byte and gives #FF0000, while 16777216 is one
    // above the largest colour and falls back to black. The ftp link becomes about:blank.
    EXPECT_EQ("<main><g KeyId0>甲组:名,#FF0000,about:blank,KeyId0\r\n</g>\r\n"
              "<g KeyId1>乙组:子,#000000,https://h/,KeyId1\r\n</g>\r\n</main>",
              Read("vipleftinfo.htm"));
    EXPECT_EQ("[别的]\r\nk=v\r\n[_系统信息_]\r\n名=1203\\1203;1203\\%s\r\n子=1204\\1204;1204\\%s\r\n",
              Read("InfoTree.ini"));
    GradedServiceTables& tables = GetGradedServiceTables();
    EXPECT_EQ(2u, tables.itemsByName.size());
    EXPECT_EQ(1203, tables.itemsByName["名"].number);
    EXPECT_STREQ("about:blank", tables.itemsByName["名"].link);
    EXPECT_EQ(1, tables.titlesByNumber[1204]) << "an empty title flag counts 1";
    EXPECT_EQ("子", tables.namesByNumber["1204"]);
    EXPECT_EQ(3u, tables.orderByName.size()) << "the groups, at 0";
    // The first cell of the first row is the reply's stamp. It is stored under the page's file
    // name, so each grade's page has its own.
    EXPECT_STREQ("77", AfxGetApp()->GetProfileString("LastUpdated", "vipleftinfo.htm", "0"));

    // "-1": nothing changes.
    const std::string page = Read("vipleftinfo.htm"), tree = Read("InfoTree.ini");
    // The stamp -1 wins over the rest of the reply: the row names a new group, yet page, tree and
    // tables must stay as the first reply left them.
    TextTableColumns current = ReplyTable(kColumns, {{"-1", "A", "新组", "9", "0", "1", ""}});
    world.frame->OnGradedServiceReply(current);
    EXPECT_EQ(page, Read("vipleftinfo.htm"));
    EXPECT_EQ(tree, Read("InfoTree.ini"));
    EXPECT_EQ(2u, tables.itemsByName.size());

    // A reply with the stamp column alone empties the page. The Exists check shows that the file
    // itself stays.
    TextTableColumns single = ReplyTable({"l_crc_zx"}, {{"5"}});
    world.frame->OnGradedServiceReply(single);
    EXPECT_EQ("", Read("vipleftinfo.htm"));
    EXPECT_TRUE(MarketTempFolder::Exists(Setting("vipleftinfo.htm")));
}

TEST(GradedService, WithoutAGradeTheNoticeAndBadPrefixesWriteNothing)
{
    GradedFiles files;
    MenuWorld world;
    // Taking the grade away after GradedFiles has set it moves the page to leftinfo.htm, the name
    // without a prefix.
    SetGradePrefix("");
    TextTableColumns reply = ReplyTable(kColumns, {{"1", "A", "甲", "1", "0", "1", ""}});
    // An empty profile value selects the built-in notice. The second reply below shows that a text
    // set there replaces it, and that it is read anew for each reply.
    AfxGetApp()->WriteProfileString("WQ_ZXINFO_HELP", "NO_ZIXUN_INFO", "");
    world.frame->OnGradedServiceReply(reply);
    EXPECT_EQ("您没有申请任何晨曦等级，无法浏览资讯内容。", Read("leftinfo.htm"));
    AfxGetApp()->WriteProfileString("WQ_ZXINFO_HELP", "NO_ZIXUN_INFO", "请申请");
    world.frame->OnGradedServiceReply(reply);
    EXPECT_EQ("请申请", Read("leftinfo.htm"));
    EXPECT_EQ("[别的]\r\nk=v\r\n", Read("InfoTree.ini"));
    // A prefix with path characters gives an empty page name, and the reply then leaves the tree
    // alone as well.
    SetGradePrefix("..\\");
    world.frame->OnGradedServiceReply(reply);
    EXPECT_TRUE(GetLeftPageFileName().IsEmpty());
    EXPECT_EQ("[别的]\r\nk=v\r\n", Read("InfoTree.ini"));
}

TEST(GradedService, MutatedRepliesAddOnlyTheSystemSection)
{
    GradedFiles files;
    MenuWorld world;
    std::mt19937 random(4114);
    // The letters include what has a meaning in an ini file, in an item line and in a path. The
    // byte 1 is not among them, so the values of a row cannot shift into other columns.
    const char alphabet[] = "A1B2;=[]\r\n|%\\:/x0-";
    for (int round = 0; round < 1500; ++round) {
        std::vector<std::vector<std::string>> rows;
        // The loop also runs for r = 0, so a reply has one to five rows. Each value starts as zero
        // to three random letters.
        for (int r = random() % 5; r >= 0; --r) {
            std::vector<std::string> row;
            for (size_t c = 0; c < kColumns.size(); ++c) {
                std::string value;
                for (int n = random() % 4; n > 0; --n)
                    value += alphabet[random() % (sizeof alphabet - 1)];
                // Purely random values would seldom form a group with an item in it. Half of the
                // sites are therefore a group letter A or B, or an item of A, and half of the
                // numbers are plain numbers below 2000.
                if (c == 1 && random() % 2)
                    value = random() % 3 ? std::string(1, "AB"[random() % 2]) : std::string("A") + value;
                else if (c == 3 && random() % 2)
                    value = std::to_string(random() % 2000);
                row.push_back(value);
            }
            rows.push_back(row);
        }
        std::string text = std::to_string(kColumns.size()) + "\x01" + std::to_string(rows.size());
        for (const auto& name : kColumns)
            text += "\x01" + name;
        for (const auto& row : rows)
            for (const auto& value : row)
                text += "\x01" + value;
        const std::vector<uint8_t> block = BuildTextTableAnswerBlock(20054, text, 0);
        TextTableColumns columns;
        // The text is put together here and not by ReplyTable, which counts a refused packet as a
        // test failure. In this test a refused reply is simply skipped.
        if (VerifyReplyPacket(columns, block.data(), static_cast<int>(block.size()), nullptr) == 0)
            world.frame->OnGradedServiceReply(columns);
    }
    char names[4096] = "";
    const DWORD size = ::GetPrivateProfileSectionNamesA(names, sizeof names, Setting("InfoTree.ini").c_str());
    std::vector<std::string> sections;
    // Windows returns the names one after another, each with its own terminator, and an empty name
    // ends the list, so every step is the name's length plus one.
    for (DWORD at = 0; at < size && names[at] != 0; at += static_cast<DWORD>(std::strlen(names + at)) + 1)
        sections.emplace_back(names + at);
    // Exactly two sections after all rounds proves two things: some replies did write items, and
    // no value managed to open a section of its own.
    ASSERT_EQ(2u, sections.size()) << "some rows make items";
    EXPECT_EQ("别的", sections[0]);
    for (size_t i = 1; i < sections.size(); ++i)
        EXPECT_EQ("_系统信息_", sections[i]);
}

TEST(GradedService, LeftPageCheckNeedsTheSessionsConnection)
{
    GradedFiles files;
    MenuWorld world;
    world.frame->SendLeftPageCheck(0x7777);
    EXPECT_FALSE(MarketTempFolder::Exists(Setting("vipleftinfo.htm"))) << "no connection: nothing at all";
    CommConnection* connection = GetCommDataManager().GetCommConnection(kChannelQuotes);
    ASSERT_NE(nullptr, connection);
    // The connection is shared with the other tests, so its handle is kept and put back once the
    // check has been sent. The first call above used the same number while the connection did not
    // have it.
    const uint32_t kept = connection->SessionHandle();
    connection->SetSessionHandle(0x7777);
    SetInfoServiceUserSource([] { return CString("u-0042"); });
    world.frame->SendLeftPageCheck(0x7777);
    SetInfoServiceUserSource(nullptr);
    connection->SetSessionHandle(kept);
    // The waiting text is what the page holds as soon as the check goes out, before a reply has
    // replaced it.
    EXPECT_EQ("正在下载,请稍候......", Read("vipleftinfo.htm"));
    EXPECT_STREQ("u-0042", GetInfoGradeRights().GetUserText()) << "the read marks' folder is the user's";
    GetInfoGradeRights().SetUserText("");
}

TEST(InfoMenus, ItemsBySectionCodeNumberAndServiceTree)
{
    MenuWorld world;
    Write("InfoTree.ini", "[资讯]\r\n空=\r\n第二=页二\r\n[交易所]\r\n深证信息=深页\r\n"
                          "[网上个股资料]\r\n公司=co;urlnotBar\r\n菜单分割条=\r\n财务=fi\r\n"
                          "[网上个股资料B]\r\n菜单分割条=x\r\n新闻=nw;urlnotBar\r\n");
    Write("ServiceTree.ini", "[Title]\r\nt=标题\r\n[服务]\r\n一=https://h/;urlnotBar\r\n");
    world.frame->OnInfoCommand(28513);
    EXPECT_TRUE(world.frame->sent.empty());
    world.frame->OnInfoCommand(28514);
    ASSERT_EQ(1u, world.frame->sent.size()) << "item 0 is the second key: the first has no value";
    world.frame->OnInfoCommand(-72);
    EXPECT_EQ(2u, world.frame->sent.size());
    world.frame->OnInfoCommand(-71);
    // The whole list is compared, so this also shows that the three commands before it opened no
    // box, including 28513, which sent nothing.
    EXPECT_EQ((std::vector<std::string>{"提示|无此信息!"}), world.frame->boxes);
    world.frame->OnInfoCommand(28585);
    EXPECT_EQ(std::vector<int>{10020}, world.frame->sheets);

    // 41123 reaches the entry under 服务, so the Title section does not count as an item. The
    // ;urlnotBar ending is cut from the address and decides the kind, 5. The next number has no
    // entry and gives the notice.
    world.frame->OnServiceCommand(41123);
    ASSERT_EQ(1u, world.frame->drags.size());
    EXPECT_EQ(0x1009, world.frame->drags[0].code);
    EXPECT_EQ(5, world.frame->drags[0].kind);
    EXPECT_EQ("https://h/", world.frame->drags[0].text);
    world.frame->OnServiceCommand(41124);
    EXPECT_EQ("提示|无此信息!", world.frame->boxes.back());

    world.frame->sent.clear();
    world.frame->choose = 2;
    world.frame->OnStockInfoCommand(28696);
    // The entries of both stock sections come in one menu. A key 菜单分割条 makes a separator whether
    // its value is empty or, as in the second section, "x".
    EXPECT_EQ((std::vector<std::string>{"公司", "-", "财务", "-", "新闻"}), world.frame->menuItems);
    ASSERT_EQ(1u, world.frame->sent.size()) << "the chosen item's own page";
    const std::string request(world.frame->sent[0].begin(), world.frame->sent[0].end());
    EXPECT_NE(std::string::npos, request.find("财务"));
    EXPECT_NE(std::string::npos, request.find("网上个股资料"));
    EXPECT_STREQ("fi", request.c_str() + 228) << "the item's own value resolved as its path";
}

namespace {

// A page that keeps the stock commands and chart commands the frame hands it.
template <class Base>
class CommandRecordingPage : public Base {
public:
    int HandleStockCommand(int nCode, const StockEntry* pStock) override
    {
        // The pointer itself is kept, not a copy of the stock, so a test can check that the frame
        // handed over the very entry of the market table.
        stockCommands.push_back({nCode, pStock});
        return 1;
    }
    std::vector<std::pair<int, const StockEntry*>> stockCommands;
};

// A chart object that keeps the commands it is passed.
class CommandPane : public CCutBase {
public:
    int OnCommand(UINT id, LPARAM param) override
    {
        commands.push_back({id, param});
        return 1;
    }
    std::vector<std::pair<UINT, LPARAM>> commands;
};

// Finds (or "opens") the split page frames the test made, and counts the asks.
struct SplitPageFinder : FrameDragServices {
    CZqChildFrame* FindPageFrame(int nPageType) override
    {
        asked.push_back(nPageType);
        // Only 28497 has a frame. Every other type gets null, which is how the frame learns that
        // the page could be neither found nor opened.
        return nPageType == 28497 ? found : nullptr;
    }
    CZqChildFrame* found = nullptr;
    std::vector<int> asked;
};

}  // namespace

TEST(InfoMenus, SplitPageCommandsHandTheFramesStockToTheSplitPage)
{
    RegisterFixtureMarkets();
    MenuWorld caller("caller");
    MenuWorld split("split page");
    auto* target = new CommandRecordingPage<CViewCutPage>;
    target->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), split.frame, 0xE901, nullptr);
    split.frame->SetMainCutPage(target, FALSE);
    split.frame->SetActiveView(target, FALSE);
    StockEntry* stock = FindStockByCode("600000", 0x1100, kSearchCode, false);
    ASSERT_NE(stock, nullptr);
    // The stock the caller's page shows is the one the command must pass on, so it is set on that
    // page and not on the split page.
    ChartOpenRequest shown = {};
    shown.stock = stock->key;
    caller.page->SetOpenRequest(shown);
    auto finder = std::make_unique<SplitPageFinder>();
    // The plain pointer is taken before the finder is moved into the frame services. It is valid
    // until the old services are put back at the end of the test.
    SplitPageFinder* seen = finder.get();
    seen->found = split.frame;
    auto previous = ReplaceFrameDragServices(std::move(finder));
    // The split frame was made last and is in front. Bringing the caller forward first makes the
    // later change of the active frame a real result of the command.
    World().main->MDIActivate(caller.frame);

    caller.frame->OnInfoCommand(28497);
    EXPECT_EQ(seen->asked, std::vector<int>{28497});
    ASSERT_EQ(target->stockCommands.size(), 1u);
    EXPECT_EQ(target->stockCommands[0].first, 28497);
    EXPECT_EQ(target->stockCommands[0].second, stock);
    EXPECT_EQ(World().main->MDIGetActive(), split.frame) << "the split page comes to the front";
    // No such page and none could be opened: nothing happens.
    World().main->MDIActivate(caller.frame);
    caller.frame->OnInfoCommand(28495);
    EXPECT_EQ(seen->asked, (std::vector<int>{28497, 28495}));
    EXPECT_EQ(target->stockCommands.size(), 1u);
    EXPECT_EQ(World().main->MDIGetActive(), caller.frame);
    ReplaceFrameDragServices(std::move(previous));
}

TEST(InfoMenus, QuotePageChartCommandsReachOnlyAQuotePagesChartObject)
{
    MenuWorld world;
    auto* quote = new CommandRecordingPage<CViewQuote>;
    quote->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), world.frame, 0xE901, nullptr);
    CommandPane quotePane;
    CommandPane pagePane;
    // This page has a chart object but is not a quote page, so the first command must not reach
    // it. The quote page gets its object later, so that the case without one is tried too.
    world.page->activePane = &pagePane;
    world.frame->SetActiveView(world.page, FALSE);
    world.frame->OnStockInfoCommand(28705);
    EXPECT_TRUE(pagePane.commands.empty()) << "not a quote page";
    world.frame->SetActiveView(quote, FALSE);
    world.frame->OnStockInfoCommand(28705);  // no chart object yet
    quote->activePane = &quotePane;
    world.frame->OnStockInfoCommand(28705);
    world.frame->OnStockInfoCommand(28706);
    world.frame->OnStockInfoCommand(28707);
    // 28707 was sent as well but is missing here: of the three commands, the first two are passed
    // on to the chart object.
    EXPECT_EQ(quotePane.commands, (std::vector<std::pair<UINT, LPARAM>>{{28705, 0}, {28706, 0}}));
    // The chart objects are locals declared after the world, so they go away before the frame and
    // its pages do. The pages must drop their pointers first.
    quote->activePane = nullptr;
    world.page->activePane = nullptr;
}

TEST(ServiceItems, LinksOfEveryKindGoAsLinkRecords)
{
    MenuWorld world;
    // The word after the semicolon decides the kind of link record, whatever stands before it.
    const struct {
        const char* value;
        int kind;
    } cases[] = {{"x;xiadan", 4}, {"x;txt", 3}, {"https://h/;urlnotBar", 5}, {"http://h/;url", 1}};
    for (const auto& c : cases) {
        world.frame->drags.clear();
        world.frame->ExecuteServiceItem(c.value, "服务", "键");
        ASSERT_EQ(1u, world.frame->drags.size()) << c.value;
        EXPECT_EQ(0x1009, world.frame->drags[0].code) << c.value;
        EXPECT_EQ(c.kind, world.frame->drags[0].kind) << c.value;
    }
    EXPECT_TRUE(world.frame->sent.empty()) << "links send no page request";
    world.frame->drags.clear();
    // A value without a semicolon has no kind, so it gives neither a link record nor a page
    // request.
    world.frame->ExecuteServiceItem("abc", "服务", "键");
    EXPECT_TRUE(world.frame->drags.empty());
    EXPECT_TRUE(world.frame->sent.empty());
    // The local page is resolved through the item's own entry of the service tree.
    Write("ServiceTree.ini", "[服务]\r\n键=页;other\r\n");
    world.frame->ExecuteServiceItem("页;other", "服务", "键");
    ASSERT_EQ(1u, world.frame->sent.size());
    EXPECT_EQ(0x0502, ValueAt<uint16_t>(world.frame->sent[0].data(), 0));
    const std::string bytes(world.frame->sent[0].begin(), world.frame->sent[0].end());
    EXPECT_NE(std::string::npos, bytes.find("ServiceTree.ini"));
}

namespace {

// Notes which tool the frame opens and in what order, and answers the question for the chart kind
// with a value the test sets.
class ToolServices : public FrameDragServices {
public:
    int GetChartKind(CViewCutPage*) override { return kind; }
    void OpenTechAnalysis(CViewCutPage*) override { steps.push_back("tech"); }
    void OpenFormulaManager(CZqChildFrame*) override { steps.push_back("manager"); }
    int kind = 0;
    std::vector<std::string> steps;
};

}  // namespace

TEST(ServiceItems, FormulaToolsAndCommentaryFavourites)
{
    // The test registers this market and removes it again at its end. If another test had left it
    // registered, that removal would take it away from the others.
    ASSERT_EQ(GetMarketInfo(0x1500), nullptr);
    RegisterMarketInfo(BuildMarket(0x1500, 20070305, {{"A股", 0x1501, 1000, 0, {{"600000", "浦发银行", "PFYH", 0}}}}));
    MenuWorld world;
    auto previous = ReplaceFrameDragServices(std::make_unique<ToolServices>());
    auto& services = static_cast<ToolServices&>(GetFrameDragServices());
    ChartOpenRequest shown;
    shown.stock.type = 0x1501;
    shown.stock.SetCode("600000");
    world.page->SetOpenRequest(shown);
    // With chart kind 0 the technical analysis has to open first and the formula manager after it.
    // The second run writes the word in capitals and must be recognised just the same.
    world.frame->ExecuteServiceItem("MACD;express", "服务", "键");
    EXPECT_EQ((std::vector<std::string>{"tech", "manager"}), services.steps);
    services.steps.clear();
    services.kind = 4;
    world.frame->ExecuteServiceItem("MACD;EXPRESS", "服务", "键");
    EXPECT_EQ(std::vector<std::string>{"manager"}, services.steps) << "chart kind 4 keeps its chart";
    ReplaceFrameDragServices(std::move(previous));
    RemoveMarketInfo(0x1500);

    ASSERT_NE(0u, GetLocalStoreSession());
    world.frame->ExecuteServiceItem("sub;info", "服务", "盘中");
    EXPECT_EQ((std::vector<std::string>{"提示|没有发现任何<盘中>数据!"}), world.frame->boxes);
    world.frame->ExecuteServiceItem("..\\x;info", "服务", "盘中");
    EXPECT_EQ(2u, world.frame->boxes.size()) << "a sub-folder that is no plain name finds nothing";
    world.frame->OnInfoCommand(28512);
    EXPECT_EQ("提示|没有发现任何实时解盘数据!", world.frame->boxes.back());
    world.frame->OnInfoCommand(28510);
    EXPECT_EQ("|资讯收藏夹是空的,不能打开。", world.frame->boxes.back());
}

TEST(InfoMenus, ChatLibraryFailingItsLoginIsDiscarded)
{
    MenuWorld world;
    const std::string chat = World().folder->File("ruvar.dll");
    // The command is tried three times before the login fails: without the library, with the
    // library but switched off in the profile, and switched on. The first two must end without a
    // box.
    world.frame->OnInfoCommand(28503);
    EXPECT_TRUE(world.frame->boxes.empty()) << "no ruvar.dll: nothing";
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string source = self;
    source = source.substr(0, source.find_last_of('\\') + 1) + "BinderRuvar.dll";
    // The double lies beside the test program and is copied under the name the frame looks for.
    // The frame then loads it like the real library.
    ASSERT_TRUE(::CopyFileA(source.c_str(), chat.c_str(), FALSE));
    CommSiteSettings settings;
    const CString file = settings.GetFileName();
    // The site settings belong to the whole test program, so the file's bytes are kept here and
    // written back at the end.
    const std::string kept = MarketTempFolder::ReadBytes(file.GetString());
    ::WritePrivateProfileStringA("行情站点信息", "Socket/Http/Https_Cur_Server", "主站", file);
    ::WritePrivateProfileStringA("主站", "Socket/Http/Https_UserID0", "throw", file);
    ::WritePrivateProfileStringA("主站", "Socket/Http/Https_SavePwd0", "1", file);
    ::WritePrivateProfileStringA("主站", "Socket/Http/Https_Pwd0", EncodeSavedPassword("Secret-1"), file);
    AfxGetApp()->WriteProfileInt("system", "畅聊助手", 0);
    world.frame->OnInfoCommand(28503);
    EXPECT_TRUE(world.frame->boxes.empty()) << "switched off";
    AfxGetApp()->WriteProfileInt("system", "畅聊助手", 1);
    world.frame->OnInfoCommand(28503);
    ASSERT_EQ(1u, world.frame->boxes.size());
    // Only the start of the message is compared. The next check makes sure that the stored
    // password does not show up in the rest.
    EXPECT_EQ(0u, world.frame->boxes[0].rfind("错误|运行畅聊助手时出现无法预知的错误", 0)) << world.frame->boxes[0];
    EXPECT_EQ(std::string::npos, world.frame->boxes[0].find("Secret-1"));
    // A library that failed must not stay loaded. The second command then has to load it again,
    // and Windows would refuse to delete the copied file while it is still in use.
    EXPECT_EQ(nullptr, ::GetModuleHandleA(chat.c_str())) << "unloaded";
    world.frame->OnInfoCommand(28504);
    EXPECT_EQ(2u, world.frame->boxes.size()) << "loaded again, failing again";
    EXPECT_EQ(nullptr, ::GetModuleHandleA(chat.c_str()));
    MarketTempFolder::WriteBytes(file.GetString(), kept);
    ::DeleteFileA(chat.c_str());
}

// --- for a person: the "网上个股资料" menu over the report page frame

namespace {

bool g_stockMenuShot = false;
// The open menu runs its own message loop, which still delivers timers, so this is called while
// the menu is on the screen. It stops the timer to run once, takes the picture and closes the
// menu, which lets the waiting command return.
void CALLBACK ShootStockMenu(HWND hWnd, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(hWnd, id);
    g_stockMenuShot = SaveScreen("stock_info_menu.bmp");
    ::EndMenu();
}

}  // namespace

TEST(GradedScreens, StockInformationMenu)
{
    World().main->ShowWindow(SW_SHOWNORMAL);
    World().main->MoveWindow(0, 0, 800, 600);
    Write("InfoTree.ini", "[网上个股资料A]\r\n公司概况=co;url\r\n财务分析=fi;url\r\n菜单分割条=\r\n"
                          "股东研究=sh;url\r\n[网上个股资料B]\r\n菜单分割条=\r\n最新公告=nw;url\r\n行业新闻=in;url\r\n");
    MenuWorld world("行情-综合排名");
    world.frame->MoveWindow(10, 10, 560, 400);
    world.frame->realTrack = true;
    // Gives the windows time to paint, because the picture is taken from the screen.
    PumpMessagesFor(200);
    g_stockMenuShot = false;
    ::SetTimer(world.frame->GetSafeHwnd(), 7114, 400, &ShootStockMenu);
    // Does not return until the timer's callback has closed the menu, so the flag is already set
    // when it is checked.
    world.frame->OnStockInfoCommand(28696);
    EXPECT_TRUE(g_stockMenuShot);
    World().main->ShowWindow(SW_HIDE);
}
