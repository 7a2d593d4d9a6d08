// A preload library for measuring and smoke-testing the real executable from
// the outside, without a line of test code in the program itself.
//
// Loaded with LD_PRELOAD, it interposes QBackingStore::flush, through which
// every painted frame reaches the screen. At the first flush it writes
//   <CLOCK_MONOTONIC nanoseconds> <peak RSS kB so far>
// to the file named by CPC_FIRSTPAINT_OUT, and, unless CPC_FIRSTPAINT_STAY is
// set, asks the application to quit through its normal shutdown path.

#include <QBackingStore>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPoint>
#include <QRegion>
#include <QWindow>

#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
bool reported = false;

void report()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (const char *path = std::getenv("CPC_FIRSTPAINT_OUT")) {
        if (FILE *out = std::fopen(path, "w")) {
            std::fprintf(out, "%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                         usage.ru_maxrss);
            std::fclose(out);
        }
    }
    if (!std::getenv("CPC_FIRSTPAINT_STAY") && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
}  // namespace

void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
{
    using Flush = void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &);
    static const auto original =
        reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    if (original)
        original(this, region, window, offset);
    if (!reported) {
        reported = true;
        report();
    }
}
