#include "shared/market/PinyinTable.h"
#include "shared/market/LocalStaticRecord.h"
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
struct PinyinMap {
    std::shared_mutex lock;  // filled on the application thread, read by the initialisation worker
    std::unordered_map<std::string, std::string> letters;
};
PinyinMap& Table()
{
    static auto* table = (NoteLocalStaticBuilt("pinyin table"), new PinyinMap);
    return *table;
}

std::vector<std::string> SplitAtComma(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}

// The readings of each character of name that has any, in name order.
std::vector<std::vector<std::string>> ReadingsOf(const char* name, int length)
{
    std::vector<std::vector<std::string>> readings;
    std::shared_lock<std::shared_mutex> guard(Table().lock);
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    int i = 0;
    while (i < length && bytes[i] != 0) {
        const bool pair = (bytes[i] & 0x80) && i + 1 < length && (bytes[i + 1] & 0x80);
        const std::string character(name + i, pair ? 2 : 1);
        i += pair ? 2 : 1;
        const auto found = Table().letters.find(character);
        if (found == Table().letters.end())
            continue;
        std::vector<std::string> alternatives = SplitAtComma(found->second);
        if (!alternatives.empty())
            readings.push_back(std::move(alternatives));
    }
    return readings;
}
}  // namespace

int LoadPinyinTable()
{
    const CString file = GetFolderPath(kFolderSetting) + "pyjc.dat";
    if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES)
        return static_cast<int>(Table().letters.size());
    std::unordered_map<std::string, std::string> letters;
    for (char l = 'A'; l <= 'Z'; ++l) {
        const char letter[2] = {l, 0};
        const CString value = ReadProfileValue(letter, letter, "", file);
        for (const std::string& item : SplitAtComma(std::string(value.GetString(), value.GetLength()))) {
            auto found = letters.find(item);
            if (found == letters.end())
                letters.emplace(item, letter);
            else if (found->second.find(l) == std::string::npos)
                found->second += std::string(",") + l;
        }
    }
    std::unique_lock<std::shared_mutex> guard(Table().lock);
    Table().letters.swap(letters);
    return static_cast<int>(Table().letters.size());
}

CString GetPinyinLetters(const CString& character)
{
    std::shared_lock<std::shared_mutex> guard(Table().lock);
    const auto found = Table().letters.find(std::string(character.GetString(), character.GetLength()));
    return found == Table().letters.end() ? CString() : CString(found->second.c_str());
}

void BuildPinyinInitials(const char* name, char* out, int length)
{
    if (!out)
        return;
    std::memset(out, 0, kPinyinFieldSize);
    if (!name || length <= 0)
        return;
    const auto readings = ReadingsOf(name, length);
    const size_t used = readings.size() < 4 ? readings.size() : 4;
    int polyphonic = 0;
    for (size_t k = 0; k < used; ++k)
        polyphonic += readings[k].size() >= 2 ? 1 : 0;
    for (size_t k = 0; k < used; ++k) {
        const auto& alternatives = readings[k];
        out[k] = alternatives.front()[0];
        if (polyphonic >= 1)
            out[4 + k] = alternatives.back()[0];
    }
    if (polyphonic < 2)
        return;
    bool firstSeen = false;
    for (size_t k = 0; k < used; ++k) {
        const auto& alternatives = readings[k];
        if (alternatives.size() < 2) {
            out[8 + k] = alternatives.front()[0];
            out[12 + k] = alternatives.front()[0];
            continue;
        }
        out[8 + k] = alternatives[firstSeen ? 1 : 0][0];
        out[12 + k] = alternatives[firstSeen ? 0 : 1][0];
        firstSeen = true;
    }
}
