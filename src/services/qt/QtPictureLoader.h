#pragma once
// Pictures decoded from files within their use (PictureUse), each in a child process (the picture
// helper, qelvo-picture) that is killed once it has used its budget of processor time, or has made no
// progress for a long while: the budget measures the decode's own work, so a busy machine refuses no
// sound picture, and a decode given up on stops at once. The loader opens the file itself (a regular
// file only), the helper checks its structure (PictureStructure) and decodes it no larger than the use
// needs, and the loader checks the answer before it builds a picture. A picture still held is given
// again for the same file and use. Only the helper's answer "no picture" is remembered for the run.
// The file is blamed only for what it causes: that answer, a decode past its budget, or a crash in the
// decoder. A helper stopped or killed from outside, one that makes no progress or answers nonsense,
// and a helper or file that cannot be opened for want of processes, memory or descriptors say
// nothing of the file: one line on standard error names the cause, and the next load tries again. A
// helper that cannot be run at all (it cannot be started, or the dynamic loader ends it for a library
// gone) is told once a run, as a program to reinstall. The window waits for a helper to end only when
// its answer has ended short, since its end tells whose fault that was, and then at most
// kPictureEndWait, the end following the pipe's closing at once; any other helper is killed and
// reaped by a timer soon after, unwaited for. A load said to be coming (expect) has its helper started
// at once, watched by that timer within the same budget, which also reads its answer as it comes: a
// helper done with its work never waits on a full pipe, taken for one making no progress, while a box
// holds the window. The load that asks for that very file version and use takes its answer, and one
// asked for anything else of that file kills it and decodes afresh.
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "services/PictureLoader.h"

namespace qelvo {

// The processor time a decode may take, all its threads together: past it the picture counts as one
// that cannot be read. It rests on the helper's own processor time for the slowest sound pictures,
// stretched to a 1346 x 1132 table, each alone on one core (three runs each):
//   a grainy 7000 x 4700 PNG (33 MP, deflate level 5, 73 MB)      0.97-1.04 s
//   a 6000 x 4000 PNG with a little grain (level 5, 25 MB)        0.52-0.54 s
//   a grainy 24 MP progressive JPEG (quality 92, 11 MB)           0.48 s
//   a grainy 3000 x 3000 PNG of 16 bits a channel (32 MB)         0.43-0.51 s
// Three times the slowest: a sound picture is never near it, on a busy machine or not.
inline constexpr std::chrono::milliseconds kPictureWork{3000};
// How long a helper may go without using the processor or saying anything (asleep on a hung network
// file, say) before it is given up on: far beyond the budget, as no decode waits that long.
inline constexpr std::chrono::milliseconds kPictureStall{10000};

// The picture helper of the program at `program`: beside it (the build tree, the tests), else where
// the install puts it relative to the program's folder.
QString pictureHelperFor(const QString& program);
// The picture helper of the running program.
QString pictureHelperPath();

// Whether this build runs under the address sanitizer, whose helper decodes several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kAddressSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool kAddressSanitized = false;
#endif

// How long the loader waits, once the helper's answer has ended short, to learn how the helper ended.
inline constexpr std::chrono::milliseconds kPictureEndWait{1000};

// The most threads the helper runs beside its own, on any Qt and machine: its image work is shared out
// on them.
inline constexpr int kPictureThreads = 4;

// The environment variable that gives the helper its parent's process id.
inline constexpr char kPictureParentVariable[] = "QELVO_PICTURE_PARENT";

class Dialogs;

class QtPictureLoader : public PictureLoader {
  public:
    // `work` is the decode's budget of processor time (by default kPictureWork, more in a build whose
    // helper runs under the address sanitizer), `stall` how long a helper may make no progress.
    explicit QtPictureLoader(std::chrono::milliseconds work = defaultWork(),
                             QString helper = pictureHelperPath(),
                             std::chrono::milliseconds stall = kPictureStall);
    QtPictureLoader(const QtPictureLoader&) = delete;
    QtPictureLoader& operator=(const QtPictureLoader&) = delete;
    // Reaps, without waiting, any helper killed but not yet ended.
    ~QtPictureLoader() override;

    // The budget of processor time for this build's helper: kPictureWork, times the slowing down of a
    // helper built with the address sanitizer.
    static std::chrono::milliseconds defaultWork();

    // Where a helper that cannot be started is told to the player (once a run), beside the line on
    // standard error.
    void setDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }

    // The caller waits for the decode, processing nothing else meanwhile: a picture is asked for in
    // the middle of a handler, which goes on with it, so no other event may come in between.
    Picture load(const QString& path, const PictureUse& use) override;
    // Starts the helper on the file for the use as the load will ask it (the device ratio of now); a
    // helper that cannot start is told by that load. Until the load comes, the helper is watched from
    // the event loop within the same budget and stall, and killed past them; its answer is read there
    // as it comes, and kept for the load once whole, the helper ended. One whose load never comes ends
    // with the loader at the latest.
    void expect(const QString& path, const PictureUse& use) override;
    bool lastLoadBlamesTheFile() const override { return blamesFile_; }

    // The device pixels to a logical pixel of the screen the pictures are shown on, asked at each
    // load (1 until set): a picture stretched to a box is decoded at the pixels the box covers there.
    void setDeviceRatio(std::function<double()> ratio) { ratio_ = std::move(ratio); }

