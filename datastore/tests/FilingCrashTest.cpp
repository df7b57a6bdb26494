// A filing process ended at each write step in turn: every file then reads as it was before
// the answers or as they leave it, never as anything in between.
#include <cstdio>
#include <map>
#include <tuple>
#include <memory>
#include "ChildProcess.h"
#include "FilingFixture.h"
#include "datastore/HisDataBaseFile.h"
#include "datastore/IntradayStore.h"
#include "shared/market/FileWriteAside.h"

namespace {

// Runs the filing in child processes over files that already hold an older set of answers, and
// ends a child just before one numbered write step. The parent files Answers(0), takes a snapshot
// and starts the child, which files Answers(1) under a hook that counts steps and terminates the
// process at its stop number. Stops rise from 0 until a child gets to its end, and that child's
// files serve as the finished state. The files of a stopped child are then compared, name by name,
// with its own earlier snapshot and with the finished one.
const char kProgramVariable[] = "ZQ_DATASTORE_CRASH_PROGRAM";
const char kStopVariable[] = "ZQ_DATASTORE_CRASH_STOP";
// Must differ from 0, which a child that filed everything returns, and from the 1 of a failed
// GoogleTest run, or the parent would misread how the child ended.
constexpr int kStoppedCode = 3;
const StockKey kA = MakeKey(0x1101, "600000");
const StockKey kB = MakeKey(0x1101, "600001");
const StockKey kC = MakeKey(0x1201, "000001");

void RegisterMarkets()
{
    for (const auto& [word, keys] : std::vector<std::pair<MarketType, std::vector<StockKey>>>{{0x1100, {kA, kB}},
                                                                                             {0x1200, {kC}}}) {
        RemoveMarketInfo(word);
        auto* market = new MarketInfo(word);
        market->block.type = word;
        market->block.tradingDate = kFixtureDate;
        market->ResizeStocks(static_cast<int>(keys.size()));
        for (size_t i = 0; i < keys.size(); ++i) {
            // The position in keys is the stock's index: kA is 0 and kB is 1 in 0x1100, kC is 0 in
            // 0x1200. GetStock and IndexStock must be given the same one.
            market->GetStock(static_cast<int>(i))->key = keys[i];
            market->IndexStock(keys[i].GetCode(), "", "", static_cast<int16_t>(i));
        }
        RegisterMarketInfo(market);
        BuildMarketCodeIndex(market, false);
    }
}

void UnregisterMarkets()
{
    // The stores were obtained from these MarketInfo objects, so they are freed while the markets
    // are still registered.
    FreeIntradayStores();
    RemoveMarketInfo(0x1100);
    RemoveMarketInfo(0x1200);
}

// One answer of every filed kind; tag tells the old set from the new one.
std::vector<std::vector<uint8_t>> Answers(int tag)
{
    // Six of the eight bodies gain an item from tag 0 to tag 1, and Pattern shifts its bytes by
    // one, so old and new differ wherever both have a pattern byte and a half-written mix matches
    // neither.
    std::vector<std::vector<uint8_t>> answers;
    std::vector<uint8_t> ranking;
    Append<int16_t>(ranking, 0x0003);
    Append<int16_t>(ranking, static_cast<int16_t>(2 + tag));
    Append<int16_t>(ranking, 0);
    Append<int16_t>(ranking, 1);
    // Two mask bits, the rows and 16 bytes a row: 2 * 2 * 16 = 64 bytes for tag 0, 3 * 2 * 16 = 96
    // for tag 1.
    const auto rows = Pattern((2 + tag) * 2 * 16u, tag);
    ranking.insert(ranking.end(), rows.begin(), rows.end());
    answers.push_back(Answer(0x0205, StockKey{0x1101, {}}, ranking));

    std::vector<uint8_t> finance;
    Append<uint16_t>(finance, static_cast<uint16_t>(1 + tag));
    finance.resize(4, 0);
    const auto statements = Pattern((1 + tag) * 160u, tag + 1);
    finance.insert(finance.end(), statements.begin(), statements.end());
    answers.push_back(Answer(0x0802, kA, finance));

    // kC's record stands between two of the other market, so one answer has to be divided over two
    // markets' files.
    answers.push_back(MassAnswer({MassRecord(kA, tag), MassRecord(kC, tag + 1), MassRecord(kB, tag + 2)}));

    std::vector<uint8_t> ticks;
    Append<uint16_t>(ticks, static_cast<uint16_t>(2 + tag));
    ticks.resize(4, 0);
    const auto t = Pattern((2 + tag) * 24u, tag + 3);
    ticks.insert(ticks.end(), t.begin(), t.end());
    answers.push_back(Answer(0x0601, kA, ticks));

    std::vector<uint8_t> history(4, 0);
    Append<int32_t>(history, kFixtureDate);
    Append<int32_t>(history, 2 + tag);
    const auto days = Pattern((2 + tag) * 96u, tag + 4);
    history.insert(history.end(), days.begin(), days.end());
    answers.push_back(Answer(0x0602, kB, history));

    std::vector<uint8_t> quote;
    Append<uint16_t>(quote, 1);
    quote.resize(4, 0);
    Append(quote, kB);
    const auto item = Pattern(184 + 112, tag + 5);
    quote.insert(quote.end(), item.begin(), item.end());
    answers.push_back(Answer(0x0201, StockKey{}, quote));

    std::vector<uint8_t> tickHead;
    Append<int32_t>(tickHead, 20 + tag);
    const auto heads = Pattern((20 + tag) * 24u, tag + 6);
    tickHead.insert(tickHead.end(), heads.begin(), heads.end());
    answers.push_back(Answer(0x0603, kA, tickHead));

    std::vector<uint8_t> minutes;
    Append<uint16_t>(minutes, static_cast<uint16_t>(3 + tag));
    minutes.resize(4, 0);
    const auto words = Pattern((3 + tag) * 8u, tag + 7);
    minutes.insert(minutes.end(), words.begin(), words.end());
    answers.push_back(Answer(0x0303, kB, minutes));
    return answers;
}

void FileAll(LocalDataSource& source, const std::vector<std::vector<uint8_t>>& answers)
{
    for (const auto& answer : answers)
        source.WriteReceivedData(answer.data(), static_cast<int>(answer.size()), 0);
}

int& StepsTaken()
{
    // Both hooks count here, so the steps of FileWriteAside and IntradayStore share one numbering,
    // in the order they happen.
    static int steps = 0;
    return steps;
}

// Ends this process before the write step number stop.
bool StopHere(int stop)
{
    // Compared before the increment: stop 0 ends the process before its first step, stop 5 lets
    // steps 0 to 4 through. TerminateProcess runs no destructors, so nothing tidies up the files
    // afterwards.
    if (StepsTaken()++ == stop)
        ::TerminateProcess(::GetCurrentProcess(), kStoppedCode);
    return false;
}

// The DISABLED_ prefix keeps GoogleTest from running this in an ordinary run. The program folder
// comes from the parent, and without it the test fails before it touches a folder.
TEST(FilingCrashChild, DISABLED_FileNewAnswersAndStop)
{
    const std::string program = child::Variable(kProgramVariable);
    ASSERT_FALSE(program.empty());
    const int stop = std::atoi(child::Variable(kStopVariable).c_str());
    SetModuleFolder(program.c_str());
    ResetDataFolders();
    InitDataFolders();
    RegisterMarkets();
    // Set after the folders and markets are ready, so that step 0 belongs to the filing and not to
    // the preparation.
    FileWriteAside::SetFailureHook([stop](int) { return StopHere(stop); });
    IntradayStore::SetFailureHook([stop](int) { return StopHere(stop); });
    LocalDataSource source;
    FileAll(source, Answers(1));
    // Reached when stop lies beyond the last step. The hooks come off first, so that no stop can
    // fall into the cleaning up.
    FileWriteAside::SetFailureHook(nullptr);
    IntradayStore::SetFailureHook(nullptr);
    UnregisterMarkets();
    ResetDataFolders();
}

using Snapshot = std::map<std::string, std::string>;

// The files by path under their folder; history files without their creation stamp, the
// intraday files as their stocks' records and blocks read back.
Snapshot Take(const StoreFolders& folders)
{
    Snapshot snapshot;
    for (const auto& [path, bytes] : folders.Files()) {
        std::string name = path.substr(path.rfind('\\', path.size()) + 1);
        // A stopped child may leave a .tmp file that has no old or new content to match. The .fen
        // files are read through their store further down instead.
        if (name == "runlog.dat" || (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) ||
            (name.size() > 4 && name.compare(name.size() - 4, 4, ".fen") == 0))
            continue;
        // Children work in different folders, so full paths could not be compared between them.
        // The prefix keeps equal relative paths under the two folders apart.
        std::string relative = path.compare(0, folders.Program().size(), folders.Program()) == 0
                                   ? "P:" + path.substr(folders.Program().size())
                                   : "D:" + path.substr(folders.Data().size());
        std::string content = bytes;
        int32_t type = 0;
        if (content.size() >= 24)
            std::memcpy(&type, content.data(), 4);
        // The finished state comes from another child than the stopped ones, and a stamp of its
        // own would make equal files look different.
        if (type >= kHisDayBaseType && type <= kHisSmallType)
            std::memset(&content[4], 0, 4);
        snapshot[relative] = content;
    }
    // After the old answers are filed, the stores that filed them still exist. Freeing them makes
    // the reads below go through stores obtained anew.
    FreeIntradayStores();
    for (const StockKey& key : {kA, kB, kC}) {
        BuildMarketCodeIndex(GetMarketInfo(key.type), false);
        IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
        uint8_t record[kFenRecordSize] = {};
        store->ReadRecord(key, record, sizeof(record));
        const std::vector<uint8_t> block = store->ReadDataBlock(key, nullptr, 0);
        // The intraday file is written in place, one write at a time: the record, the tick
        // head, each minute and the used length each read as old or new.
        const std::string code(key.GetCode());
        // Compared from byte 16 on, which leaves 294 of the record's 310 bytes.
        snapshot["fen:" + code] = std::string(reinterpret_cast<const char*>(record) + 16, kFenRecordSize - 16);
        snapshot["fen:" + code + ":used"] = std::to_string(block.size());
        if (block.size() >= static_cast<size_t>(kTickHeadSize))
            snapshot["fen:" + code + ":ticks"] = std::string(block.begin(), block.begin() + kTickHeadSize);
        // A block of the tick head and three whole minutes gives minute0 to minute2. A minute the
        // new answers add is missing from the old snapshot, which counts as its old state.
        for (size_t at = kTickHeadSize, m = 0; at + kMinuteRecordSize <= block.size(); at += kMinuteRecordSize, ++m)
            snapshot["fen:" + code + ":minute" + std::to_string(m)] =
                std::string(block.begin() + at, block.begin() + at + kMinuteRecordSize);
    }
    return snapshot;
}

// A filing child over folders of its own, started once the old answers are filed there.
struct FilingChild {
    std::unique_ptr<StoreFolders> folders = std::make_unique<StoreFolders>();
    Snapshot before;
    HANDLE process = nullptr;

