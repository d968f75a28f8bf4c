// SPDX-License-Identifier: MIT
#pragma once
// What the benchmark programs share: the console report, which also keeps the
// fastest repetition of each case (the least disturbed by other load on the
// machine) for the ratios printed at the end, and a start that interleaves the
// repetitions so that background load spreads evenly over both sides.

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

class FastestRunReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved report stays plain text.
    FastestRunReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !skipped(run)) {
                std::string name = run.run_name.function_name;
                if (!run.run_name.args.empty()) {
                    name += "/" + run.run_name.args;
                }
                const double time = run.GetAdjustedCPUTime();
                const auto [it, added] = fastest_.emplace(name, time);
                it->second = std::min(it->second, time);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The fastest time of a case ("BM_Name" or "BM_Name/arg"), in its own unit.
    std::optional<double> Fastest(const std::string& name) const {
        const auto it = fastest_.find(name);
        return it == fastest_.end() ? std::nullopt : std::optional<double>(it->second);
    }

    // "label = ratio  (measured vs baseline)", when both cases ran.
    void PrintRatio(const char* label, const std::string& measured, const std::string& baseline,
                    const char* unit) const {
        const auto a = Fastest(measured);
        const auto b = Fastest(baseline);
        if (a && b) {
            std::printf("%s = %.3f  (%.3f vs %.3f %s)\n", label, *a / *b, *a, *b, unit);
        }
    }

private:
    // A run that stopped with an error (or, from Google Benchmark 1.8, was
    // skipped) has no time worth keeping; 1.7 names that error_occurred.
    template <class R> static bool skipped(const R& run) {
        if constexpr (requires { run.skipped; }) {
            return static_cast<bool>(run.skipped);
        } else {
            return run.error_occurred;
        }
    }

    std::map<std::string, double> fastest_;
};

// benchmark::Initialize with interleaved repetitions; false on an unknown argument.
inline bool InitializeInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}
