#include "tools/quoteserver/UpdateFiles.h"

#include <windows.h>
#include <algorithm>
#include <cstring>
#include <random>
#include "shared/market/FixedText.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ReferenceFileBytes.h"

UpdateFileOutcome AnswerUpdateFile(const std::string& folder, const uint8_t* request, size_t length,
                                   std::vector<uint8_t>& answer, std::string& name)
{
    name.clear();
    answer.clear();
    if (request == nullptr || length <= kUpdateFileNameAt || folder.empty())
        return UpdateFileOutcome::kBadRequest;
    const size_t room = std::min(length - kUpdateFileNameAt, kUpdateFileNameBytes);
    name = FixedFieldText(reinterpret_cast<const char*>(request) + kUpdateFileNameAt, room).GetString();
    // The name becomes folder + name: a path of any kind is refused.
    if (name.empty() || !IsPlainFileName(name.c_str()))
        return UpdateFileOutcome::kBadRequest;
    std::vector<uint8_t> bytes;
    const std::string path = folder + name;
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || info.nFileSizeHigh != 0 ||
        info.nFileSizeLow > kUpdateFileLimit || !ReadWholeFile(path.c_str(), bytes) || bytes.size() > kUpdateFileLimit)
        return UpdateFileOutcome::kNotHeld;
    answer.assign(kUpdateAnswerDataAt, 0);
    PutValue<uint16_t>(answer.data(), 0, kUpdateFileType);
    std::memcpy(answer.data() + kUpdateFileTagAt, request + kUpdateFileTagAt, 4);
    std::memcpy(answer.data() + kUpdateFileNameAt, name.data(),
                std::min(name.size(), kUpdateAnswerLengthAt - kUpdateFileNameAt - 1));
    PutValue<int32_t>(answer.data(), kUpdateAnswerLengthAt, static_cast<int32_t>(bytes.size()));
    answer.insert(answer.end(), bytes.begin(), bytes.end());
    return UpdateFileOutcome::kAnswered;
}

void MutateUpdateAnswer(std::vector<uint8_t>& answer, uint32_t seed)
{
    if (answer.size() <= kUpdateAnswerDataAt)
        return;
    std::mt19937 random(seed);
    const size_t data = answer.size() - kUpdateAnswerDataAt;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i)
        answer[kUpdateAnswerDataAt + random() % data] ^= static_cast<uint8_t>(1 + random() % 255);
}
