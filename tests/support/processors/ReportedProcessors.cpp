// Preloaded (LD_PRELOAD) into a process, makes it see the number of processors that
// QELVO_REPORTED_PROCESSORS names, as a machine of that many would report them: the processors it may
// run on (sched_getaffinity, which Qt's QThread::idealThreadCount reads), and those online and
// configured (sysconf, get_nprocs). The process still runs on the processors it has. Without the
// variable, or with no number from 1 to the largest set a mask holds, it reports what the machine says.
#include <dlfcn.h>
#include <sched.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

int reported() {
    const char* text = std::getenv("QELVO_REPORTED_PROCESSORS");
    if (!text) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && n >= 1 && n <= CPU_SETSIZE ? int(n) : 0;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int sched_getaffinity(pid_t pid, size_t size, cpu_set_t* mask) {
    static const auto real = next<int (*)(pid_t, size_t, cpu_set_t*)>("sched_getaffinity");
    const int n = reported();
    const int result = real(pid, size, mask);
    if (n == 0 || result != 0) return result;
    // As the kernel answers a mask too small for its processors.
    if (size_t(n) > size * 8) {
        errno = EINVAL;
        return -1;
    }
    std::memset(mask, 0, size);
    for (int i = 0; i < n; ++i) CPU_SET_S(size_t(i), size, mask);
    return 0;
}

long sysconf(int name) {
    static const auto real = next<long (*)(int)>("sysconf");
    const int n = reported();
    if (n != 0 && (name == _SC_NPROCESSORS_ONLN || name == _SC_NPROCESSORS_CONF)) return n;
    return real(name);
}

int get_nprocs() {
    static const auto real = next<int (*)()>("get_nprocs");
    const int n = reported();
    return n != 0 ? n : real();
}

int get_nprocs_conf() {
    static const auto real = next<int (*)()>("get_nprocs_conf");
    const int n = reported();
    return n != 0 ? n : real();
}

}  // extern "C"
