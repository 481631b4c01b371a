#include "services/qt/QtPictureLoader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "services/Dialogs.h"
#include "services/core/RegularFile.h"
#include "services/qt/PictureDecode.h"
#include "services/qt/PictureStructure.h"

extern char** environ;

namespace qelvo {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// How much slower a helper built with the address sanitizer decodes: 1.2 to 1.4 times on the photos
// kPictureWork rests on (the decoders are Qt's, built without it), with room.
constexpr int kSanitizerSlowing = 2;
// How often the helper's processor time is looked at while it works.
constexpr int kLookEveryMs = 10;
// How often the event loop looks at a helper that works unwatched (started early) or is to be reaped.
constexpr int kTendEveryMs = 50;

// What tells one version of a file from another: a picture decoded from it is used again only while
// these stay the same.
QtPictureLoader::FileVersion fileVersion(const struct stat& st) {
    return {quint64(st.st_dev),        quint64(st.st_ino),         qint64(st.st_size),
            qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
            qint64(st.st_ctim.tv_nsec)};
}

Picture pictureOf(const QString& path, const QImage& image) {
    return std::make_shared<const PictureData>(PictureData{path, image.size(), QVariant::fromValue(image)});
}

// A process's peak resident memory and its threads while it still runs; left as they are once it has
// ended (an ended process has no memory to tell).
void costOf(pid_t pid, qint64& peakBytes, int& threads) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return;
    const auto number = [](const QByteArray& line) {
        return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    };
    qint64 peak = -1, count = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) peak = number(line) * 1024;
        if (line.startsWith("Threads:")) count = number(line);
    }
    if (peak < 0) return;
    peakBytes = peak;
    threads = int(count);
}

// The bytes of pixels the head of an answer promises after it, checked: a picture no larger than the
// use, in a format and layout this side knows. 0 for the answer "no picture", -1 for a head that makes
// no sense.
qint64 pixelsPromised(const PictureAnswer& head, const PictureUse& use) {
    if (std::memcmp(head.tag, PictureAnswer().tag, sizeof head.tag) != 0) return -1;
    if (head.width == 0 && head.height == 0 && head.format == 0 && head.bytesPerLine == 0 && head.whole == 0)
        return 0;
    if (head.width <= 0 || head.height <= 0 || (head.whole != 0 && head.whole != 1)) return -1;
    const QSize size(head.width, head.height);
    if (decodedSize(size, use) != size || qint64(head.bytesPerLine) != qint64(head.width) * 4 ||
        qint64(head.bytesPerLine) * head.height > kPictureMemory ||
        (head.format != QImage::Format_RGB32 && head.format != QImage::Format_ARGB32 &&
         head.format != QImage::Format_ARGB32_Premultiplied))
        return -1;
    return qint64(head.bytesPerLine) * head.height;
}

// How long the answer that begins with `heard` is: its head, then the pixels the head promises.
qint64 answerLength(const QByteArray& heard, const PictureUse& use) {
    PictureAnswer head;
    if (heard.size() < qsizetype(sizeof head)) return sizeof head;
    std::memcpy(&head, heard.constData(), sizeof head);
    return qint64(sizeof head) + std::max<qint64>(pixelsPromised(head, use), 0);
}

// The helper's answer, read and checked: a picture no larger than the use, in a format and layout
// this side knows, with every byte its header promises. `said` tells whether the helper answered at
// all: a sound answer of no picture, or a picture. Anything else is no picture, and says nothing.
QImage answerOf(const std::function<bool(char*, qint64)>& read, const PictureUse& use, bool& whole,
                bool& said) {
    said = false;
    PictureAnswer head;
    if (!read(reinterpret_cast<char*>(&head), sizeof head)) return {};
    const qint64 pixels = pixelsPromised(head, use);
    if (pixels <= 0) {
        said = pixels == 0;
        return {};
    }
    QImage image(QSize(head.width, head.height), QImage::Format(head.format));
    if (image.isNull() || image.bytesPerLine() != head.bytesPerLine || image.sizeInBytes() != pixels ||
        !read(reinterpret_cast<char*>(image.bits()), pixels))
        return {};
    whole = head.whole == 1;
    said = true;
    return image;
}

// Whether a helper that could not be started would start another time, the process or the machine
// being short of something now; otherwise it cannot be run as installed.
bool shortOfSomething(int error) {
    return error == EAGAIN || error == ENOMEM || error == EMFILE || error == ENFILE || error == E2BIG ||
           error == ETXTBSY;
}

