#include "formulaui/screening/AlarmFiles.h"
#include <algorithm>
#include <cstring>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/screening/AlarmCondition.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/StockEntry.h"

namespace {

// Larger files are no alert files a user made.
constexpr size_t kMaxAlarmFileBytes = 64u * 1024u * 1024u;
// The least one stored stock takes: a one-byte empty code and its market word.
constexpr ULONGLONG kStockBytes = 3;
// The least one stored hit takes.
constexpr ULONGLONG kHitBytes = 4 + 2 + 1 + 1 + 4 + 1 + 4 + 2;

std::vector<uint8_t> ArchiveBytes(CMemFile& file) {
    const BYTE* data = file.GetBuffer();
    return std::vector<uint8_t>(data, data + file.GetLength());
}

void StoreAlert(CArchive& ar, const AlarmCondition& alert) {
    ar << alert.name << alert.blockName << static_cast<WORD>(alert.flags) << static_cast<LONG>(GetAlarmPeriod())
       << alert.soundFile << static_cast<LONG>(alert.stocks.GetSize());
    for (INT_PTR i = 0; i < alert.stocks.GetSize(); ++i) {
        const auto* stock = static_cast<const StockEntry*>(alert.stocks.GetAt(i));
        const StockKey key = stock != nullptr ? stock->key : StockKey{};
        ar << key.GetCode() << static_cast<WORD>(key.type);
    }
    ar << static_cast<LONG>(alert.kind);
    const bool present = alert.HasCondition();
    ar << static_cast<LONG>(present ? 1 : 0);
    if (!present) return;
    if (alert.kind != kAlarmCombination)
        alert.single->Serialize(ar);
    else
        alert.combination->Serialize(ar);
}

// One alert; throws on damage. period receives the stored period.
std::unique_ptr<AlarmCondition> LoadAlert(CArchive& ar, const AlarmStockLookup& lookup, int32_t& period) {
    auto alert = std::make_unique<AlarmCondition>();
    WORD flags = 0;
    LONG storedPeriod = 0, count = 0;
    ar >> alert->name >> alert->blockName >> flags >> storedPeriod >> alert->soundFile >> count;
    alert->flags = flags;
    period = storedPeriod;
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetBytesLeft() / kStockBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    for (LONG i = 0; i < count; ++i) {
        CString code;
        WORD market = 0;
        ar >> code >> market;
        StockKey key{};
        key.type = static_cast<MarketType>(market);
        key.SetCode(code);
        // An entry of another key is the service's fallback, not this stock.
        StockEntry* entry = lookup ? lookup(key) : nullptr;
        if (entry != nullptr && entry->key == key) alert->stocks.Add(entry);
    }
    LONG kind = 0, present = 0;
    ar >> kind >> present;
    alert->kind = kind != kAlarmCombination ? kAlarmSingle : kAlarmCombination;
    if (present == 1) {
        if (alert->kind != kAlarmCombination) {
            auto item = std::make_unique<UnionItem>();
            item->Serialize(ar);
            alert->SetSingle(item.release());
        } else {
            auto condition = std::make_unique<UnionCondition>();
            condition->Serialize(ar);
            alert->SetCombination(condition.release());
        }
    }
    return alert;
}

void StoreHit(CArchive& ar, const AlertHit& hit) {
    ar << static_cast<LONG>(hit.time) << static_cast<WORD>(hit.stock.type) << hit.stock.GetCode() << hit.description
       << static_cast<LONG>(hit.alertIndex) << hit.text << static_cast<LONG>(hit.values.size());
    for (double value : hit.values) ar << value;
    ar << static_cast<WORD>(hit.kind & ~1);
}

std::unique_ptr<AlertHit> LoadHit(CArchive& ar) {
    auto hit = std::make_unique<AlertHit>();
    LONG time = 0, index = 0, count = 0;
    WORD market = 0, flags = 0;
    CString code;
    ar >> time >> market >> code >> hit->description >> index >> hit->text >> count;
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetBytesLeft() / sizeof(double))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    hit->values.resize(static_cast<size_t>(count));
    for (double& value : hit->values) ar >> value;
    ar >> flags;
    hit->time = time;
    hit->stock.type = static_cast<MarketType>(market);
    hit->stock.SetCode(code);
    hit->alertIndex = index;
    hit->kind = static_cast<int16_t>(flags & ~1);  // every hit read back has been seen
    return hit;
}

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
    return path != nullptr && ReadWholeFile(path, bytes) && bytes.size() <= kMaxAlarmFileBytes;
}

}  // namespace

std::vector<uint8_t> BuildAlarmConditionBytes(const std::vector<const AlarmCondition*>& alerts) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        std::vector<const AlarmCondition*> present;
        for (const AlarmCondition* alert : alerts)
            if (alert != nullptr) present.push_back(alert);
        ar << static_cast<LONG>(present.size());
        for (const AlarmCondition* alert : present) StoreAlert(ar, *alert);
        ar.Close();
    }
    return ArchiveBytes(file);
}

