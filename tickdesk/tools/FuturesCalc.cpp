/*
 * Reads and writes the futures calculator's settings as ini text and computes one trade from them.
 * Load lists the keys of the futures section and splits each value at its semicolons into a
 * contract; FormatContract joins the same fields for Save in the same order, so the two must
 * change together. CalculateFutures keeps no state: it reads the three inputs from the value block
 * it is given and fills the results into that same block.
 */
#include "tickdesk/tools/FuturesCalc.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

constexpr char kFutures[] = "futures";
constexpr char kSystem[] = "system";
constexpr int kContractFields = 6;

// The key names of a section (NUL-separated, ended by a second NUL).
std::vector<char> SectionKeys(const CString& path)
{
    std::vector<char> buffer(4096);
    for (;;) {
        // With a null key the call returns the key names and, when they do not fit, the buffer
        // size minus 2. For 4096 bytes a result of 4094 therefore counts as a cut list, and the
        // buffer doubles until there is room to spare.
        const DWORD got = ::GetPrivateProfileStringA(kFutures, nullptr, "", buffer.data(),
                                                     static_cast<DWORD>(buffer.size()), path);
        if (got + 2 < buffer.size())
            return buffer;
        buffer.resize(buffer.size() * 2);
    }
}

CString ReadValue(const CString& path, LPCSTR section, LPCSTR key)
{
    std::vector<char> buffer(1024);
    for (;;) {
        const DWORD got = ::GetPrivateProfileStringA(section, key, "", buffer.data(),
                                                     static_cast<DWORD>(buffer.size()), path);
        // For a single value a cut result is the buffer size minus 1, not minus 2: 1023 of 1024
        // asks again with 2048 bytes.
        if (got + 1 < buffer.size())
            return CString(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<CString> SplitFields(const CString& value)
{
    // Empty fields are kept so that positions stay fixed: "1;;3" gives three fields, the second
    // empty, and an empty text gives one empty field.
    std::vector<CString> fields;
    const char* p = value.GetString();
    for (;;) {
        const char* end = std::strchr(p, ';');
        if (end == nullptr) {
            fields.emplace_back(p);
            return fields;
        }
        fields.emplace_back(p, static_cast<int>(end - p));
        p = end + 1;
    }
}

float ToFloat(const CString& text) { return static_cast<float>(std::atof(text)); }

}  // namespace

FuturesCalcSettings::FuturesCalcSettings(const CString& path)
    : m_path(path.IsEmpty() ? GetFolderPath(kFolderSetting) + "FuturesCalc.ini" : path)
{
}

void FuturesCalcSettings::Load()
{
    m_contracts.clear();
    const std::vector<char> keys = SectionKeys(m_path);
    for (const char* key = keys.data(); *key != '\0'; key += std::strlen(key) + 1) {
        const CString value = ReadValue(m_path, kFutures, key);
        if (value.IsEmpty())
            continue;
        const std::vector<CString> fields = SplitFields(value);
        // A value with fewer than five semicolons is logged and skipped while the other contracts
        // still load; fields past the sixth are ignored.
        if (fields.size() < kContractFields) {
            WriteErrorLog("Tickdesk", ".\\DlgFuturesSetting", 73, value);
            continue;
        }
        std::unique_ptr<FuturesContract> contract(new (std::nothrow) FuturesContract);
        if (contract == nullptr) {
            WriteErrorLog("Tickdesk", ".\\DlgFuturesSetting", 79, "内存分配出错");
            break;
        }
        contract->name = key;
        contract->marginRatio = ToFloat(fields[0]);
        contract->fee = ToFloat(fields[1]);
        contract->tonnesPerHand = ToFloat(fields[2]);
        contract->feePerHand = static_cast<unsigned char>(std::atoi(fields[3]));
        contract->sameDayFee = ToFloat(fields[4]);
        // Truncated toward zero; a value outside the byte's range counts as none.
        const double sameDayKind = std::atof(fields[5]);
        // The range is tested before the cast because converting a double that int cannot hold is
        // undefined. 1.9 gives 1, and both -0.5 and 256 give 0.
        contract->sameDayFeePerHand =
            sameDayKind > -1.0 && sameDayKind < 256.0 ? static_cast<unsigned char>(static_cast<int>(sameDayKind)) : 0;
        m_contracts.push_back(std::move(contract));
    }
    minimumProfit = ToFloat(ReadValue(m_path, kSystem, "minprofit"));
    maximumLoss = ToFloat(ReadValue(m_path, kSystem, "Loss"));
    direction = static_cast<int>(::GetPrivateProfileIntA(kSystem, "Type", 0, m_path));
    selected = static_cast<int>(::GetPrivateProfileIntA(kSystem, "Market", 0, m_path));
    sameDay = static_cast<int>(::GetPrivateProfileIntA(kSystem, "T0", 0, m_path));
}

CString FuturesCalcSettings::FormatContract(const FuturesContract& c)
{
    CString text;
    text.Format("%.3f;%.3f;%2f;%d;%.3f;%d", c.marginRatio, c.fee, c.tonnesPerHand, c.feePerHand, c.sameDayFee,
                c.sameDayFeePerHand);
    return text;
}

bool FuturesCalcSettings::Save() const
{
    // The file is rebuilt whole: the contracts in order, then the user's limits.
    ProfileWriteAside aside(m_path, ProfileWriteAside::Start::FromEmpty);
    for (const auto& contract : m_contracts)
        aside.WriteString(kFutures, contract->name, FormatContract(*contract));
    CString text;
    text.Format("%.3f", maximumLoss);
    aside.WriteString(kSystem, "Loss", text);
    text.Format("%.3f", minimumProfit);
    aside.WriteString(kSystem, "minprofit", text);
    text.Format("%d", direction);
    aside.WriteString(kSystem, "Type", text);
    text.Format("%d", selected);
    aside.WriteString(kSystem, "Market", text);
    text.Format("%d", sameDay);
    aside.WriteString(kSystem, "T0", text);
    return aside.Commit();
}

int FuturesCalcSettings::IndexOf(const CString& name) const
{
    for (size_t i = 0; i < m_contracts.size(); ++i)
        if (m_contracts[i]->name == name)
            return static_cast<int>(i);
    return -1;
}

FuturesContract* FuturesCalcSettings::Append(const CString& name)
{
    std::unique_ptr<FuturesContract> contract(new (std::nothrow) FuturesContract);
    if (contract == nullptr)
        return nullptr;
    contract->name = name;
    try {
        m_contracts.push_back(std::move(contract));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The list owns the contract. The pointer stays valid while others are appended, because
    // growth moves the owning pointers and not the contracts; it ends when the contract is removed
    // or Load clears the list.
    return m_contracts.back().get();
}

void FuturesCalcSettings::RemoveAt(int index)
{
    if (index >= 0 && index < Count())
        m_contracts.erase(m_contracts.begin() + index);
}

FuturesContract* FuturesCalcSettings::At(int index) const
{
    return index >= 0 && index < Count() ? m_contracts[static_cast<size_t>(index)].get() : nullptr;
}

void CalculateFutures(const FuturesContract& c, int direction, float minimumProfit, float maximumLoss,
                      FuturesCalcValues& v)
{
    const float O = v.openPrice, C = v.closePrice, Q = v.quantity, u = c.tonnesPerHand, m = c.marginRatio;
    v.openValue = O * Q * u;
    v.closeValue = C * Q * u;
    v.openMargin = m * v.openValue * 0.01f;
    v.closeMargin = v.closeValue * m * 0.01f;
    // A fee per hand is charged at the open and again at the close, hence the factor 2: 5 yuan on
    // 2 hands is 20. Otherwise the per-mille fee applies to both values together: 0.1 on 60000 +
    // 62000 is 12.2.
    v.fee = c.feePerHand == 1 ? c.fee * Q * 2.0f : (v.closeValue + v.openValue) * c.fee * 0.001f;
    const float tonnes = Q * u;
    const bool longSide = direction == 0;
    v.netProfit = longSide ? v.closeValue - v.openValue - v.fee : v.openValue - v.closeValue - v.fee;
    if (tonnes == 0.0f) {
        // Nothing traded: no price breaks even.
        v.breakEven = v.minimumProfitPrice = v.maximumLossPrice = 0;
    } else if (longSide) {
        // The fee is spread over the tonnes: open 3000, 2 hands of 10 tonnes and a fee of 20 break
        // even at 3001. A minimum profit of 1 percent is taken of the open price, so its price is
        // 3001 + 30 = 3031.
        v.breakEven = O + v.fee / tonnes;
        v.minimumProfitPrice = minimumProfit * O * 0.01f + v.breakEven;
        v.maximumLossPrice = v.breakEven - maximumLoss * O * 0.01f;
    } else {
        v.breakEven = O - v.fee / tonnes;
        v.minimumProfitPrice = v.breakEven - minimumProfit * O * 0.01f;
        v.maximumLossPrice = maximumLoss * O * 0.01f + v.breakEven;
    }
    const float paid = v.fee + v.openMargin + v.closeMargin;
    // The rate is measured against both margins plus the fee: a profit of 1980 on 6000 + 6200 + 20
    // gives about 16.2 percent.
    v.netProfitRate = tonnes == 0.0f || paid == 0.0f ? 0.0f : v.netProfit / paid * 100.0f;
    for (float& unused : v.unused)
        unused = 0;
}

CString TrimmedNumber(double value, const char* format)
{
    CString text;
    text.Format(format, value);
    // Without the test for a point, "100" would lose its zeros and become "1". Zeros go before the
    // point, so "12.000" becomes "12." and then "12".
    if (text.Find('.') >= 0) {
        text.TrimRight('0');
        text.TrimRight('.');
    }
    return text;
}
