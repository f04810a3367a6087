// Whole-process start-up, side by side: velota up to the first paint of its
// main window, a bare Qt Widgets program that paints one empty window, and
// one that paints a label and a button.
// Time is wall time from spawn to exit; memory is the child's peak resident
// set from wait4.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Read here to build each child's environment, with one entry replaced.
extern char** environ;

namespace {

// One child run: ok only when the child exited with status 0; seconds is wall time around spawn
// and wait; max_rss_mib is the child's peak resident set.
struct Run {
    bool ok = false;
    double seconds = 0;
    double max_rss_mib = 0;
};

Run Spawn_And_Wait(const char* program)
{
    // Copies every entry except an existing QT_QPA_PLATFORM (16 is the length of
    // "QT_QPA_PLATFORM=") and then appends offscreen, so each child gets exactly one setting and
    // needs no display.
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            env_text.emplace_back(*e);
    env_text.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> env;
    for (std::string& e : env_text)
        env.push_back(e.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // stdout and stderr of the child go to /dev/null, so its output does not mix with the
    // benchmark report.
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};

    Run run;
    // The clock starts before the spawn, so process creation is part of the figure.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &files, nullptr, argv, env.data()) == 0) {
        int status = 0;
        rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Takes ru_maxrss as KiB, as Linux reports it: 81920 becomes 80 MiB.
            run.max_rss_mib = usage.ru_maxrss / 1024.0;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&files);
    return run;
}

void Start_Up(benchmark::State& state, const char* program)
{
    double rss = 0;
    for (auto _ : state) {
        const Run run = Spawn_And_Wait(program);
        if (!run.ok) {
            state.SkipWithError((std::string(program) + " did not end cleanly").c_str());
            return;
        }
        // With UseManualTime this wall time is the figure recorded for the iteration, not the
        // library's own timer.
        state.SetIterationTime(run.seconds);
        rss += run.max_rss_mib;
    }
    // kAvgIterations divides the summed peaks by the iteration count; with Iterations(1) the
    // counter is that single run's peak.
    state.counters["max_rss_MiB"] = benchmark::Counter(rss, benchmark::Counter::kAvgIterations);
}

void BM_Velota_First_Paint(benchmark::State& state) { Start_Up(state, VELOTA_FIRST_PAINT); }
void BM_Bare_Qt_First_Paint(benchmark::State& state) { Start_Up(state, BARE_FIRST_PAINT); }
void BM_Text_Window_First_Paint(benchmark::State& state) { Start_Up(state, TEXT_FIRST_PAINT); }

} // namespace

// One iteration per run, since each iteration starts a whole process and its time is set by hand.
BENCHMARK(BM_Velota_First_Paint)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_Qt_First_Paint)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text_Window_First_Paint)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
