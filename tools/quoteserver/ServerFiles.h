// The files the loopback server hands out by name (0x0505): the synchronised setting files
// the login asks for, serversetting.ini and the finance and ex-rights tables of its demo
// market in their received forms, the demo system blocks (sysblock.ini, sysblock.dat) and the
// screening conditions (condition.ini),
// kept in the "files" folder of its data (written on its
// first start). Each answer carries a stamp of the file's bytes; a request that sends that
// stamp back gets no answer, as the file has not changed. Also the commentary items it pushes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kFileRequest = 0x0505;
constexpr uint16_t kCommentaryPush = 0x0A08;
constexpr uint16_t kInfoNoticePush = 0x0906;
// The current announcements: an information list of the minute-information kind whose
// owner field names the list type, as the ticker takes it.
constexpr uint16_t kInfoListAnswer = 0x0502;
constexpr uint32_t kAnnouncementOwner = 0x0502;
constexpr uint16_t kDemoCommentaryKey = 1;
// The value of that key in serversetting.ini: the commentary's name, then its path text.
constexpr char kDemoCommentaryName[] = "演示解盘;demo";

class ServerFiles {
public:
    // Writes the files folder below dataFolder when it is missing (the market must be open).
    bool Open(const std::string& dataFolder, std::string& error);
    const std::string& Folder() const { return folder_; }

    enum class Outcome { kAnswered, kUnchanged, kUnknown };
    // The answer to a file request: the file of the plain name at +228 when the folder holds
    // it and the request does not carry its current stamp.
    Outcome Answer(const uint8_t* request, size_t length, std::vector<uint8_t>& answer, std::string& name) const;

    // The text of the numbered demo commentary: what the push carries and what a content
    // request for it is answered with.
    static std::string CommentaryText(int32_t number);
    // The number of the demo commentary the title names ("演示解盘 N"), 0 for another title.
    static int32_t CommentaryNumberOf(const std::string& title);
    // The count current announcements of the day ("演示公告 1" ...), newest last.
    static std::vector<uint8_t> AnnouncementList(int32_t day, int count);
    // One commentary item of the day, numbered number: a 0x0A08 push of one item of the category; time -1: the item number stands for it.
    static std::vector<uint8_t> CommentaryPush(int32_t day, int32_t number, uint16_t category = kDemoCommentaryKey,
                                               int32_t time = -1);
    // A 0x0906 information notice of 340 bytes: item number, path "\InfoData\R123.txt", the
    // date and time, the title (at most 63 bytes), column 0 and grade target 0.
    static std::vector<uint8_t> NoticePush(int32_t number, int32_t day, int32_t time, const std::string& title);
    // The 16-byte stamp of file bytes: 8 bytes of their hash, their length, 4 zero bytes.
    static std::vector<uint8_t> Stamp(const std::vector<uint8_t>& bytes);

private:
    std::string folder_;
};
