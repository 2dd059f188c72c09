// startup_timer [--probe PROBE.so] -- PROGRAM [ARGS...]
// Runs the program once and prints one line:
//   exit_ms=T first_frame_ms=F peak_rss_kb=K status=S
// T is the wall time from just before the program is started to its exit; F the
// time to its first presented frame, noted by the preloaded probe (present_probe),
// or -1 without a probe or when no frame was presented; K the program's peak
// resident memory as the kernel counts it (the figure `time -v` prints); S its exit
// status. The launcher's own exit status is 1 when the program did not exit with 0.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

long long NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

int Usage() {
    std::fprintf(stderr, "usage: startup_timer [--probe PROBE.so] -- PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* probe = nullptr;
    int at = 1;
    if (at + 1 < argc && std::strcmp(argv[at], "--probe") == 0) {
        probe = argv[at + 1];
        at += 2;
    }
    if (at >= argc || std::strcmp(argv[at], "--") != 0 || at + 1 >= argc) return Usage();
    char** program = argv + at + 1;

    char noteFile[] = "/tmp/startup_timer.XXXXXX";
    int noteFd = mkstemp(noteFile);
    if (noteFd < 0) {
        std::perror("startup_timer: mkstemp");
        return 1;
    }
    close(noteFd);

    long long start = NowNanoseconds();
    pid_t child = fork();
    if (child < 0) {
        std::perror("startup_timer: fork");
        return 1;
    }
    if (child == 0) {
        if (probe != nullptr) {
            const char* before = std::getenv("LD_PRELOAD");
            std::string preload = before != nullptr && *before != '\0' ? std::string(probe) + ":" + before : probe;
            setenv("LD_PRELOAD", preload.c_str(), 1);
            setenv("MIREFEN_PRESENT_FILE", noteFile, 1);
        }
        execvp(program[0], program);
        std::perror("startup_timer: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("startup_timer: wait4");
        return 1;
    }
    long long end = NowNanoseconds();

    long long presented = 0;
    if (FILE* f = std::fopen(noteFile, "r")) {
        if (std::fscanf(f, "%lld", &presented) != 1) presented = 0;
        std::fclose(f);
    }
    unlink(noteFile);

    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    double firstMs = presented > 0 ? double(presented - start) / 1e6 : -1.0;
    std::printf("exit_ms=%.3f first_frame_ms=%.3f peak_rss_kb=%ld status=%d\n", double(end - start) / 1e6, firstMs,
                usage.ru_maxrss, code);
    return code == 0 ? 0 : 1;
}
