#include "services/qt/QtPictureLoader.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "services/core/RegularFile.h"
#include "services/qt/PictureStructure.h"

namespace qelvo {

namespace {

// Qt's limit on one decode's memory, lowered while a picture is read. A reader that tells no size, or
// the size of something else, is stopped by it before the memory is taken. The limit is the whole
// process's: the first of the loader's decodes lowers it, the last to end puts it back, and none
// changes it while another runs.
class AllocationLimit {
  public:
    explicit AllocationLimit(const PictureUse& use) {
        // Eight bytes a pixel, the widest format a reader decodes to; never above Qt's own limit.
        const qint64 bytes = std::min(qint64(use.largest.width()) * use.largest.height() * 8, kPictureMemory);
        const int megabytes = int(std::max<qint64>((bytes + (1 << 20) - 1) >> 20, 1));
        const std::lock_guard lock(mutex());
        if (users()++ == 0) {
            before() = QImageReader::allocationLimit();
            QImageReader::setAllocationLimit(before() > 0 ? std::min(before(), megabytes) : megabytes);
        }
    }
    ~AllocationLimit() {
        const std::lock_guard lock(mutex());
        if (--users() == 0) QImageReader::setAllocationLimit(before());
    }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

  private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static int& users() {
        static int n = 0;
        return n;
    }
    static int& before() {
        static int limit = 0;
        return limit;
    }
};

// The file's bytes as the reader sees them: once the decode is given up on, every further read
// fails, so the decoder stops at its next read instead of going on through the data.
class StoppableBuffer : public QBuffer {
  public:
    StoppableBuffer(QByteArray* bytes, const std::atomic<bool>& stop) : QBuffer(bytes), stop_(stop) {}

  protected:
    qint64 readData(char* data, qint64 size) override { return stop_ ? -1 : QBuffer::readData(data, size); }

  private:
    const std::atomic<bool>& stop_;
};

// A large picture brought down to the size it is shown at: first quickly to twice that size, so the
// smooth step that follows never copies the whole picture.
QImage shrunk(QImage image, QSize wanted) {
    if (image.width() > 2 * wanted.width() || image.height() > 2 * wanted.height())
        image =
            image.scaled((2 * wanted).boundedTo(image.size()), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture in `bytes` for `use`, or a null image; `whole` tells whether it is the file's picture at
// its own size.
QImage decode(QByteArray bytes, const PictureUse& use, const std::atomic<bool>& stop, bool& whole) {
    if (decodeCost(bytes, use).refused) return {};
    StoppableBuffer buffer(&bytes, stop);
    buffer.open(QIODevice::ReadOnly);
    // The extension of a user's file says little; the bytes decide.
    QImageReader reader(&buffer);
    // The size the header gives is checked before anything is decoded.
    const QSize declared = reader.size();
    bool scaledByReader = false;
    if (declared.isValid()) {
        const QSize wanted = decodedSize(declared, use);
        if (!wanted.isValid()) return {};
        // Only JPEG decodes straight to a smaller size; other readers decode whole and then scale
        // with a copy of the whole picture.
        if (wanted != declared && reader.format() == "jpeg") {
            reader.setScaledSize(wanted);
            scaledByReader = true;
        }
    }
    QImage image;
    {
        const AllocationLimit limit(use);
        image = reader.read();
    }
    if (image.isNull() || stop) return {};
    // What was decoded decides: a header may have told less than the truth, or nothing.
    const QSize wanted = decodedSize(image.size(), use);
    if (!wanted.isValid()) return {};
    whole = !scaledByReader && wanted == image.size();
    if (!scaledByReader && wanted != image.size()) image = shrunk(std::move(image), wanted);
    // Sixteen bits a channel are more than a screen shows, at twice the memory.
    if (image.depth() > 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image;
}

// What tells one version of a file from another: a picture decoded from it is used again only while
// these stay the same.
std::optional<QtPictureLoader::FileVersion> fileVersion(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return QtPictureLoader::FileVersion{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                                        qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
}

Picture pictureOf(const QString& path, const QImage& image) {
    return std::make_shared<const PictureData>(PictureData{path, image.size(), QVariant::fromValue(image)});
}

}  // namespace

// One load's decode, shared by the caller, who may stop waiting, and the thread that decodes.
struct QtPictureLoader::Decode {
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};  // the thread has nothing more to do
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QImage image;
    bool whole = false;
};

QtPictureLoader::QtPictureLoader(std::chrono::milliseconds deadline) : deadline_(deadline) {}

QtPictureLoader::~QtPictureLoader() {
    // Decodes given up on end at their next read.
    for (auto& [thread, job] : givenUp_) thread.join();
}

Picture QtPictureLoader::load(const QString& path, const PictureUse& use) {
    const auto until = std::chrono::steady_clock::now() + deadline_;
    // Decodes given up on earlier that have ended are let go, and so are pictures no one holds.
    std::erase_if(givenUp_, [](auto& given) {
        if (!given.second->ended) return false;
        given.first.join();
        return true;
    });
    std::erase_if(whole_, [](const auto& kept) { return kept.second.picture.expired(); });
    // The file's picture, still held at its own size (as the card back, say), is brought to this use
    // without decoding the file a second time.
    const std::optional<FileVersion> version = fileVersion(path);
    // A file larger than a decode may take is not read at all.
    if (!version || version->size > kPictureMemory) return nullptr;
    if (const auto kept = whole_.find(path); kept != whole_.end() && kept->second.version == *version)
        if (const Picture picture = kept->second.picture.lock()) {
            const QImage image = picture->payload.value<QImage>();
            const QSize wanted = decodedSize(image.size(), use);
            if (!wanted.isValid()) return nullptr;
            return pictureOf(path, wanted == image.size() ? image : shrunk(image, wanted));
        }
    auto job = std::make_shared<Decode>();
    // The file is read and decoded away from the caller's thread: a file whose structure no check
    // tells apart from a sound one holds the caller no longer than the deadline.
    std::thread worker([job, path, use] {
        QImage image;
        bool whole = false;
        // Opened by us, not by the reader, so a FIFO or device under the name is refused before any
        // read; a file grown since it was looked at is not read past what a decode may take.
        if (const std::optional<QByteArray> bytes = readRegularFile(path, kPictureMemory + 1);
            bytes && bytes->size() <= kPictureMemory)
            image = decode(*bytes, use, job->stop, whole);
        const std::lock_guard lock(job->mutex);
        job->image = std::move(image);
        job->whole = whole;
        job->done = true;
        job->finished.notify_all();
        job->ended = true;
    });
    std::unique_lock lock(job->mutex);
    if (!job->finished.wait_until(lock, until, [&] { return job->done; })) {
        job->stop = true;
        lock.unlock();
        givenUp_.emplace_back(std::move(worker), std::move(job));
        return nullptr;
    }
    const QImage image = std::move(job->image);
    const bool whole = job->whole;
    lock.unlock();
    worker.join();
    if (image.isNull()) return nullptr;
    Picture picture = pictureOf(path, image);
    if (whole) whole_[path] = {*version, picture};
    return picture;
}

}  // namespace qelvo
