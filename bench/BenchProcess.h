#pragma once
// What the benchmarks that time whole commands share: the program beside the
// benchmarks' folder, wall-clock seconds of a shell command, the peak memory
// of the children waited for, and where the large generated inputs live.

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillon::bench {

// $QUILLON_BENCH_DIR/name (default folder /tmp/qbench).
inline std::string BenchFile(const std::string& name)
{
    const char* dir = std::getenv("QUILLON_BENCH_DIR");
    return std::string(dir ? dir : "/tmp/qbench") + "/" + name;
}

inline double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Wall-clock seconds of `command` run by the shell; -1 when it failed.
inline double CommandSeconds(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return Seconds(start);
}

// The program: $QUILLON_BIN, else `quillon` in the folder above this benchmark's.
inline std::string QuillonProgram()
{
    if (const char* bin = std::getenv("QUILLON_BIN")) return bin;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "quillon").string();
}

// Peak resident memory of the largest child waited for so far.
inline double ChildPeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace quillon::bench
