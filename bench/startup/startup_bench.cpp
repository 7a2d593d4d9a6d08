// How fast the program shows its window, and how much memory it takes to get
// there, beside a bare window holding the same generated form with none of
// the program's code.
//
// Each run starts the executable offscreen with the first-paint preload,
// which reports the clock at the first painted frame and then quits the
// program cleanly. Time: from just before the process is spawned to that
// frame. Memory: the child's peak resident set over its whole life. Runs
// alternate between the two programs, so drifts in the machine's load hit
// both alike; the first runs of each only warm the caches and are dropped.
//
// Usage: startup_bench [runs]   (default 30 measured runs of each)

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int kWarmUpRuns = 3;
// First frame within 1.25 times the bare form's; memory within 1.10 times.
constexpr double kTimeTarget = 1.25;
constexpr double kMemoryTarget = 1.10;
constexpr long long kGiveUpNs = 60'000'000'000LL;

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

struct Sample {
    double startMs = 0;       // spawn to first painted frame
    double peakKb = 0;        // peak resident set of the whole run
    double paintPeakKb = 0;   // peak resident set up to the first frame
};

struct Program {
    const char *name;
    const char *path;
    std::vector<Sample> samples;
};

// The environment of this process, with the preload's settings on top and
// without anything that would change how the child behaves at start.
std::vector<std::string> childEnvironment(const std::string &report)
{
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string key = text.substr(0, text.find('='));
        if (key == "LD_PRELOAD" || key == "QT_QPA_PLATFORM" || key.rfind("CPC_FIRSTPAINT", 0) == 0)
            continue;
        env.push_back(text);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back(std::string("LD_PRELOAD=") + CPC_FIRSTPAINT);
    env.push_back("CPC_FIRSTPAINT_OUT=" + report);
    return env;
}

bool runOnce(Program &program, const std::string &report, bool keep)
{
    unlink(report.c_str());
    std::vector<std::string> env = childEnvironment(report);
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program.path;
    char *argv[] = {path.data(), nullptr};

    // The child's output would only add terminal time to the measurement.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t child = 0;
    const long long started = monotonicNs();
    const int error = posix_spawn(&child, program.path, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.path, std::strerror(error));
        return false;
    }

    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR) {
            std::perror("wait4");
            return false;
        }
        if (monotonicNs() - started > kGiveUpNs) {
            std::fprintf(stderr, "%s never painted; stopped\n", program.name);
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            return false;
        }
        const timespec pause{0, 200'000};
        nanosleep(&pause, nullptr);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", program.name, status);
        return false;
    }

    long long paintedNs = 0;
    long paintRssKb = 0;
    std::ifstream in(report);
    if (!(in >> paintedNs >> paintRssKb)) {
        std::fprintf(stderr, "%s reported no painted frame\n", program.name);
        return false;
    }
    if (keep)
        program.samples.push_back({double(paintedNs - started) / 1e6, double(usage.ru_maxrss), double(paintRssKb)});
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double medianOf(const Program &program, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample &sample : program.samples)
        values.push_back(sample.*field);
    return median(values);
}

}  // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    char folder[] = "/tmp/startup_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string report = std::string(folder) + "/firstpaint";

    Program ours{"Project1", CPC_PROGRAM, {}};
    Program bare{"baseline", CPC_BASELINE, {}};
    bool ok = true;
    for (int i = 0; ok && i < kWarmUpRuns + runs; ++i) {
        const bool keep = i >= kWarmUpRuns;
        // Alternate which goes first, so neither always follows the other.
        Program &first = i % 2 ? ours : bare;
        Program &second = i % 2 ? bare : ours;
        ok = runOnce(first, report, keep) && runOnce(second, report, keep);
    }
    unlink(report.c_str());
    rmdir(folder);
    if (!ok)
        return 1;

    std::printf("start-up to first painted frame, offscreen, median of %d runs each\n", runs);
    std::printf("%-10s %10s %14s %20s\n", "", "time ms", "peak RSS kB", "RSS at paint kB");
    for (const Program *program : {&bare, &ours})
        std::printf("%-10s %10.1f %14.0f %20.0f\n", program->name, medianOf(*program, &Sample::startMs),
                    medianOf(*program, &Sample::peakKb), medianOf(*program, &Sample::paintPeakKb));
    const double timeRatio = medianOf(ours, &Sample::startMs) / medianOf(bare, &Sample::startMs);
    const double memoryRatio = medianOf(ours, &Sample::peakKb) / medianOf(bare, &Sample::peakKb);
    std::printf("ratio time   %.3fx (target at most %.2fx)%s\n", timeRatio, kTimeTarget,
                timeRatio <= kTimeTarget ? "" : "  ABOVE TARGET");
    std::printf("ratio memory %.3fx (target at most %.2fx)%s\n", memoryRatio, kMemoryTarget,
                memoryRatio <= kMemoryTarget ? "" : "  ABOVE TARGET");
    return 0;
}
