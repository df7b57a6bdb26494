/*
 * Moves the five settings parts between memory and one archive file. Reading takes the whole file
 * into memory and loads part by part through a temporary copy; writing builds the stream in memory
 * and replaces the file in one step. The short forms supply the standard path and, for reading,
 * the shared formula map and the resolver.
 */
#include <new>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formulaui/backtest/ExchLog.h"
#include "formulaui/backtest/ExchSettings.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {

// Far more than five parts and thousands of securities take.
constexpr size_t kMaxSettingFile = 16u << 20;

// A part is loaded into a copy and taken over only once it was read whole.
template <class Part, class Load>
void LoadPart(Part& part, Load load) {
    // The copy starts from the present values, so whatever the load does not set stays as it was.
    // If the load throws, the last line is not reached and the part is unchanged.
    Part copy;
    copy.CopyFrom(part);
    load(copy);
    part.CopyFrom(copy);
}

}  // namespace

CString GetExchSettingPath() { return GetFolderPath(kFolderSetting) + "exchsetting.cfg"; }

int ReadExchSettingFile(ExchSettings& settings, const char* path, CExpressionMap* formulas,
                        ExchStockResolver resolver) {
    std::vector<uint8_t> bytes;
    if (path == nullptr || !ReadWholeFile(path, bytes) || bytes.size() > kMaxSettingFile) return 0;
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load, 4096);
        // The parts follow one another in the stream, so this order must match
        // WriteExchSettingFile. It differs from that of the result file, where the model comes
        // second.
        LoadPart(settings.formula, [&](ExchFormulaSetting& part) { part.SerializeFormulaPart(ar, formulas); });
        LoadPart(settings.buy, [&](ExchBuySetting& part) { part.Serialize(ar); });
        LoadPart(settings.close, [&](ExchCloseSetting& part) { part.Serialize(ar); });
        // Set before LoadPart makes its copy of the model; set afterwards, it could not reach the
        // copy that does the loading.
        settings.model.m_resolver = resolver;
        LoadPart(settings.model, [&](ExchModelSetting& part) { part.Serialize(ar); });
        LoadPart(settings.optimize, [&](ExchOptimizeSetting& part) { part.Serialize(ar); });
        ar.Close();
        return 1;
    } catch (CException* e) {
        LogExchException("Read seting other Exception: %s", e);
        e->Delete();
    } catch (const std::bad_alloc&) {
        LogExchError("Read seting other Exception: %s", "out of memory");
    }
    return 0;
}

int ReadExchSetting(ExchSettings& settings) {
    return ReadExchSettingFile(settings, GetExchSettingPath(), GetSharedFormulaMap(), ResolveStockFromMain);
}

// Answers 1 for success, the reverse of SaveExchResultFile.
int WriteExchSettingFile(ExchSettings& settings, const char* path) {
    if (path == nullptr) return 0;
    try {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store, 4096);
            settings.formula.SerializeFormulaPart(ar, nullptr);
            settings.buy.Serialize(ar);
            settings.close.Serialize(ar);
            settings.model.Serialize(ar);
            settings.optimize.Serialize(ar);
            // Close pushes the archive's last buffered bytes into the memory file; without it the
            // length and buffer taken below could miss the end of the settings.
            ar.Close();
        }
        return WriteFileAside(path, file.GetBuffer(), static_cast<size_t>(file.GetLength())) ? 1 : 0;
    } catch (CException* e) {
        LogExchException("Exch : Write seting other Exception: %s", e);
        e->Delete();
    } catch (const std::bad_alloc&) {
        LogExchError("Exch : Write seting other Exception: %s", "out of memory");
    }
    return 0;
}

int WriteExchSetting(ExchSettings& settings) { return WriteExchSettingFile(settings, GetExchSettingPath()); }
