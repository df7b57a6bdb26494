/*
 * Turns the query text of a command link into fixed-layout packets and checks the fields of the
 * add-account form. A query is first split into pairs; later steps look names up in that list,
 * where the first match wins. The three packets share one counter: two builders take the number
 * after their own step, the express block the number before it. BuildAddUserRequest does not call
 * CheckAddUserFields, so a caller that wants the form checked has to do that itself.
 */
#include "tickdesk/info/InfoCommandPackets.h"
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

uint8_t AdvanceInfoCommandSequence(int step)
{
    static std::atomic<unsigned> sequence{0};
    // fetch_add returns the count before the step, so the step is added again. Unsigned overflow
    // wraps, and only the low 8 bits leave: 255 and a step of 1 give 256, returned as 0.
    const unsigned added = sequence.fetch_add(static_cast<unsigned>(step)) + static_cast<unsigned>(step);
    return static_cast<uint8_t>(added & 0xFF);
}

std::vector<QueryPair> SplitQueryPairs(const CString& query)
{
    std::vector<QueryPair> pairs;
    int start = 0;
    const int length = query.GetLength();
    // The bound is <= so that an empty last piece counts too: "a=1&" gives two pairs, and an empty
    // query gives one with an empty name.
    while (start <= length) {
        int end = query.Find('&', start);
        if (end < 0)
            end = length;
        const CString piece = query.Mid(start, end - start);
        QueryPair pair;
        // Only the first "=" divides: "a=b=c" has the value "b=c".
        const int equals = piece.Find('=');
        if (equals < 0) {
            pair.name = piece;
        } else {
            pair.name = piece.Left(equals);
            pair.value = piece.Mid(equals + 1);
            pair.hasValue = true;
        }
        pairs.push_back(pair);
        start = end + 1;
    }
    return pairs;
}

const QueryPair* FindQueryPair(const std::vector<QueryPair>& pairs, const char* name)
{
    for (const QueryPair& pair : pairs)
        if (pair.name.CompareNoCase(name) == 0)
            return &pair;
    return nullptr;
}

namespace {

// Missing: 0; no "=": the default; else the decimal value's low 8 bits.
uint8_t ByteField(const std::vector<QueryPair>& pairs, const char* name, uint8_t noValue)
{
    const QueryPair* pair = FindQueryPair(pairs, name);
    if (pair == nullptr)
        return 0;
    if (!pair->hasValue)
        return noValue;
    // Text without leading digits reads as 0, and 300 (0x12C) is stored as 44.
    return static_cast<uint8_t>(std::strtol(pair->value, nullptr, 10) & 0xFF);
}

// A value that fills the field has no ending zero, so readers must go by the field's size; a
// shorter one is followed by zeros.
void TextField(const std::vector<QueryPair>& pairs, const char* name, char* field, size_t size)
{
    std::memset(field, 0, size);
    if (const QueryPair* pair = FindQueryPair(pairs, name))
        std::memcpy(field, static_cast<LPCSTR>(pair->value), std::min<size_t>(size, pair->value.GetLength()));
}

CString ValueOf(const std::vector<QueryPair>& pairs, const char* name)
{
    const QueryPair* pair = FindQueryPair(pairs, name);
    return pair != nullptr ? pair->value : CString();
}

}  // namespace

AddUserRequest BuildAddUserRequest(const CString& query)
{
    const std::vector<QueryPair> pairs = SplitQueryPairs(query);
    AddUserRequest request;
    std::memset(&request, 0, sizeof request);
    request.type = kAddUserRequestType;
    request.sequence = AdvanceInfoCommandSequence(1);
    request.count = 1;
    request.department = ByteField(pairs, "VelAddUsrCommand", 255);
    TextField(pairs, "user", request.user, sizeof request.user);
    TextField(pairs, "password", request.password, sizeof request.password);
    // The default 1 is for a bare "limit" without "=", which CheckAddUserFields refuses as empty.
    request.limit = ByteField(pairs, "limit", 1);
    request.overtime = ByteField(pairs, "overtime", 5);
    TextField(pairs, "comment", request.comment, sizeof request.comment);
    return request;
}