// The exit status the dynamic loader ends a program with when it cannot load it: a library gone, of
// another version, or unreadable. The helper's own ends are 0 (answered) and 1 (left alone), and a
// fault in it is a signal, so this one never comes from a picture.
constexpr int kCannotLoadStatus = 127;

// The signals a fault inside the helper ends it with: a decoder the file crashed, or one that gave
// up on its memory. Any other signal came from outside (the out-of-memory killer, a kill by hand).
bool crashSignal(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGABRT;
}

// How a helper whose answer has ended short ended, reaped: waited for without blocking, a little
// while, as its end follows the pipe's closing at once; false when it has not ended by then.
bool endOf(pid_t pid, int& status) {
    const auto start = Clock::now();
    for (useconds_t pause = 100;; pause = std::min<useconds_t>(pause * 2, 10000)) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return true;
        if ((ended < 0 && errno != EINTR) || Clock::now() - start > kPictureEndWait) return false;
        ::usleep(pause);
    }
}

QString signalName(int signal) {
    return QStringLiteral("signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(::strsignal(signal)));
}

// The helper started on `file` for `use`, its output on `out`; 0 when it cannot be started.
pid_t spawnHelper(const QString& helper, int file, int out, const PictureUse& use) {
    const QByteArray program = QFile::encodeName(helper);
    QList<QByteArray> arguments{program};
    for (const QString& argument : useArguments(use)) arguments << argument.toLatin1();
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Our environment, and who we are: the helper ends with us, and checks that it was not left
    // alone before it could ask for that.
    QByteArray parent = kPictureParentVariable + QByteArray("=") + QByteArray::number(::getpid());
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith(kPictureParentVariable + QByteArray("="))) environment.push_back(*e);
    environment.push_back(parent.data());
    environment.push_back(nullptr);

    // The file as its standard input, the pipe as its output, nothing else of ours: every other
    // descriptor is closed, should one not be marked close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, file, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // No signal blocked or ignored as the program may have them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed =
        ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    errno = failed;
    return failed ? 0 : pid;
}

}  // namespace

void QtPictureLoader::Watch::start(int pid, microseconds work, microseconds stall) {
    work_ = work;
    stall_ = stall;
    progressed_ = Clock::now();
    if (::clock_getcpuclockid(pid, &clock_) != 0) clock_ = -1;
}

bool QtPictureLoader::Watch::read(int pipe, char* data, qint64 size) {
    bool heard = false;
    while (size > 0) {
        if (!working(heard)) return false;
        const ssize_t n = ::read(pipe, data, size_t(size));
        if (n > 0) {
            data += n;
            size -= n;
            heard = true;
            continue;
        }
        // Nothing there yet (the pipe does not block): a little wait for more, or for the pipe's end.
        // Only a read that failed says so; one that gave nothing is the end, whatever errno holds.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd in{pipe, POLLIN, 0};
            heard = ::poll(&in, 1, kLookEveryMs) > 0 && (in.revents & POLLIN);
            continue;
        }
        ended = n == 0;
        return false;
    }
    return true;
}

bool QtPictureLoader::Watch::take(int pipe, QByteArray& into, qint64 most) {
    bool heard = false;
    while (into.size() < most) {
        const qsizetype had = into.size();
        into.resize(had + qsizetype(std::min<qint64>(most - had, 1 << 20)));
        const ssize_t n = ::read(pipe, into.data() + had, size_t(into.size() - had));
        into.resize(had + qsizetype(std::max<ssize_t>(n, 0)));
        if (n > 0) {
            heard = true;
        } else if (n < 0 && errno == EINTR) {
        } else {
            // Nothing more for now (the pipe does not block), or its end.
            ended = ended || n == 0;
            break;
        }
    }
    return working(heard);
}

microseconds QtPictureLoader::Watch::used() {
    timespec t{};
    if (clock_ == clockid_t(-1) || ::clock_gettime(clock_, &t) != 0) return used_;
    used_ = std::max(used_, std::chrono::duration_cast<microseconds>(std::chrono::seconds(t.tv_sec) +
                                                                     std::chrono::nanoseconds(t.tv_nsec)));
    return used_;
}

bool QtPictureLoader::Watch::working(bool heard) {
    const microseconds before = used_;
    if (used() > work_) overBudget = true;
    const auto now = Clock::now();
    if (heard || used_ > before) progressed_ = now;
    if (now - progressed_ > stall_) stalled = true;
    return !overBudget && !stalled;
}

QString pictureHelperFor(const QString& program) {
    const QDir folder = QFileInfo(program).dir();
    const QString beside = folder.filePath(QStringLiteral("qelvo-picture"));
#ifdef QELVO_PICTURE_HELPER_FROM_PROGRAM
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral(QELVO_PICTURE_HELPER_FROM_PROGRAM "/qelvo-picture")));
    if (::access(QFile::encodeName(beside).constData(), X_OK) != 0 &&
        ::access(QFile::encodeName(installed).constData(), X_OK) == 0)
        return installed;