void ParseAlarmConditionBytes(const uint8_t* data, size_t size, const AlarmStockLookup& lookup,
                              std::vector<std::unique_ptr<AlarmCondition>>& out) {
    if (data == nullptr || size < 4 || size > kMaxAlarmFileBytes) return;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    try {
        LONG count = 0;
        ar >> count;
        for (LONG i = 0; i < count && ar.GetBytesLeft() > 0; ++i) {
            int32_t period = 0;
            std::unique_ptr<AlarmCondition> alert = LoadAlert(ar, lookup, period);
            SetAlarmPeriod(period);
            out.push_back(std::move(alert));
        }
    } catch (CException* e) {
        e->Delete();  // the alerts read before the damage stay
    }
}

bool WriteAlarmConditionFile(const char* path, const std::vector<const AlarmCondition*>& alerts) {
    const std::vector<uint8_t> bytes = BuildAlarmConditionBytes(alerts);
    return path != nullptr && WriteFileAside(path, bytes.data(), bytes.size());
}

bool ReadAlarmConditionFile(const char* path, const AlarmStockLookup& lookup,
                            std::vector<std::unique_ptr<AlarmCondition>>& out) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) return false;
    ParseAlarmConditionBytes(bytes.data(), bytes.size(), lookup, out);
    return true;
}

std::vector<uint8_t> BuildAlarmInfoBytes(uint16_t options, const std::vector<const AlertHit*>& hits) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<WORD>(options);
        if ((options & kAlarmKeepHits) != 0) {
            std::vector<const AlertHit*> present;
            for (const AlertHit* hit : hits)
                if (hit != nullptr) present.push_back(hit);
            ar << static_cast<LONG>(present.size());
            for (const AlertHit* hit : present) StoreHit(ar, *hit);
        }
        ar.Close();
    }
    return ArchiveBytes(file);
}

bool ParseAlarmInfoBytes(const uint8_t* data, size_t size, uint16_t& options, std::vector<std::unique_ptr<AlertHit>>& out) {
    if (data == nullptr || size < 2 || size > kMaxAlarmFileBytes) return false;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    try {
        WORD stored = 0;
        ar >> stored;
        options = stored;
        if ((stored & kAlarmKeepHits) == 0) return true;
        LONG count = 0;
        ar >> count;
        if (count < 0) count = 0;
        count = static_cast<LONG>(std::min<ULONGLONG>(static_cast<ULONGLONG>(count), ar.GetBytesLeft() / kHitBytes));
        for (LONG i = 0; i < count; ++i) out.push_back(LoadHit(ar));
    } catch (CException* e) {
        e->Delete();
    }
    return true;
}

bool WriteAlarmInfoFile(const char* path, uint16_t options, const std::vector<const AlertHit*>& hits) {
    const std::vector<uint8_t> bytes = BuildAlarmInfoBytes(options, hits);
    return path != nullptr && WriteFileAside(path, bytes.data(), bytes.size());
}

bool ReadAlarmInfoFile(const char* path, uint16_t& options, std::vector<std::unique_ptr<AlertHit>>& out) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) return false;
    return ParseAlarmInfoBytes(bytes.data(), bytes.size(), options, out);
}

AlarmTask::~AlarmTask() { delete condition; }

int32_t AlarmToday() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

std::unique_ptr<AlarmTask> MakeAlarmTask(AlarmCondition& alert, int32_t today) {
    auto task = std::make_unique<AlarmTask>();
    auto request = std::make_unique<CalcRequest>();
    request->flags = kAlarmRequestFlags;
    request->condition = alert.single;
    request->combined = alert.combination;
    request->endDate = today;
    task->condition = request.release();
    task->stocks.Append(alert.stocks);
    const bool active = (alert.flags & kAlarmActive) != 0;
    task->enabled = active ? 1 : 0;
    if (active)
        alert.flags |= kAlarmRunning;
    else
        alert.flags &= static_cast<uint16_t>(~kAlarmRunning);
    task->passCount = 0;
    task->firstGroup = 0;
    task->endGroup = 1;
    task->interval = GetAlarmPeriod();
    task->soundFile = alert.soundFile;
    return task;
}

CString CombinationText(const UnionCondition* condition) {
    static const char* const kKindNames[] = {"技术指标", "条件选股", nullptr, "交易系统", nullptr, nullptr, nullptr, "五彩Ｋ线"};
    CString text;
    if (condition == nullptr) return text;
    for (int g = 0; g < condition->GetGroupCount(); ++g) {
        const UnionGroup* group = condition->GetGroup(g);
        CString line;
        line.Format("%i.%s\r\n", g + 1, group->m_title.GetString());
        text += line;
        for (int i = 0; i < group->GetItemCount(); ++i) {
            UnionItem* item = group->GetItem(i);
            const int kind = item->m_formulaKind & 0xFF;
            const char* heading = kind >= 1 && kind <= 8 ? kKindNames[kind - 1] : nullptr;
            CString described;
            if (heading != nullptr) item->Describe(described, heading);
            line.Format("%i.%i%s\r\n", g + 1, i + 1, described.GetString());
            text += line;
        }
    }
    return text;
}