CString CheckAddUserFields(const CString& query, bool* passwordsDiffer)
{
    if (passwordsDiffer != nullptr)
        *passwordsDiffer = false;
    const std::vector<QueryPair> pairs = SplitQueryPairs(query);
    if (ValueOf(pairs, "user").IsEmpty())
        return "请输入用户名称！";
    const CString password = ValueOf(pairs, "password");
    if (password.IsEmpty())
        return "请输入密码！";
    const CString again = ValueOf(pairs, "checkpassword");
    if (again.IsEmpty())
        return "请输入确认密码！";
    if (password != again) {
        if (passwordsDiffer != nullptr)
            *passwordsDiffer = true;
        return "密码不一致，请重新输入密码！";
    }
    if (ValueOf(pairs, "limit").IsEmpty())
        return "请输入同时最大登录数！";
    if (ValueOf(pairs, "overtime").IsEmpty())
        return "请输入最大超时（分）！";
    return CString();
}

std::vector<uint8_t> DecodeLetterPrefixed(const CString& name, const char* prefix)
{
    CString text = name;
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    if (text.GetLength() >= prefixLength && text.Left(prefixLength).CompareNoCase(prefix) == 0)
        text = text.Mid(prefixLength);
    std::vector<uint8_t> bytes;
    const int length = text.GetLength();
    for (int i = 0; i + 1 < length; i += 2) {
        const int low = static_cast<unsigned char>(text[i]);
        const int high = static_cast<unsigned char>(text[i + 1]);
        if (low == 0 || high == 0)
            break;
        // Each letter is a half byte counted from "A", the low half first. "BE" gives 66 + 16 * 69
        // - 81 = 1089, whose low 8 bits are 0x41.
        bytes.push_back(static_cast<uint8_t>((low + 16 * high - 81) & 0xFF));
    }
    return bytes;
}

std::vector<uint8_t> BuildExpressCommandBlock(const CString& value)
{
    if (value.IsEmpty())
        return {};
    std::vector<QueryPair> pairs = SplitQueryPairs(value);
    if (pairs.size() > static_cast<size_t>(kMaxExpressPairs))
        pairs.resize(kMaxExpressPairs);
    // A head of 20 bytes, a slot of 260 for each pair and 260 more that stay zero: two pairs make
    // 800 bytes.
    const uint64_t size = 280ull + 260ull * pairs.size();
    std::vector<uint8_t> block(static_cast<size_t>(size), 0);
    const uint16_t type = kExpressCommandType;
    std::memcpy(block.data(), &type, 2);
    block[2] = AdvanceInfoCommandSequence(0);
    AdvanceInfoCommandSequence(1);
    const uint32_t count = static_cast<uint32_t>(pairs.size());
    std::memcpy(block.data() + 16, &count, 4);
    size_t entry = 0;
    for (const QueryPair& pair : pairs) {
        const std::vector<uint8_t> decoded = DecodeLetterPrefixed(pair.name, "VelExpressCommand");
        size_t text = 0;
        while (text < decoded.size() && decoded[text] != 0)
            ++text;
        // A name that decodes to no text takes no slot; entry moves only after a copy, so the
        // filled slots follow each other without gaps.
        if (text == 0)
            continue;
        std::memcpy(block.data() + 20 + entry * kExpressEntrySize, decoded.data(),
                    std::min<size_t>(text, kExpressEntrySize));
        ++entry;
    }
    return block;
}

DownIndexRequest BuildDownIndexRequest(const CString& target)
{
    DownIndexRequest request;
    std::memset(&request, 0, sizeof request);
    request.type = kDownIndexRequestType;
    request.sequence = AdvanceInfoCommandSequence(1);
    std::memcpy(request.target, static_cast<LPCSTR>(target), std::min<size_t>(sizeof request.target, target.GetLength()));
    return request;
}

void WipeBytes(void* data, size_t size)
{
    // SecureZeroMemory is not optimised away, as a memset of a buffer that is not read again may
    // be.
    if (data != nullptr && size > 0)
        ::SecureZeroMemory(data, size);
}