#endif
    return beside;
}

QString pictureHelperPath() {
    return pictureHelperFor(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
}

QtPictureLoader::QtPictureLoader(std::chrono::milliseconds work, QString helper,
                                 std::chrono::milliseconds stall)
    : work_(work), stall_(stall), helper_(std::move(helper)) {
    tending_.setInterval(kTendEveryMs);
    QObject::connect(&tending_, &QTimer::timeout, &tending_, [this] { tend(); });
}

QtPictureLoader::~QtPictureLoader() {
    for (Early& early : early_) dismiss(early.helper);
    reapEnded();
}

std::chrono::milliseconds QtPictureLoader::defaultWork() {
    return kAddressSanitized ? kPictureWork * kSanitizerSlowing : kPictureWork;
}

void QtPictureLoader::reapEnded() {
    std::erase_if(unreaped_, [](int pid) {
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        return ended != 0;  // reaped, or no child of ours any more
    });
}

void QtPictureLoader::tend() {
    for (Early& early : early_)
        if (early.helper.pipe >= 0) hear(early.helper, early.use);
    reapEnded();
    const bool watching =
        std::ranges::any_of(early_, [](const Early& early) { return early.helper.pipe >= 0; });
    if (!watching && unreaped_.empty()) tending_.stop();
}

void QtPictureLoader::tendSoon() {
    // Only a thread with an event loop can tend; elsewhere the next load and the end reap.
    if (!tending_.isActive() && tending_.thread()->eventDispatcher()) tending_.start();
}

void QtPictureLoader::hear(Helper& helper, const PictureUse& use) {
    Watch& watch = helper.watch;
    // The head first, then as much of what it promises as has come.
    bool going = true;
    qint64 length = answerLength(helper.heard, use);
    while (going && helper.heard.size() < length) {
        const qsizetype had = helper.heard.size();
        going = watch.take(helper.pipe, helper.heard, length);
        length = answerLength(helper.heard, use);
        if (helper.heard.size() == had) break;
        if (helper.heard.size() < length) helper.heard.reserve(qsizetype(length));
    }
    if (helper.heard.size() >= length) {
        // Said all it has to say: its work is done whatever the clock says since.
        costOf(helper.pid, helper.peak, helper.threads);
        helper.answered = true;
        dismiss(helper);
        return;
    }
    int status = 0;
    if (watch.ended && ::waitpid(helper.pid, &status, WNOHANG) == helper.pid) {
        // Its answer ended short, and so did it: how is for the load to tell.
        helper.status = status;
        ::close(std::exchange(helper.pipe, -1));
    } else if (!going) {
        dismiss(helper);
    }
}

void QtPictureLoader::tellCannotRun(const QString& why) {
    if (std::exchange(cannotRunTold_, true)) return;
    std::fprintf(stderr, "qelvo: cannot run the picture helper %s: %s\n", qPrintable(helper_),
                 qPrintable(why));
    if (dialogs_)
        dialogs_->MsgBox(QStringLiteral("找不到或无法运行图片助手程序：") +
                             QDir::toNativeSeparators(helper_) + QChar(13) +
                             QStringLiteral("请重新安装本游戏。"),
                         vbCritical);
}

QtPictureLoader::Helper QtPictureLoader::start(int file, const PictureUse& use) {
    Helper helper;
    helper.start = Clock::now();
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        helper.error = errno;
        return helper;
    }
    // Room for a picture of a few hundred pixels square in one go. Our end is read as far as it holds
    // and waited on in between; the helper's end blocks.
    ::fcntl(pipe[0], F_SETPIPE_SZ, 1 << 20);
    ::fcntl(pipe[0], F_SETFL, ::fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
    helper.pid = spawnHelper(helper_, file, pipe[1], use);
    const int spawnError = errno;
    ::close(pipe[1]);
    if (helper.pid == 0) {
        ::close(pipe[0]);
        helper.spawnFailed = true;
        helper.error = spawnError;
        return helper;
    }
    ++started_;
    helper.pipe = pipe[0];
    helper.watch.start(helper.pid, work_, stall_);
    return helper;
}

void QtPictureLoader::dismiss(Helper& helper) {
    if (helper.pipe < 0) return;
    ::kill(helper.pid, SIGKILL);
    unreaped_.push_back(helper.pid);
    ::close(std::exchange(helper.pipe, -1));
    reapEnded();
    tendSoon();
}

QtPictureLoader::Verdict QtPictureLoader::finish(Helper& helper, const QString& path, const PictureUse& use,
                                                 Picture& picture, bool& whole, QString& cause) {
    last_ = Decode{};
    last_.pid = helper.pid;
    Watch& watch = helper.watch;
    bool said = false;
    // What an early helper said before the load came is read first, then the pipe while it is open: a
    // helper given up on while it worked unwatched by a load has nothing more to say.
    qsizetype taken = 0;
    const auto read = [&](char* data, qint64 size) {
        const qint64 part = std::min<qint64>(size, helper.heard.size() - taken);
        std::memcpy(data, helper.heard.constData() + taken, size_t(part));
        taken += qsizetype(part);
        return part == size || (helper.pipe >= 0 && watch.read(helper.pipe, data + part, size - part));
    };
    const QImage image = answerOf(read, use, whole, said);
    helper.heard = QByteArray();
    last_.answered = std::chrono::duration_cast<microseconds>(Clock::now() - helper.start);
    // An early helper ended is read no more: its process id may be another's by now.
    if (helper.answered || helper.status) {
        last_.peakBytes = helper.peak;
        last_.threads = helper.threads;
    } else {
        costOf(helper.pid, last_.peakBytes, last_.threads);
    }
    last_.work = watch.used();
    last_.overBudget = watch.overBudget;
    last_.stalled = watch.stalled;
    // An answer that ended short: how the helper ended tells whose fault it was.
    int status = helper.status.value_or(0);
    bool reaped = helper.status.has_value();
    if (!reaped && !said && watch.ended && helper.pipe >= 0 && endOf(helper.pid, status)) {
        reaped = true;
        ::close(std::exchange(helper.pipe, -1));
    }
    // Done with, whatever it answered: killed at once, and reaped now if it has ended, or later.
    if (!reaped) dismiss(helper);
    last_.gone = std::chrono::duration_cast<microseconds>(Clock::now() - helper.start);
    if (!image.isNull()) {
        picture = pictureOf(path, image);
        return Verdict::Picture;
    }
    if (said) return Verdict::NoPicture;
    if (watch.overBudget) return Verdict::FileFault;
    if (watch.stalled) {
        cause = QStringLiteral("the picture helper made no progress for %1 s")
                    .arg(std::chrono::duration<double>(stall_).count());
    } else if (reaped && WIFSIGNALED(status)) {
        if (crashSignal(WTERMSIG(status))) return Verdict::FileFault;
        cause =
            QStringLiteral("the picture helper was ended from outside by ") + signalName(WTERMSIG(status));
    } else if (reaped && WEXITSTATUS(status) == kCannotLoadStatus) {
        cause =
            QStringLiteral("the dynamic loader could not load it (exit status %1)").arg(kCannotLoadStatus);
        return Verdict::Broken;
    } else if (reaped) {
        cause = QStringLiteral("the picture helper ended without an answer (exit status %1)")
                    .arg(WEXITSTATUS(status));
    } else if (watch.ended) {
        cause = QStringLiteral("the picture helper's answer ended short");
    } else {
        cause = QStringLiteral("the picture helper's answer made no sense");
    }
    return Verdict::Elsewhere;
}

int QtPictureLoader::openSound(const QString& path, FileVersion& version) {
    // Opened by us, not by a reader, so a FIFO or device under the name is refused before any read.
    errno = 0;
    const int file = openRegularFile(path);
    if (file < 0) {
        // A file that would not open (no permission to read it, gone since it was picked, or the process
        // short of descriptors) says nothing of what it holds: errno names the cause. A name that is
        // no regular file leaves errno at 0.
        return -1;
    }
    struct stat st {};
    // A file larger than a decode may take is not read at all.
    if (::fstat(file, &st) != 0 || st.st_size > kPictureMemory) {
        ::close(file);
        errno = 0;
        return -1;
    }
    version = fileVersion(st);
    return file;
}

void QtPictureLoader::expect(const QString& path, const PictureUse& asked) {
    const PictureUse use = onScreen(asked, ratio_ ? ratio_() : 1);
    reapEnded();
    FileVersion version{};
    const int file = openSound(path, version);
    if (file < 0) return;
    const auto same = [&](const FileVersion& v, const PictureUse& u) { return v == version && u == use; };
    const auto kept = kept_.find(path);
    const bool known = kept != kept_.end() && std::ranges::any_of(kept->second, [&](const Kept& k) {
                           return same(k.version, k.use) && (k.refused || !k.picture.expired());
                       });
    const bool started =
        std::ranges::any_of(early_, [&](const Early& e) { return e.path == path && same(e.version, e.use); });
    if (!known && !started)
        if (const Helper helper = start(file, use); helper.pid != 0) {
            early_.push_back({path, version, use, helper});
            tendSoon();
        }
    ::close(file);
}

namespace {

// A use that shows the whole picture stretched to a box, its proportions lost: its picture at a larger
// box, brought down, is what a decode for it gives.
bool stretchesWhole(const PictureUse& use) {
    return use.shown.isValid() && !use.clipped && !use.keepsProportion;
}

}  // namespace

Picture QtPictureLoader::load(const QString& path, const PictureUse& asked) {
    const PictureUse use = onScreen(asked, ratio_ ? ratio_() : 1);
    blamesFile_ = false;
    reapEnded();
    // A failure outside the file, told in one line; the file's own is told by its caller.
    const auto elsewhere = [&](const QString& cause) {
        std::fprintf(stderr, "qelvo: no picture from %s now: %s\n", qPrintable(path), qPrintable(cause));
        return nullptr;
    };
    FileVersion version{};
    const int file = openSound(path, version);
    if (file < 0) {
        if (errno == 0) {
            blamesFile_ = true;
            return nullptr;
        }
        return elsewhere(QStringLiteral("cannot open the file: ") +
                         QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Pictures no one holds any more are let go, and so is all that was kept of other versions.
    for (auto entry = kept_.begin(); entry != kept_.end();) {
        std::erase_if(entry->second, [&](const Kept& k) {
            return (!k.refused && k.picture.expired()) || (entry->first == path && !(k.version == version));
        });
        entry = entry->second.empty() ? kept_.erase(entry) : std::next(entry);
    }
    std::vector<Kept>& kept = kept_[path];
    const auto keep = [&](Picture picture, bool whole) {
        kept.push_back({version, use, picture, !picture, whole});
        blamesFile_ = !picture;
        return picture;
    };
    for (const Kept& k : kept)
        if (k.use == use) {
            ::close(file);
            blamesFile_ = k.refused;
            return k.picture.lock();
        }
    // The file's picture, still held at its own size (as the card back, say), is brought to this use
    // without decoding the file a second time.
    for (const Kept& k : kept)
        if (const Picture held = k.whole ? k.picture.lock() : nullptr) {
            ::close(file);
            const QImage image = held->payload.value<QImage>();
            const QSize wanted = decodedSize(image.size(), use);
            if (!wanted.isValid()) return keep(nullptr, false);
            return keep(pictureOf(path, broughtTo(image, wanted, use.clipped)), wanted == image.size());
        }
    // The whole file stretched to a box at least as large as this use's serves it too: both are the
    // whole picture brought to a box (the table's background and its swatch, say).
    for (const Kept& k : kept)
        if (stretchesWhole(k.use) && stretchesWhole(use) && k.use.largest == use.largest)
            if (const Picture held = k.picture.lock(); held && use.shown.width() <= held->size.width() &&
                                                       use.shown.height() <= held->size.height()) {
                ::close(file);
                return keep(pictureOf(path, broughtTo(held->payload.value<QImage>(), use.shown, false)),
                            false);
            }
    bool whole = false;
    Picture picture;
    // A helper started early on this very file version and use is what this load waits for; one
    // started for anything else of the file is not.
    Helper helper;
    std::erase_if(early_, [&](Early& early) {
        if (early.path != path) return false;
        if (early.version == version && early.use == use && helper.pid == 0)
            helper = early.helper;
        else
            dismiss(early.helper);
        return true;
    });
    const bool expected = helper.pid != 0;
    if (!expected) helper = start(file, use);
    ::close(file);
    QString cause;
    if (helper.pid == 0) {
        // What keeps it from starting is this process's or the machine's state of now, or else the
        // installation's.
        const QString why = QString::fromLocal8Bit(std::strerror(helper.error));
        if (!helper.spawnFailed || shortOfSomething(helper.error))
            return elsewhere(QStringLiteral("cannot start the picture helper now: ") + why);
        tellCannotRun(why);
        return nullptr;
    }
    const Verdict verdict = finish(helper, path, use, picture, whole, cause);
    last_.expected = expected;
    if (verdict == Verdict::Broken) {
        tellCannotRun(cause);
        return nullptr;
    }
    // Only an answer is kept. A decode past its budget or a crash is the file's fault, but says
    // nothing for sure of the next try; anything else says nothing of the file at all.
    if (verdict == Verdict::FileFault) {
        blamesFile_ = true;
        return nullptr;
    }
    if (verdict == Verdict::Elsewhere) return elsewhere(cause);
    return keep(std::move(picture), whole);
}

}  // namespace qelvo
