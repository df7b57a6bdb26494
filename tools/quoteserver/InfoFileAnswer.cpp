#include "tools/quoteserver/InfoFileAnswer.h"

#include <cstring>
#include <string>
#include "shared/market/PacketBytes.h"
#include "tools/quoteserver/ServerFiles.h"

namespace {

constexpr size_t kRequestSize = 420;
constexpr size_t kRequestNameAt = 164;
constexpr size_t kNameSize = 64;
constexpr size_t kAnswerTitleAt = 160;
constexpr size_t kAnswerLengthAt = 416;
constexpr size_t kAnswerDataAt = 420;
constexpr size_t kRequestTextAt = 36;
constexpr size_t kRequestTextSize = 128;

} // namespace

std::vector<uint8_t> BuildInfoFileAnswer(const uint8_t* request, size_t length)
{
    if (request == nullptr || length < kRequestSize)
        return {};
    const char* name = reinterpret_cast<const char*>(request + kRequestNameAt);
    const std::string title(name, strnlen(name, kNameSize - 1));
    const char* keyText = reinterpret_cast<const char*>(request + kRequestTextAt);
    const std::string key(keyText, strnlen(keyText, kRequestTextSize));
    // A pushed commentary's content is the text the push carried.
    const int32_t commentary = key.find(";实时解盘;") != std::string::npos ? ServerFiles::CommentaryNumberOf(title) : 0;
    const std::string data =
        commentary > 0 ? ServerFiles::CommentaryText(commentary) : "demo information file " + title + "\r\n";
    std::vector<uint8_t> answer(kAnswerDataAt + data.size(), 0);
    std::memcpy(answer.data(), request, 20);
    std::memcpy(answer.data() + kAnswerTitleAt, title.data(), title.size());
    PutValue<int32_t>(answer.data(), kAnswerLengthAt, static_cast<int32_t>(data.size()));
    std::memcpy(answer.data() + kAnswerDataAt, data.data(), data.size());
    return answer;
}
