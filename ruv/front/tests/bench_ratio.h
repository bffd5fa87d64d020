// Support of the benchmarks that compare an operation with a bare baseline
// in the same run: a console reporter that keeps each benchmark's mean real
// time a iteration (the median of the repetitions' means when it is
// repeated), and the line that gives their ratio; and for two arms timed
// in turn, one pair of times a round, each arm's times reported as its
// own benchmark and their ratio taken as the median of the rounds' ratios.
#ifndef RUVF_TESTS_BENCH_RATIO_H
#define RUVF_TESTS_BENCH_RATIO_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench_ratio {

class Keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                seconds_[Name(r)].push_back(r.real_accumulated_time / static_cast<double>(r.iterations));
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && r.iterations > 0 &&
                     !r.error_occurred)  // only the aggregates are reported
                medians_[Name(r)] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    // Mean seconds a iteration of the benchmark registered under name, with
    // "/<argument>" when it was given one, the median over its repetitions
    // (--benchmark_repetitions); 0 when it did not run.
    double Mean(const std::string &name) const
    {
        const auto median = medians_.find(name);
        if (median != medians_.end())
            return median->second;
        const auto it = seconds_.find(name);
        if (it == seconds_.end() || it->second.empty())
            return 0.0;
        std::vector<double> runs = it->second;
        std::sort(runs.begin(), runs.end());
        const size_t half = runs.size() / 2;
        return runs.size() % 2 ? runs[half] : (runs[half - 1] + runs[half]) / 2;
    }
    // Prints "<what>: <t> against <t> for the bare loop, ratio <r>"; false when
    // either benchmark did not run.
    bool PrintRatio(const char *what, const std::string &ours, const std::string &bare) const
    {
        const double a = Mean(ours), b = Mean(bare);
        if (a <= 0 || b <= 0)
            return false;
        std::printf("%s: %s against %s for the bare loop, ratio %.2f\n", what, Time(a).c_str(), Time(b).c_str(),
                    a / b);
        std::fflush(stdout);
        return true;
    }

private:
    static std::string Name(const Run &r)
    {
        return r.run_name.args.empty() ? r.run_name.function_name
                                       : r.run_name.function_name + "/" + r.run_name.args;
    }
    static std::string Time(double seconds)
    {
        char text[32];
        if (seconds >= 1e-3)
            std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
        else if (seconds >= 1e-6)
            std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
        else
            std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
        return text;
    }

    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, double> medians_;
};

// An operation measured against its bare loop: two benchmarks run for the
// same arguments with a fixed number of passes.
struct Pair {
    const char *what, *ours, *bare;
    int iterations;
    void (*oursRun)(benchmark::State &), (*bareRun)(benchmark::State &);
};

template <size_t N>
void RegisterPairs(const Pair (&pairs)[N], std::initializer_list<int64_t> args)
{
    for (const Pair &p : pairs)
        for (const char *name : { p.ours, p.bare }) {
            benchmark::internal::Benchmark *b =
                benchmark::RegisterBenchmark(name, name == p.ours ? p.oursRun : p.bareRun);
            for (const int64_t a : args)
                b->Arg(a);
            b->Iterations(p.iterations)->UseRealTime()->Unit(benchmark::kMillisecond);
        }
}

// Prints each pair's ratio for every argument, "<what> <label a>"; false
// when one did not run or, with limit > 0, when one is above the limit.
template <size_t N>
bool PrintPairs(const Keeper &keeper, const Pair (&pairs)[N], std::initializer_list<int64_t> args,
                std::string (*label)(int64_t), double limit = 0)
{
    bool ok = true;
    for (const Pair &p : pairs)
        for (const int64_t a : args) {
            const std::string tag = "/" + std::to_string(a);
            const std::string what = std::string(p.what) + " " + label(a);
            ok = keeper.PrintRatio(what.c_str(), p.ours + tag, p.bare + tag) && ok;
            if (limit > 0 && keeper.Mean(p.ours + tag) > limit * keeper.Mean(p.bare + tag))
                ok = false;
        }
    return ok;
}

// ---- two arms timed in turn

// The median of the paired ratios ours[k] / bare[k]: a change in the
// machine's load during one round moves that round's ratio alone, where
// it would move a ratio of means; 0 when the arms have no pair.
inline double MedianPairedRatio(const std::vector<double> &ours, const std::vector<double> &bare)
{
    std::vector<double> ratios;
    for (size_t k = 0; k < ours.size() && k < bare.size(); ++k)
        if (ours[k] > 0 && bare[k] > 0)
            ratios.push_back(ours[k] / bare[k]);
    if (ratios.empty())
        return 0.0;
    std::sort(ratios.begin(), ratios.end());
    const size_t half = ratios.size() / 2;
    return ratios.size() % 2 ? ratios[half] : (ratios[half - 1] + ratios[half]) / 2;
}

