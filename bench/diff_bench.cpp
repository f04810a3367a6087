// `velota-cli diff` of two maximal projects against the compile of one, in
// the same run: the diff compiles both in memory, decodes all four banks and
// compares them, and is meant to cost at most twice the one compile.

#include "image/bank_diff.h"
#include "image/compile_image.h"

#include "maximal_project.h"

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

void BM_Compile_One(benchmark::State& state)
{
    const Project_Files& files = Old_Project().files;
    for (auto _ : state) {
        Compile_Result r = Compile_Image(files);
        if (!r.Ok())
            state.SkipWithError("compile failed");
        benchmark::DoNotOptimize(r.Images.Bank2.data());
    }
}
BENCHMARK(BM_Compile_One)->Unit(benchmark::kMillisecond);

// What Run_Diff does, without printing.
void BM_Diff_Two(benchmark::State& state)
{
    const QString folders[] = {Old_Project().dir.path(), New_Project().dir.path()};
    qsizetype changes = 0;
    for (auto _ : state) {
        Image_Content sides[2];
        for (int i = 0; i < 2; ++i) {
            Bank_Images images;
            if (!Images_Of_Folder(folders[i], images, nullptr) || !Read_Image_Content(images, sides[i], nullptr))
                state.SkipWithError("a side cannot be read");
        }
        const QList<Image_Change> found = Compare_Images(sides[0], sides[1]);
        changes = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["changes"] = double(changes);
}
BENCHMARK(BM_Diff_Two)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velota

BENCHMARK_MAIN();
