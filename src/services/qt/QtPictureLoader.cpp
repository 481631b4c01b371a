#include "services/qt/QtPictureLoader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "services/core/RegularFile.h"
#include "services/qt/PictureDecode.h"
#include "services/qt/PictureStructure.h"

extern char** environ;

namespace qelvo {

namespace {

using Clock = std::chrono::steady_clock;

// What tells one version of a file from another: a picture decoded from it is used again only while
// these stay the same.
QtPictureLoader::FileVersion fileVersion(const struct stat& st) {
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec)};
}

Picture pictureOf(const QString& path, const QImage& image) {
    return std::make_shared<const PictureData>(PictureData{path, image.size(), QVariant::fromValue(image)});
}

// Reads exactly `size` bytes from the pipe before `until`; false at the deadline, the pipe's end or an
// error.
bool readUntil(int pipe, char* data, qint64 size, Clock::time_point until) {
    while (size > 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd in{pipe, POLLIN, 0};
        const int ready = ::poll(&in, 1, int(std::min<long long>(left, 60000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(pipe, data, size_t(size));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// A process's peak resident memory, while it still runs; -1 once it has ended.
qint64 peakOf(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The helper's answer, read and checked: a picture no larger than the use, in a format and layout
// this side knows, with every byte its header promises. Anything else is no picture.
QImage answerOf(int pipe, const PictureUse& use, Clock::time_point until, bool& whole) {
    PictureAnswer head;
    if (!readUntil(pipe, reinterpret_cast<char*>(&head), sizeof head, until)) return {};
    if (std::memcmp(head.tag, PictureAnswer().tag, sizeof head.tag) != 0 || head.width <= 0 ||
        head.height <= 0 || (head.whole != 0 && head.whole != 1))
        return {};
    const QSize size(head.width, head.height);
    if (decodedSize(size, use) != size || qint64(head.bytesPerLine) != qint64(head.width) * 4 ||
        qint64(head.bytesPerLine) * head.height > kPictureMemory ||
        (head.format != QImage::Format_RGB32 && head.format != QImage::Format_ARGB32 &&
         head.format != QImage::Format_ARGB32_Premultiplied))
        return {};
    QImage image(size, QImage::Format(head.format));
    if (image.isNull() || image.bytesPerLine() != head.bytesPerLine ||
        !readUntil(pipe, reinterpret_cast<char*>(image.bits()), image.sizeInBytes(), until))
        return {};
    whole = head.whole == 1;
    return image;
}

// The helper started on `file` for `use`, its output on `out`; 0 when it cannot be started.
pid_t spawnHelper(const QString& helper, int file, int out, const PictureUse& use) {
    const QByteArray program = QFile::encodeName(helper);
    QList<QByteArray> arguments{program};
    for (const QString& argument : useArguments(use)) arguments << argument.toLatin1();
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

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
    const int failed = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

}  // namespace

QString pictureHelperPath() {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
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

QtPictureLoader::QtPictureLoader(std::chrono::milliseconds deadline, QString helper)
    : deadline_(deadline), helper_(std::move(helper)) {}

Picture QtPictureLoader::decode(int file, const QString& path, const PictureUse& use, bool& whole) {
    const auto start = Clock::now();
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return nullptr;
    // Room for a picture of a few hundred pixels square in one go.
    ::fcntl(pipe[0], F_SETPIPE_SZ, 1 << 20);
    const pid_t pid = spawnHelper(helper_, file, pipe[1], use);
    ::close(pipe[1]);
    if (pid == 0) {
        ::close(pipe[0]);
        if (!std::exchange(helperMissingTold_, true))
            std::fprintf(stderr, "qelvo: cannot start the picture helper %s\n", qPrintable(helper_));
        return nullptr;
    }
    ++started_;
    const QImage image = answerOf(pipe[0], use, start + deadline_, whole);
    last_.answered = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    last_.peakBytes = peakOf(pid);
    // Done with, whatever it answered: ended at once and reaped, so nothing is left to wait for.
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::close(pipe[0]);
    last_.gone = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    return image.isNull() ? nullptr : pictureOf(path, image);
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
    // Opened by us, not by a reader, so a FIFO or device under the name is refused before any read.
    const int file = openRegularFile(path);
    if (file < 0) return nullptr;
    struct stat st {};
    const bool sound = ::fstat(file, &st) == 0 && st.st_size <= kPictureMemory;
    if (!sound) {
        // A file larger than a decode may take is not read at all.
        ::close(file);
        return nullptr;
    }
    const FileVersion version = fileVersion(st);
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
        return picture;
    };
    for (const Kept& k : kept)
        if (k.use == use) {
            ::close(file);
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
    const int startedBefore = started_;
    Picture picture = decode(file, path, use, whole);
    ::close(file);
    // A helper that could not start says nothing of the file: it is asked again next time.
    if (started_ == startedBefore) return nullptr;
    return keep(std::move(picture), whole);
}

}  // namespace qelvo