    explicit FilingChild(int stop)
    {
        RegisterMarkets();
        LocalDataSource source;
        FileAll(source, Answers(0));
        before = Take(*folders);
        // Frees the parent's intraday stores before the child starts to write the same files.
        UnregisterMarkets();
        process = child::Start("FilingCrashChild.DISABLED_FileNewAnswersAndStop",
                               {{kProgramVariable, folders->Program()}, {kStopVariable, std::to_string(stop)}});
    }
    // The exit code and the files as the child left them.
    std::pair<int, Snapshot> Finish()
    {
        const int code = child::Finish(process);
        // Children made later in the batch have brought in folders of their own, so this child's
        // must be made current again before its files are read.
        folders->Activate();
        RegisterMarkets();
        Snapshot after = Take(*folders);
        UnregisterMarkets();
        return {code, after};
    }
};

bool EndedAsMeant(int code) { return code == 0 || code == kStoppedCode; }

TEST(FilingCrashTest, EveryFileReadsAsItsOldOrNewContent)
{
    struct Stopped {
        int stop;
        Snapshot before, after;
    };
    std::vector<Stopped> stopped;
    Snapshot finished;
    // A few children at a time. A child the machine failed to start or run is run again
    // alone; a crash in the filing itself comes back at the same stop every time.
    constexpr int kBatch = 4;
    constexpr int kAttempts = 3;
    // An empty finished means no child has got to its end yet; Take puts in a record for each
    // stock, so a real snapshot is not empty. With 42 steps, stops 40 and 41 end early, 42 and 43
    // finish, and the loop ends after that batch.
    for (int first = 0; first < 200 && finished.empty(); first += kBatch) {
        std::vector<std::unique_ptr<FilingChild>> children;
        for (int stop = first; stop < first + kBatch; ++stop)
            children.push_back(std::make_unique<FilingChild>(stop));
        for (int i = 0; i < kBatch; ++i) {
            auto [code, after] = children[i]->Finish();
            for (int attempt = 1; attempt < kAttempts && !EndedAsMeant(code); ++attempt) {
                std::printf("stop %d: child ended with 0x%08X, run again\n", first + i, static_cast<unsigned>(code));
                // A new object means new folders with the old answers filed afresh, so the second
                // run does not start from what the failed one left.
                children[i] = std::make_unique<FilingChild>(first + i);
                std::tie(code, after) = children[i]->Finish();
            }
            if (code == 0) {
                if (finished.empty())
                    finished = after;
                continue;
            }
            ASSERT_EQ(kStoppedCode, code) << "stop " << first + i;
            stopped.push_back({first + i, children[i]->before, after});
        }
    }
    ASSERT_FALSE(finished.empty());
    ASSERT_GE(stopped.size(), 20u);  // a step per file write at least

    int mixed = 0;
    for (const Stopped& s : stopped) {
        // Names from all three snapshots, so that a file missing from one of them is still
        // compared. The cast gives the pointers one type, as the initializer list needs.
        std::map<std::string, bool> keys;
        for (const Snapshot* snapshot : {&s.before, &s.after, static_cast<const Snapshot*>(&finished)})
            for (const auto& entry : *snapshot)
                keys[entry.first] = true;
        // A missing file counts as content too: not yet made is its old state, while one that
        // vanished though both sets have it matches neither.
        const auto value = [](const Snapshot& snapshot, const std::string& key) {
            const auto found = snapshot.find(key);
            return found == snapshot.end() ? std::string("(none)") : found->second;
        };
        bool someOld = false, someNew = false;
        for (const auto& [key, unused] : keys) {
            const std::string now = value(s.after, key), old = value(s.before, key), fresh = value(finished, key);
            EXPECT_TRUE(now == old || now == fresh) << "stop " << s.stop << ": " << key;
            // Files that are equal in both sets tell nothing about where the stop fell, so they
            // set neither flag.
            someOld |= now == old && old != fresh;
            someNew |= now == fresh && old != fresh;
        }
        mixed += someOld && someNew ? 1 : 0;
    }
    EXPECT_GT(mixed, 0);  // the stops fell between the files, not only before or after all
}

}  // namespace
