// qelvo-picture: decodes one picture file for the picture loader (services/qt/QtPictureLoader), in a
// process of its own so the loader can end it at once when it works past its budget. The file comes
// as standard input (opened by the loader, a regular file), the use as the arguments; the answer
// (services/qt/PictureDecode.h) goes to standard output. Then it waits until the loader has read what
// it wants of it (the loader reads its peak memory and threads) and closes the pipe, or ends it. It
// ends with the loader's process: killed by the kernel when that ends, or at once should it have ended
// already.
// Its memory is capped (RLIMIT_DATA) at the decode's budget, with room for Qt's own data and for every
// thread it has (the few Qt shares its image work out on), whatever the Qt, processors and stack limit.
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringList>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "services/qt/PictureDecode.h"
#include "services/qt/PictureStructure.h"
#include "services/qt/QtPictureLoader.h"

#if defined(__SANITIZE_ADDRESS__)
#define QELVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QELVO_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using namespace qelvo;

bool writeAll(const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(std::min<qint64>(size, 1 << 20)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// The answer, then a wait for the loader to close its end (poll tells an error on a pipe nobody
// reads), never longer than a while should the loader not be there.
[[noreturn]] void answer(const DecodedPicture& decoded) {
    PictureAnswer head;
    const QImage& image = decoded.image;
    if (!image.isNull()) {
        head.width = image.width();
        head.height = image.height();
        head.format = qint32(image.format());
        head.bytesPerLine = qint32(image.bytesPerLine());
        head.whole = decoded.whole ? 1 : 0;
    }
    if (writeAll(reinterpret_cast<const char*>(&head), sizeof head) && !image.isNull())
        writeAll(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    pollfd out{STDOUT_FILENO, 0, 0};
    while (::poll(&out, 1, 10000) < 0 && errno == EINTR) {
    }
    // No destructors, no exit handlers: Qt's plugins stay loaded as they are.
    ::_exit(0);
}

// Qt's image scaling, conversion and drawing share their rows out on a pool of threads: Qt 6.4's
// global pool, and from Qt 6.6 on a pool of Qt Gui's own, made on its first use and up to 8 threads.
// Either starts a thread for each processor the machine reports (up to its own cap), each with a stack
// the size of the player's stack limit: on a machine of many processors, or under a raised limit,
// those stacks alone pass the memory ceiling, a thread cannot start, and the work given to it is never
// done. So every thread the helper has, whoever starts it, gets a stack of its own size (glibc's
// default for a new thread, set before any starts); Qt Gui's pool is turned off, its work done on the
// thread that asks; and the global pool keeps to kPictureThreads. That is all the threads the helper
// has on any Qt and machine, and the ceiling counts them. A pool thread's work is a loop over rows with
// small buffers on its stack: 64 KiB was enough for every decode tried, 32 KiB overflowed converting
// 16-bit pixels.
constexpr qint64 kThreadStack = qint64(1) << 20;
// Each thread's stack, and the malloc arena glibc gives a thread's first allocation (about 128 KiB of
// it is used in a decode).
constexpr qint64 kThreadMemory = kThreadStack + (qint64(1) << 20);

void boundThreads() {
    pthread_attr_t attributes;
    if (::pthread_getattr_default_np(&attributes) == 0) {
        ::pthread_attr_setstacksize(&attributes, size_t(kThreadStack));
        ::pthread_setattr_default_np(&attributes);
        ::pthread_attr_destroy(&attributes);
    }
    // Read once, when Qt Gui first asks for its pool: no image has been touched yet.
    ::setenv("QT_NO_GUI_THREADPOOL", "1", 1);
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::clamp(pool->maxThreadCount(), 1, kPictureThreads));
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Killed by the kernel when the process that started us ends; if it has ended already (before we could
// ask), we were handed to another parent, and end now. Run by hand, with no parent named, it goes on.
// (The helper ends only with 0 and 1: 127 is the dynamic loader's, which the loader tells as a helper
// that cannot be run.)
void endWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const char* parent = std::getenv(kPictureParentVariable);
    if (parent && std::atoll(parent) != ::getppid()) ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // First, before anything could start a thread.
    boundThreads();
    endWithParent();
    // A player's file may make Qt's readers warn at length: the terminal is not the place for it.
    qInstallMessageHandler(quiet);
#ifndef QELVO_ADDRESS_SANITIZER
    // Beyond the decode's budget, with room for Qt's own data and the threads: an allocation
    // past it fails, and the process ends without a picture rather than take the machine's memory.
    // (The address sanitizer reserves far more address space than this up front.)
    const rlim_t ceiling = rlim_t(kPictureMemory + (qint64(64) << 20) + kPictureThreads * kThreadMemory);
    const rlimit limit{ceiling, ceiling};
    ::setrlimit(RLIMIT_DATA, &limit);
#endif
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    PictureUse use;
    struct stat st {};
    if (!useFromArguments(arguments, use) || ::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size <= 0 || st.st_size > kPictureMemory)
        answer({});
    // Mapped rather than read: the file's pages are read as the check and the decoder come to them, and
    // the decoder reads them there, with no copy of the file beside them.
    void* mapped = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
    if (mapped == MAP_FAILED) answer({});
    answer(
        decodePicture(QByteArray::fromRawData(static_cast<const char*>(mapped), qsizetype(st.st_size)), use));
}
