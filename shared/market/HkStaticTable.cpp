#include "shared/market/HkStaticTable.h"
#include <cstring>
#include <memory>
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {
std::unique_ptr<HkStaticTable>& Table()
{
    static auto* table = new std::unique_ptr<HkStaticTable>;
    return *table;
}

std::string CodeOf(const StockKey& key)
{
    const CString code = key.GetCode();
    return std::string(code.GetString(), code.GetLength());
}

int Fail(int line, const char* description)
{
    WriteErrorLog("ReDadov", ".\\StockManager", line, description);
    return -1;
}

bool ReadExactly(HANDLE file, void* data, size_t size)
{
    DWORD read = 0;
    return size <= 0x7FFFFFFF && ::ReadFile(file, data, static_cast<DWORD>(size), &read, nullptr) && read == size;
}
}  // namespace

HkStaticTable::~HkStaticTable()
{
    Close();
}

void HkStaticTable::Close()
{
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

int HkStaticTable::Load(const char* path)
{
    if (m_loaded)
        return static_cast<int>(m_index.size());
    if (m_tried)
        return -1;  // logged once
    m_tried = true;
    try {
        m_file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (m_file == INVALID_HANDLE_VALUE)
            return Fail(__LINE__, "打开港股静态文件失败");
        LARGE_INTEGER size{};
        m_fileLength = ::GetFileSizeEx(m_file, &size) ? size.QuadPart : 0;
        HkStaticHead head{};
        if (!ReadExactly(m_file, &head, sizeof(head))) {
            Close();
            return Fail(__LINE__, "读港股静态文件头失败");
        }
        if (head.magic != kHkStaticMagic) {
            Close();
            return Fail(__LINE__, "非法的港股静态文件");
        }
        // The index must lie in the file: a count beyond it is refused before allocating.
        const long long room = (m_fileLength - static_cast<long long>(sizeof(head))) / 16;
        if (head.count < 0 || head.count > room) {
            Close();
            return Fail(__LINE__, "读港股静态文件记录索引失败");
        }
        m_index.resize(static_cast<size_t>(head.count));
        if (head.count > 0 && !ReadExactly(m_file, m_index.data(), m_index.size() * sizeof(HkStaticIndexEntry))) {
            m_index.clear();
            Close();
            return Fail(__LINE__, "读港股静态文件记录索引失败");
        }
        for (size_t i = 0; i < m_index.size(); ++i)
            m_map[CodeOf(m_index[i].key)] = i;
        m_loaded = true;
        return static_cast<int>(m_index.size());
    } catch (const std::bad_alloc&) {
        Close();
        return Fail(__LINE__, "内存分配出错");
    } catch (...) {
        Close();
        return Fail(__LINE__, "读港股静态文件产生异常");
    }
}

const uint8_t* HkStaticTable::ReadRecord(const StockKey* key, int* length)
{
    if (!key || m_file == INVALID_HANDLE_VALUE)
        return nullptr;
    const std::string code = CodeOf(*key);
    const auto found = m_map.find(code);
    if (found == m_map.end())
        return nullptr;
    const HkStaticIndexEntry& entry = m_index[found->second];
    // A record must lie in the file; its length is never trusted further than that.
    if (entry.offset < 0 || entry.length < 0 || entry.offset + static_cast<long long>(entry.length) > m_fileLength)
        return nullptr;
    if (m_buffer.size() != static_cast<size_t>(entry.length))
        m_buffer.assign(static_cast<size_t>(entry.length), 0);
    LARGE_INTEGER at{};
    at.QuadPart = entry.offset;
    if (!::SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) || !ReadExactly(m_file, m_buffer.data(), m_buffer.size()))
        return nullptr;
    int32_t value = 0;
    // A value set since (a lot size learnt from an answer) stays: the record only fills a gap.
    if (ReadValueInside(m_buffer.data(), m_buffer.size(), kHkStaticValueOffset, value))
        m_values.emplace(code, value);
    if (length)
        *length = entry.length;
    return m_buffer.data();
}

bool HkStaticTable::FindValue(const StockKey* key, int* value)
{
    if (!key)
        return false;
    const std::string code = CodeOf(*key);
    auto cached = m_values.find(code);
    if (cached == m_values.end()) {
        ReadRecord(key);
        cached = m_values.find(code);
    }
    if (cached == m_values.end())
        return false;
    if (value)
        *value = cached->second;
    return true;
}

int HkStaticTable::GetValue(const StockKey* key)
{
    int value = 1;
    return FindValue(key, &value) ? value : 1;
}

int HkStaticTable::SetValue(const StockKey* key, int value)
{
    if (key)
        m_values[CodeOf(*key)] = value;
    return 1;
}

HkStaticTable* GetHkStaticTable()
{
    if (!Table())
        Table() = std::make_unique<HkStaticTable>();
    Table()->Load(GetFolderPath(kFolderSetting) + "hkstatic.dat");
    return Table().get();
}

void FreeHkStaticTable()
{
    Table().reset();
}

const uint8_t* GetHkStaticRecord(const StockKey* key)
{
    return GetHkStaticTable()->ReadRecord(key);
}

int GetHkStaticValue(const StockKey* key)
{
    return GetHkStaticTable()->GetValue(key);
}

int SetHkStaticValue(const StockKey* key, int value)
{
    return GetHkStaticTable()->SetValue(key, value);
}

bool FindHkStaticValue(const StockKey* key, int* value)
{
    return GetHkStaticTable()->FindValue(key, value);
}
