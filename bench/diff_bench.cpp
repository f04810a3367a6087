// `velota-cli diff` of two maximal projects against the compile of one, in
// the same run: the diff compiles both in memory and decodes only what
// differs, and is meant to cost at most twice the one compile.

#include "image/bank_diff.h"
#include "image/compile_image.h"

#include "maximal_project.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace velota {
namespace {

Maximal_Project& Old_Project()
{
    static Maximal_Project project(0);
    return project;
}

Maximal_Project& New_Project()
{
    static Maximal_Project project(1);
    return project;
}

// What `velota-cli compile` does for one project, short of writing the two
// bank files: the folder looked up, both project files read (size-checked),
// checked for well-formedness, parsed and compiled into both banks.
void BM_Compile_One(benchmark::State& state)
{
    const QString folder = Old_Project().dir.path();
    for (auto _ : state) {
        if (!QDir(folder).exists())
            state.SkipWithError("no project folder");
        const Project_Layout layout(folder);
        Project_Sources sources;
        if (!Read_Project_Sources({layout.ParGen_File(), layout.Topic_File()}, sources, nullptr))
            state.SkipWithError("project files cannot be read");
        Compile_Result r = Compile_Image(std::move(sources));
        if (!r.Ok())
            state.SkipWithError("compile failed");
        benchmark::DoNotOptimize(r.Images.Bank2.data());
    }
}
BENCHMARK(BM_Compile_One)->Unit(benchmark::kMillisecond);

// What `velota-cli diff A B` does for two project folders, short of printing
// the lines: both folders read and compiled in memory, the two images
// compared and every change found.
void BM_Diff_Two(benchmark::State& state)
{
    const QString folders[2] = {Old_Project().dir.path(), New_Project().dir.path()};
    qsizetype changes = 0;
    for (auto _ : state) {
        QList<Image_Change> found;
        int failed = 0;
        if (!Diff_Folders(folders, found, failed, nullptr))
            state.SkipWithError("a side cannot be read");
        changes = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["changes"] = double(changes);
}
BENCHMARK(BM_Diff_Two)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velota

BENCHMARK_MAIN();
