// Compile_Image on a maximal project against reading the same two files,
// checking them (expat) and parsing them (pugixml) and nothing else, and
// `velota-cli compile` against `velota-cli --help`.

#include "common/read_file.h"
#include "common/xml_escape.h"
#include "common/xml_file.h"
#include "image/bank_files.h"
#include "image/compile_image.h"

#include "maximal_project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The spawned CLI gets this environment unchanged, so it sees the same variables as the benchmark
// process.
extern char** environ;

namespace velota {
namespace {

// The function-local static is built on the first call and reused until exit, so every benchmark
// here reads the same files and they are written once, outside any timed loop.
Maximal_Project& Project()
{
    static Maximal_Project project;
    return project;
}

void BM_Compile_Image(benchmark::State& state)
{
    const Project_Files& files = Project().files;
    for (auto _ : state) {
        // Each iteration compiles both files again; passing the Bank2 data to DoNotOptimize keeps
        // the compile from being dropped as unused.
        Compile_Result r = Compile_Image(files);
        if (!r.Ok())
            state.SkipWithError("compile failed");
        benchmark::DoNotOptimize(r.Images.Bank2.data());
    }
    // One untimed compile after the loop gives the bank2_bytes counter shown next to the timing.
    const Compile_Result r = Compile_Image(files);
    state.counters["bank2_bytes"] = double(r.Images.Bank2.size());
}
BENCHMARK(BM_Compile_Image);

// The baseline: what any reader of the two files must do, nothing else:
// read them, make the conforming check and parse them in place.
void BM_Check_And_Parse_Only(benchmark::State& state)
{
    const Project_Files& files = Project().files;
    for (auto _ : state) {
        // Per file and per iteration: a size-limited read, the well-formedness check, then a
        // pugixml parse in place, which writes into read.Bytes; that is why every pass reads the
        // file again.
        for (const QString& path : {files.ParGen_File, files.Topic_File}) {
            File_Read read = Read_Regular_File(path, Max_Project_File_Size);
            if (!read.Ok() || !Check_Well_Formed(read.Bytes, path, nullptr))
                state.SkipWithError("cannot read");
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer_inplace(read.Bytes.data(), size_t(read.Bytes.size())));
        }
    }
}
BENCHMARK(BM_Check_And_Parse_Only);

// Runs the CLI with args after the program path, stdout sent to /dev/null, and waits for it.
// Returns the exit status, or -1 if the spawn fails or the child did not exit normally, for
// example when killed by a signal.
int Run_Cli(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string program = VELOTA_CLI;
    argv.push_back(program.data());
    // argv needs mutable char*, so the arguments are copied into strings owned here that outlive
    // the spawn call.
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Cli_Compile(benchmark::State& state)
{
    Maximal_Project& p = Project();
    const std::string dir = p.dir.path().toStdString();
    const std::string out = p.dir.filePath(QStringLiteral("out")).toStdString();
    for (auto _ : state) {
        if (Run_Cli({"compile", dir, "--out", out}) != 0)
            state.SkipWithError("velota-cli compile failed");
    }
}
// Real time is reported because the work runs in a child process, which the benchmark's own CPU
// clock does not count.
BENCHMARK(BM_Cli_Compile)->UseRealTime()->Unit(benchmark::kMillisecond);

// Only process start and argument handling, with no project work: the start-up cost that
// BM_Cli_Compile also pays in each iteration.
void BM_Cli_Help(benchmark::State& state)
{
    for (auto _ : state) {
        if (Run_Cli({"--help"}) != 0)
            state.SkipWithError("velota-cli --help failed");
    }
}
BENCHMARK(BM_Cli_Help)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velota

BENCHMARK_MAIN();
