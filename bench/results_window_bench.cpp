// How quickly the results window opens and follows the operator over a big
// record: 200 markets of 20 rounds each, three firms a round.
//  - Opening: the time from the start of a process until its window is shown,
//    for `hotelsim --results` as the window does it, beside a process that
//    shows a bare QWidget with one line of text (every window with text pays
//    for the fonts once, so a bare one without any would measure only that).
//    Target: at most 1.2 times the bare one (see the "ratio" counter of
//    BM_OpenResultsWindow). Its counter "record_ratio" is the same window
//    over the big record beside over an empty one: what the record's size
//    costs the opening.
//  - Switching rounds: choosing another round in the list until the table and
//    the charts show it. Target: under 50 ms.
// Run on the offscreen platform, so no display is needed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include "app/results/results_window.h"
#include "app/window/qt_operator.h"
#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "record/store/market_record.h"
#include "tests/app/results_probe.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int Markets = 200;
constexpr int Rounds = 20;

// A command's files as the program writes them, for three firms.
std::string Figures(int round)
{
    std::string csv = "firm,share percent,guests,revenue on individual guests,revenue on groups,revenue a la carte,"
                      "total revenue,profit/loss,taxes\r\n";
    for (int firm = 1; firm <= 3; ++firm) {
        csv += std::to_string(firm) + ",33.3," + std::to_string(1000 + round * 10 + firm) + ",9762,46858,7809,64429," +
               std::to_string(-100000 + round * 1000 * firm) + ",0\r\n";
    }
    return csv;
}

// The record: market after market, each initialized and played for 20 rounds.
void MakeRecord(const std::string& root)
{
    for (int market = 1; market <= Markets; ++market) {
        char folderName[64];
        std::snprintf(folderName, sizeof folderName, "20261216-%06d-m%d", market, market);
        const std::string folder = root + "/" + folderName;
        fs::create_directories(folder);
        WriteFileBytes(folder + "/market.txt", "m" + std::to_string(market) + "\n2026-12-16T03:43:19." +
                                                   std::to_string(100000000 + market) + "Z\nsequence " +
                                                   std::to_string(market) + "\n");
        for (int command = 1; command <= Rounds + 1; ++command) {
            const bool round = command > 1;
            char name[32];
            std::snprintf(name, sizeof name, "%02d-%s", command, round ? "round" : "initialize");
            const std::string commandFolder = folder + "/" + name;
            fs::create_directories(commandFolder);
            WriteFileBytes(commandFolder + "/command.txt", std::string("command ") + (round ? "round" : "initialize") +
                                                               "\nmarket m" + std::to_string(market) +
                                                               "\ntime 2026-12-16T03:43:19Z\nstatus complete\n");
            WriteFileBytes(commandFolder + "/figures.csv", Figures(command - 1));
        }
    }
}

// A record with no market at all.
const std::string& EmptyRoot()
{
    static ScratchDirectory scratch;
    static const std::string root = scratch.makeDirectory("record");
    return root;
}

// The one record all the benchmarks read, made once.
const std::string& RecordRoot()
{
    static ScratchDirectory scratch;
    static const std::string root = [] {
        const std::string made = scratch.file("record");
        MakeRecord(made);
        return made;
    }();
    return root;
}

// What a child process does: show its window, let it paint once, and end.
int ShowAndEnd(int argc, char** argv, bool results)
{
    QApplication application(argc, argv);
    PosixFileSystem posix;
    GameState state(posix, "A");
    QtOperator op(QStringLiteral("hotelsim"));
    if (results) {
        ResultsWindow window(MarketRecord(posix, argv[2]), state, op);
        window.show();
        QApplication::processEvents();
        return 0;
    }
    QWidget window;
    QLabel line(QStringLiteral("Results"), &window);
    window.resize(980, 640);
    window.show();
    QApplication::processEvents();
    return 0;
}

// Seconds from the start of a child process of this program until it ended.
double ChildSeconds(const std::string& mode, const std::string& root = RecordRoot())
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/proc/self/exe", "results_window_bench", mode.c_str(), root.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenResultsWindow(benchmark::State& run)
{
    RecordRoot();
    double bare = 0;
    double empty = 0;
    double results = 0;
    for (auto _ : run) {
        run.PauseTiming();
        bare += ChildSeconds("--child-bare");
        empty += ChildSeconds("--child-results", EmptyRoot());
        run.ResumeTiming();
        results += ChildSeconds("--child-results");
    }
    run.counters["ratio"] = results / bare;
    run.counters["record_ratio"] = results / empty;
}
BENCHMARK(BM_OpenResultsWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SwitchRounds(benchmark::State& run)
{
    PosixFileSystem posix;
    GameState state(posix, "A");
    QtOperator op(QStringLiteral("hotelsim"));
    ResultsWindow window(MarketRecord(posix, RecordRoot()), state, op);
    window.show();
    QApplication::processEvents();
    int row = 0;
    for (auto _ : run) {
        row = (row + 7) % PartsOf(window).commandList->count();
        PartsOf(window).commandList->setCurrentRow(row);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchRounds)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--child-bare")
        return ShowAndEnd(argc, argv, false);
    if (argc >= 3 && std::string(argv[1]) == "--child-results")
        return ShowAndEnd(argc, argv, true);
    // The window on the offscreen platform, whatever the display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
