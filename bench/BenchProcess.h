#pragma once
// What the benchmarks that time whole commands share: the program beside the
// benchmarks' folder, wall-clock seconds of a shell command, the peak memory
// of the children waited for, and where the large generated inputs live.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// One run of a program (no shell between): its wall-clock seconds, its own
// peak resident memory and its exit code (-1 when it did not exit).
struct ProgramRun {
    double seconds = 0;
    double peakMiB = 0;
    int exitCode = -1;
};

// Runs args[0] (a path) with the rest as its arguments, its output thrown
// away, with `environment` ("NAME=VALUE") added to this process's.
inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment = {})
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    if (pid < 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = Seconds(start);
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A program built beside this benchmark (gen_listing, gen_arrays).
inline std::string BenchProgram(const std::string& name)
{
    std::error_code ec;
    return (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / name).string();
}

}  // namespace quillon::bench
