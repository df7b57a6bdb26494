#include "tools/quoteserver/InfoFileAnswer.h"

#include <cstring>
#include <string>
#include "shared/market/PacketBytes.h"

namespace {

constexpr size_t kRequestSize = 420;
constexpr size_t kRequestNameAt = 164;
constexpr size_t kNameSize = 64;
constexpr size_t kAnswerTitleAt = 160;
constexpr size_t kAnswerLengthAt = 416;
constexpr size_t kAnswerDataAt = 420;

} // namespace

std::vector<uint8_t> BuildInfoFileAnswer(const uint8_t* request, size_t length)
{
    if (request == nullptr || length < kRequestSize)
        return {};
    const char* name = reinterpret_cast<const char*>(request + kRequestNameAt);
    const std::string title(name, strnlen(name, kNameSize - 1));
    const std::string data = "demo information file " + title + "\r\n";
    std::vector<uint8_t> answer(kAnswerDataAt + data.size(), 0);
    std::memcpy(answer.data(), request, 20);
    std::memcpy(answer.data() + kAnswerTitleAt, title.data(), title.size());
    PutValue<int32_t>(answer.data(), kAnswerLengthAt, static_cast<int32_t>(data.size()));
    std::memcpy(answer.data() + kAnswerDataAt, data.data(), data.size());
    return answer;
}