    // What the last load that started a helper cost: the time to its answer (or until it was given
    // up on), the time until it was killed, its peak memory and its threads (-1 and 0 when it ended
    // before they could be read, as a crash does) and the processor time it had used when it was
    // killed; its process id, whether it was given up on for its budget or for making no progress,
    // and whether it was started before the load asked (expect).
    struct Decode {
        std::chrono::microseconds answered{0}, gone{0};
        qint64 peakBytes = -1;
        int threads = 0;
        std::chrono::microseconds work{0};
        int pid = 0;
        bool overBudget = false, stalled = false, expected = false;
    };
    // How many helpers were started, and the last one's figures.
    int decodesStarted() const { return started_; }
    const Decode& lastDecode() const { return last_; }

    struct FileVersion {
        quint64 device, inode;
        qint64 size, modifiedSeconds, modifiedNanoseconds;
        // Bytes rewritten in place with the same size, their modification time put back, still move
        // the change time on.
        qint64 changedSeconds, changedNanoseconds;
        bool operator==(const FileVersion&) const = default;
    };

  private:
    // One version of a file asked for one use: the picture given while someone holds it, or the
    // refusal. A picture decoded at its own size serves the file's smaller uses without a decode (the
    // card back and its preview).
    struct Kept {
        FileVersion version;
        PictureUse use;
        std::weak_ptr<const PictureData> picture;
        bool refused = false;
        bool whole = false;
    };
    // What a decode came to: a picture; the helper's answer that the file holds none for the use;
    // no picture through the file's fault (a decode past its budget, a crash in the decoder); a helper
    // that cannot be run as installed; or no picture for a cause outside the file, which says nothing
    // of it.
    enum class Verdict { Picture, NoPicture, FileFault, Broken, Elsewhere };
    // The watch over a helper at work: given up on once it has used more processor time than its
    // budget, or has gone `stall` without using any or saying anything.
    class Watch {
      public:
        void start(int pid, std::chrono::microseconds work, std::chrono::microseconds stall);
        // Reads exactly `size` bytes from the pipe; false at the pipe's end (`ended`), an error, or
        // once the helper is given up on.
        bool read(int pipe, char* data, qint64 size);
        // Reads what waits in the pipe, without waiting for more, until `into` holds `most` bytes or
        // the pipe's end (`ended`); false once the helper is given up on. What it reads is progress.
        bool take(int pipe, QByteArray& into, qint64 most);
        // The processor time the helper has used, all its threads together.
        std::chrono::microseconds used();
        bool overBudget = false, stalled = false, ended = false;

      private:
        // False once the helper is given up on; `heard`: it has just said something.
        bool working(bool heard);
        clockid_t clock_ = -1;
        std::chrono::microseconds work_{0}, stall_{0}, used_{0};
        std::chrono::steady_clock::time_point progressed_;
    };
    // A helper at work on a file for a use, its answer to be read from `pipe`; pid 0 when none
    // started, and then `error` tells why.
    struct Helper {
        int pid = 0, pipe = -1, error = 0;
        std::chrono::steady_clock::time_point start;
        bool spawnFailed = false;  // no pid: the helper itself could not be started
        Watch watch;
        // What an early helper has answered so far, read from the event loop. Once it holds the whole
        // answer the helper is done with (`answered`), its peak memory and threads read before it was
        // killed.
        QByteArray heard;
        bool answered = false;
        qint64 peak = -1;
        int threads = 0;
        // How an early helper whose answer ended short ended, reaped from the event loop.
        std::optional<int> status;
    };
    // A helper started for a load said to be coming.
    struct Early {
        QString path;
        FileVersion version;
        PictureUse use;
        Helper helper;
    };
    // The helper started on `file` (its own copy of it) for `use`.
    Helper start(int file, const PictureUse& use);
    // The helper's answer, read within its budget; the helper is then killed, or reaped when it has
    // ended by itself. For a verdict of Elsewhere, `cause` names what stood in the way.
    Verdict finish(Helper& helper, const QString& path, const PictureUse& use, Picture& picture, bool& whole,
                   QString& cause);
    // Kills a helper whose answer is not wanted, without waiting for it to end.
    void dismiss(Helper& helper);
    // The version of the regular file at `path` no larger than a decode may take, opened; -1 otherwise,
    // with errno set when the file could not be opened for a cause outside it (0 when it is the file's).
    static int openSound(const QString& path, FileVersion& version);
    // Tells, once a run, that the helper cannot be run (a broken installation) and `why`.
    void tellCannotRun(const QString& why);
    // Reads what an early helper has answered since, ending it once it has said all, or given up on.
    void hear(Helper& helper, const PictureUse& use);
    // Reaps the helpers killed earlier that have ended since.
    void reapEnded();
    // From the event loop: the early helpers watched, the killed ones reaped; runs while any is left.
    void tend();
    void tendSoon();

    std::chrono::milliseconds work_, stall_;
    QString helper_;
    Dialogs* dialogs_ = nullptr;
    bool cannotRunTold_ = false;
    bool blamesFile_ = false;
    int started_ = 0;
    Decode last_;
    std::vector<int> unreaped_;
    std::vector<Early> early_;
    std::map<QString, std::vector<Kept>> kept_;
    std::function<double()> ratio_;
    QTimer tending_;
};

}  // namespace qelvo