// Reports times already taken (seconds) as the iterations of a benchmark
// registered with UseManualTime and Iterations(times.size()).
inline void ReportTimes(benchmark::State &state, const std::vector<double> &times, const char *error = nullptr)
{
    if (error || times.empty()) {
        state.SkipWithError(error ? error : "not timed");
        return;
    }
    size_t k = 0;
    for (auto _ : state)
        state.SetIterationTime(times[k++ % times.size()]);
}

// Prints "<what>: ratio <r> (median of <n> paired ratios; pass mark <p>)";
// false when the arms have no pair or the ratio is above passMark.
inline bool PrintPairedRatio(const char *what, const std::vector<double> &ours, const std::vector<double> &bare,
                             double passMark)
{
    const double ratio = MedianPairedRatio(ours, bare);
    const size_t pairs = std::min(ours.size(), bare.size());
    std::printf("%s: ratio %.2f (median of %zu paired ratios; pass mark %.2f)%s\n", what, ratio, pairs, passMark,
                ratio > 0 && ratio <= passMark ? "" : " FAILED");
    std::fflush(stdout);
    return ratio > 0 && ratio <= passMark;
}

// A step timed in two arms in turn, a round each time, and its pass mark.
struct StepInTurn {
    std::string name;
    double passMark;
    std::vector<double> ours, bare;  // seconds, a round each
};

// Seconds that step() takes; a negative time when it returns false.
template <typename Step>
double Seconds(Step step)
{
    const auto start = std::chrono::steady_clock::now();
    if (!step())
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Registers each arm of each step as a benchmark "<arm>: <step>" that
// reports the step's times, or error when there is one.
inline void RegisterInTurn(const std::vector<StepInTurn> &steps, const std::string &ours, const std::string &bare,
                           const std::string &error)
{
    for (const StepInTurn &s : steps)
        for (const bool isOurs : { true, false })
            benchmark::RegisterBenchmark(((isOurs ? ours : bare) + ": " + s.name).c_str(),
                                         [&s, isOurs, &error](benchmark::State &state) {
                                             ReportTimes(state, isOurs ? s.ours : s.bare,
                                                         error.empty() ? nullptr : error.c_str());
                                         })
                ->Iterations(std::max<size_t>(1, s.ours.size()))
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
}

// Prints every step's ratio, "<step><against>"; false when one did not
// run or is above its pass mark.
inline bool PrintInTurn(const std::vector<StepInTurn> &steps, const std::string &against)
{
    bool ok = true;
    for (const StepInTurn &s : steps)
        ok = PrintPairedRatio((s.name + against).c_str(), s.ours, s.bare, s.passMark) && ok;
    return ok;
}

// Prints the times of the last round of every step that has one.
inline void PrintRound(int round, const std::vector<StepInTurn> &steps)
{
    for (const StepInTurn &s : steps)
        if (!s.ours.empty() && !s.bare.empty())
            std::printf("round %d: %s: %.3f s against %.3f s\n", round, s.name.c_str(), s.ours.back(), s.bare.back());
    std::fflush(stdout);
}

// Rounds of round(k, oursFirst), the arm that goes first changing from
// round to round, each round's times printed after it; false when one
// fails.
template <typename Round>
bool RoundsInTurn(int rounds, const std::vector<StepInTurn> &steps, Round round)
{
    for (int k = 0; k < rounds; ++k) {
        if (!round(k, k % 2 == 0))
            return false;
        PrintRound(k + 1, steps);
    }
    return true;
}

// The steps' benchmarks run and reported, then every step's ratio printed
// ("<step><against>"); the exit code: 1 when there was an error or a
// ratio is above its pass mark.
inline int ReportInTurn(const std::vector<StepInTurn> &steps, const std::string &ours, const std::string &bare,
                        const std::string &against, const std::string &error)
{
    RegisterInTurn(steps, ours, bare, error);
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    if (!error.empty())
        std::printf("%s\n", error.c_str());
    const bool ok = PrintInTurn(steps, against) && error.empty();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

// Takes "--rounds=N" out of the arguments: N (at least 1), else fallback.
inline int TakeRounds(std::vector<char *> *args, int fallback)
{
    int rounds = fallback;
    for (auto it = args->begin(); it != args->end();)
        if (std::strncmp(*it, "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(*it + 9));
            it = args->erase(it);
        } else {
            ++it;
        }
    return rounds;
}

}  // namespace bench_ratio

#endif
