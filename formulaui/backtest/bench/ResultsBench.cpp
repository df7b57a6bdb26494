// The back-test results' benchmark: the statistics of a synthetic whole-market result (350 books
// of 2,500 bars and 200 trades each, the size of a demo-market back-test), their aggregation, and
// the ".exh" save of it. Each row prints the median of the runs and its target.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>
#include "formulaui/backtest/ExchResultFile.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchSettings.h"

namespace {

// kTrades counts buys and sells together, so 200 means 100 pairs a book.
constexpr int kBooks = 350, kBars = 2500, kTrades = 200, kRuns = 30;

// The fixed seed makes the same trades in each execution, so timings of two builds compare like
// with like.
std::unique_ptr<ExchRunResult> SyntheticRun() {
    std::mt19937 random(24);
    auto run = std::make_unique<ExchRunResult>();
    for (int b = 0; b < kBooks; ++b) {
        StockKey key{};
        key.type = b % 2 ? 0x1201 : 0x1101;
        char code[8];
        // The codes run from 600000 to 600349; six digits and the terminator fit the 8 bytes.
        std::snprintf(code, sizeof code, "%06d", 600000 + b);
        key.SetCode(code);
        auto book = std::make_unique<ExchStockTrades>(key, "演示证券", 100000.0);
        book->m_barCount = kBars;
        book->m_firstClose = 10.0;
        book->m_lastClose = 11.0 + b % 7;
        book->m_signalCount = kTrades / 2;
        book->m_successfulSignals = kTrades / 5;
        // Each pass books a buy and the sell that closes it, with the same volume and a date one
        // higher.
        for (int t = 0; t < kTrades; t += 2) {
            // Prices run from 5.00 to 14.99 and volumes from 100 to 5,000 in steps of 100. The
            // profit is 0.05 a share, negative in about one pair of three: 1,000 shares give 50 or
            // -50.
            const double price = 5.0 + random() % 1000 / 100.0;
            const int volume = 100 * (1 + static_cast<int>(random() % 50));
            ExchTrade buy{kExchTradeBuy, 20100101 + t, price, volume, 0.0, 3};
            ExchTrade sell{kExchTradeSell, 20100102 + t, price * 1.01, volume,
                           (random() % 3 == 0 ? -1.0 : 1.0) * volume * 0.05, 3};
            book->AddTrade(&buy);
            book->AddTrade(&sell);
        }
        run->m_books.Add(std::move(book));
    }
    return run;
}

double MedianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 30 runs this is element 15 of the sorted times, the upper of the two middle ones.
    return times[times.size() / 2];
}

}  // namespace

int main() {
    // The run-wide capital equals the 100000.0 each synthetic book is made with.
    GetExchRunWide().initialCapital = 100000.0;
    GetExchRunWide().countForcedClose = 1;
    auto run = SyntheticRun();
    ExchSettings settings;
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "results_bench.exh";

    // Both measurements reuse one run built beforehand, so its making isn't timed. The statistics
    // come first, so the save gets a run that already has them.
    const double statistics = MedianMs([&] { run->ComputeStatistics(0); });
    const double save = MedianMs([&] { SaveExchResultFile(path.c_str(), settings, run.get()); });
    ::DeleteFileA(path.c_str());
    std::printf("%-44s %9s %9s\n", "results (350 books x 200 trades)", "median", "target");
    // The targets are only printed; a slower median doesn't change the exit code.
    std::printf("%-44s %7.2fms %7.2fms\n", "statistics of every book and aggregation", statistics, 5.0);
    std::printf("%-44s %7.2fms %7.2fms\n", "save of the .exh", save, 50.0);
    return 0;
}
