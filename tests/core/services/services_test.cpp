// The program folder, the random-number generator and the launcher.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <vector>

#include "services/Launcher.h"
#include "services/ProgramFolder.h"
#include "services/Random.h"
#include "services/Settings.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

using testing::TempDir;

// --- ProgramFolder

class ProgramFolderTest : public ::testing::Test {
  protected:
    TempDir dir;
    // Each test gets a fresh temporary folder, with a ProgramFolder built on it.
    ProgramFolder folder{dir.path()};
};

// Only a regular file, or a link that resolves to one, counts. Folders, FIFOs, broken links, links
// to folders and links to devices all give exists false, length -1 and no bytes.
TEST_F(ProgramFolderTest, OnlyRegularFilesCount) {
    const QByteArray content = "0123456789";
    dir.write("plain.txt", content);
    dir.write("empty.txt", {});
    dir.makeDir("folder");
    dir.makeFifo("fifo");
    dir.makeSymlink("link-to-plain", "plain.txt");
    dir.makeSymlink("broken-link", "no-such-file");
    dir.makeSymlink("link-to-folder", "folder");
    dir.makeSymlink("null-device", "/dev/null");

    struct Case {
        const char* name;
        qint64 length;  // -1: no regular file
    };
    const Case cases[] = {
        {"plain.txt", content.size()},
        {"empty.txt", 0},
        {"link-to-plain", content.size()},
        {"folder", -1},
        {"fifo", -1},
        {"broken-link", -1},
        {"link-to-folder", -1},
        {"null-device", -1},
        {"missing.txt", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool regular = c.length >= 0;
        EXPECT_EQ(ProgramFolder::isRegularFile(folder.path(c.name)), regular);
        EXPECT_EQ(folder.exists(c.name), regular);
        EXPECT_EQ(folder.length(c.name), c.length);
        std::optional<QByteArray> bytes;
        // Opening a FIFO for reading blocks until a writer comes, so each read runs under
        // returnsWithoutBlocking.
        EXPECT_TRUE(
            testing::returnsWithoutBlocking([&] { bytes = folder.read(c.name, 100); }, folder.path(c.name)));
        EXPECT_EQ(bytes.has_value(), regular);
        if (regular) {
            EXPECT_EQ(bytes->size(), c.length);
        }
    }
    EXPECT_FALSE(ProgramFolder::isRegularFile("/dev/null"));
    EXPECT_FALSE(ProgramFolder::isRegularFile(""));
}

TEST_F(ProgramFolderTest, ReadStopsAtMaxBytes) {
    // 200 KiB plus 7 bytes, filled with a pattern that varies along the file, so a read from the
    // wrong offset shows up as wrong bytes.
    QByteArray big(200 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    dir.write("big.bin", big);

    // The limits sit at zero, around 64 KiB and around the file's size. Each read must give
    // exactly the first min(limit, size) bytes.
    const qint64 limits[] = {
        0, 1, 10, 64 * 1024, 64 * 1024 + 1, big.size() - 1, big.size(), big.size() + 1000};
    for (qint64 limit : limits) {
        SCOPED_TRACE(limit);
        const auto bytes = folder.read("big.bin", limit);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, big.first(std::min<qint64>(limit, big.size())));
    }
    // A negative limit reads nothing rather than failing.
    EXPECT_EQ(folder.read("big.bin", -5), QByteArray());
}

TEST_F(ProgramFolderTest, WriteAtomicReplacesTheWholeFile) {
    ASSERT_TRUE(folder.writeAtomic("牌局 1.sav", "a long first version of the file"));
    EXPECT_EQ(folder.read("牌局 1.sav", 1000), "a long first version of the file");
    // The second, shorter write must not keep a tail of the first version, so the length drops to
    // 5.
    ASSERT_TRUE(folder.writeAtomic("牌局 1.sav", "short"));
    EXPECT_EQ(folder.read("牌局 1.sav", 1000), "short");
    EXPECT_EQ(folder.length("牌局 1.sav"), 5);

    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"牌局 1.sav"});
}

TEST_F(ProgramFolderTest, WriteAtomicFailsWithoutHarm) {
    // A write onto a folder fails and leaves the folder in place. A write into a missing folder
    // fails without creating that folder.
    dir.makeDir("folder");
    EXPECT_FALSE(folder.writeAtomic("folder", "x"));
    EXPECT_TRUE(QFileInfo(folder.path("folder")).isDir());
    EXPECT_FALSE(folder.writeAtomic("no-such-folder/file", "x"));
    EXPECT_FALSE(folder.exists("no-such-folder/file"));
}

// With standard input closed the lowest free descriptor is 0, and a save's first file gets it: every
// file a save opens, its folder's too (opened to make the rename last), is closed again.
TEST_F(ProgramFolderTest, ASaveWithStandardInputClosedLeavesNoFileOpen) {
    const QString ini = dir.filePath("config/qelvo.ini");
    const std::pair<const char*, std::function<bool()>> saves[] = {
        {"settings file", [&] { return folder.writeAtomic("settings.qlv", "new"); }},
        {"settings store",
         [&] {
             FileSettings(ini).save("ZM", "x");
             return FileSettings(ini).value("ZM") == "x";
         }},
    };
    for (const auto& [name, save] : saves) {
        SCOPED_TRACE(name);
        // The first save runs with standard input still open. Any descriptor set up once and kept
        // is therefore not mistaken for one left open.
        ASSERT_TRUE(save());  // whatever a first save sets up once is set up before
        const int input = ::fcntl(0, F_DUPFD_CLOEXEC, 3);  // -1 when the tests run without one
        ::close(0);
        const bool saved = save();
        // A valid descriptor 0 after the save means a file the save opened is still open.
        const bool leftOpen = ::fcntl(0, F_GETFD) != -1;
        // Standard input is restored from its copy so that later tests find it as before.
        if (input >= 0) {
            ::dup2(input, 0);
            ::close(input);
        }
        EXPECT_TRUE(saved);
        EXPECT_FALSE(leftOpen);
    }
    EXPECT_EQ(folder.read("settings.qlv", 100), "new");
}

// A program folder whose executable's folder is writable or not at will: even root cannot be kept out
// of a folder by its permissions.
class LockableFolder : public ProgramFolder {
  public:
    LockableFolder(QString folder, QString dataFolder, bool writable)
        : ProgramFolder(std::move(folder), std::move(dataFolder)), writable_(writable) {}

  protected:
    // A false flag makes every folder unwritable, whatever the base check says. A true flag defers
    // to the base check.
    bool canWriteIn(const QString& f) const override { return writable_ && ProgramFolder::canWriteIn(f); }

  private:
    bool writable_;
};

TEST(ProgramFolderLookup, ReadsTheDataFolderFirstAndWritesWhereTheFileIsReadBack) {
    enum Entry { None, File, Folder };
    struct Case {
        Entry inData, beside;
        bool writable;
        const char* read;     // whose copy is read: "data", "exe", or "" for none
        const char* written;  // the folder written to: "data" or "exe"
    };
    const Case cases[] = {
        {None, None, true, "", "exe"},      {None, None, false, "", "data"},
        {None, File, true, "exe", "exe"},   {None, File, false, "exe", "data"},
        {File, None, true, "data", "data"}, {File, None, false, "data", "data"},
        {File, File, true, "data", "data"}, {File, File, false, "data", "data"},
        {Folder, File, true, "exe", "exe"}, {Folder, None, false, "", "data"},
        {None, Folder, true, "", "exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.inData << c.beside << c.writable);
        TempDir exe, home;
        // The data folder does not exist until something is put in it.
        const QString data = home.filePath("share/qelvo");
        // A folder is created only when something is put in it, so None leaves the data folder
        // missing.
        const auto put = [](const QString& folder, Entry e, const QByteArray& bytes) {
            if (e != None) QDir().mkpath(folder);
            if (e == File) {
                QFile f(folder + "/settings.qlv");
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            if (e == Folder) QDir().mkpath(folder + "/settings.qlv");
        };
        put(data, c.inData, "data");
        put(exe.path(), c.beside, "exe");
        const LockableFolder folder(exe.path(), data, c.writable);
        const QString writtenPath = (QString(c.written) == "data" ? data : exe.path()) + "/settings.qlv";

        EXPECT_EQ(folder.exists("settings.qlv"), *c.read != 0);
        EXPECT_EQ(folder.read("settings.qlv", 100).value_or("none"), *c.read ? c.read : "none");
        // path() names the copy that is read, or the write path when neither copy is a regular
        // file.
        EXPECT_EQ(folder.path("settings.qlv"), QString(c.read) == "data" ? data + "/settings.qlv"
                                               : *c.read                 ? exe.filePath("settings.qlv")
                                                                         : writtenPath);
        EXPECT_EQ(folder.writePath("settings.qlv"), writtenPath);

        // What is written is what is read back, and the other copy is left alone.
        const bool folderInTheWay = (QString(c.written) == "data" ? c.inData : c.beside) == Folder;
        ASSERT_EQ(folder.writeAtomic("settings.qlv", "new"), !folderInTheWay);
        if (folderInTheWay) continue;
        EXPECT_EQ(folder.path("settings.qlv"), writtenPath);
        EXPECT_EQ(folder.read("settings.qlv", 100), "new");
        // A ProgramFolder built on one folder reads that folder's copy alone.
        const auto copy = [](const QString& f) {
            return ProgramFolder(f).read("settings.qlv", 100).value_or("none");
        };
        const bool toData = QString(c.written) == "data";
        EXPECT_EQ(copy(exe.path()), !toData ? "new" : c.beside == File ? "exe" : "none");
        EXPECT_EQ(copy(data), toData ? "new" : c.inData == File ? "data" : "none");
    }
}

TEST(ProgramFolderLookup, AFolderThatIsNotThereCannotBeWritten) {
    TempDir exe, home;
    const ProgramFolder folder(exe.filePath("gone"), home.filePath("qelvo"));
    // The executable's folder "gone" does not exist, so writes go to the data folder even though
    // that folder does not exist yet either.
    EXPECT_EQ(folder.writePath("points.dat"), home.filePath("qelvo/points.dat"));
    EXPECT_EQ(ProgramFolder(exe.path(), home.filePath("qelvo")).writePath("points.dat"),
              exe.filePath("points.dat"));
}

// A write lands only where nothing or a regular file is, or where a link leads to a regular file; a
// link to nothing is replaced itself, never followed. Whatever else is at the name, and whatever it
// leads to, is left as it was.
TEST_F(ProgramFolderTest, WriteAtomicWritesOnlyARegularFile) {
    struct Case {
        const char* name;
        std::function<void()> make;  // what is at "out" before the write
        const char* after;           // what is at "out" after the write
        bool written;
    };
    // A link chain is followed only to a regular file at its end, and the link itself stays. A
    // dangling link is replaced by a plain file.
    const Case cases[] = {
        {"nothing", [] {}, "file", true},
        {"a file", [&] { dir.write("out", "old"); }, "file", true},
        {"a link to a file",
         [&] {
             dir.write("real", "old");
             dir.makeSymlink("out", "real");
         },
         "link to file", true},
        {"a link to a link to a file",
         [&] {
             dir.write("sub/real", "old");
             dir.makeSymlink("middle", "sub/real");
             dir.makeSymlink("out", "middle");
         },
         "link to link to file", true},
        {"a folder", [&] { dir.makeDir("out"); }, "folder", false},
        {"a FIFO", [&] { dir.makeFifo("out"); }, "FIFO", false},
        {"a link to a FIFO", [&] { dir.makeSymlink("out", dir.makeFifo("pipe")); }, "link to FIFO", false},
        {"a link to a device", [&] { dir.makeSymlink("out", dir.makeDevice("null")); }, "link to device",
         false},
        {"a link to a folder", [&] { dir.makeSymlink("out", dir.makeDir("folder")); }, "link to folder",
         false},
        {"a link to nothing", [&] { dir.makeSymlink("out", "gone"); }, "file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        c.make();
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
        bool written = false;
        EXPECT_TRUE(testing::returnsWithoutBlocking([&] { written = folder.writeAtomic("out", "new"); },
                                                    folder.path("out")));
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(TempDir::kindAt(folder.path("out")), c.after);
        if (c.written) {
            EXPECT_EQ(folder.read("out", 100), "new");
        }
        // Nothing beside it: no temporary file, nothing replaced.
        QStringList after = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
        // A new "out" is the one entry allowed to appear, and only when nothing was there before
        // the write.
        if (!before.contains("out")) after.removeOne("out");
        EXPECT_EQ(after, before);
    }
}

TEST(ProgramFolderOfExecutable, IsTheFolderOfTheRunningBinaryAndTheUsersDataFolder) {
    int argc = 1;
    char name[] = "qelvo_core_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TempDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is set for one ofExecutable call only. It is then restored, or unset again
    // when qgetenv gave a null value because it was unset.
    const auto withDataHome = [&](const QByteArray& value) {
        qputenv("XDG_DATA_HOME", value);
        const ProgramFolder f = ProgramFolder::ofExecutable();
        if (saved.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", saved);
        return f;
    };
    // A relative setting never makes the files depend on the folder the program was started from.
    const QString relative = withDataHome("share").dataFolder();
    EXPECT_TRUE(relative.isEmpty() || QDir::isAbsolutePath(relative)) << relative.toStdString();

    const ProgramFolder folder = withDataHome(QFile::encodeName(home.path()));
    // The data folder is XDG_DATA_HOME followed by "/qelvo".
    EXPECT_EQ(folder.dataFolder(), home.filePath("qelvo"));
    EXPECT_TRUE(QFileInfo(folder.folder()).isDir());
    EXPECT_TRUE(folder.exists("qelvo_core_tests")) << folder.folder().toStdString();
    // A restart starts this very file, wherever it was installed.
    EXPECT_EQ(QFileInfo(ProcessLauncher().ownProgram()).canonicalFilePath(),
              QFileInfo(folder.path("qelvo_core_tests")).canonicalFilePath());
}

// --- MtRandom

TEST(MtRandom, StaysInTheHalfOpenUnitIntervalAndSpreadsEvenly) {
    MtRandom random(12345);
    constexpr int draws = 200000;
    std::array<int, 20> buckets{};
    double low = 1, high = 0;
    for (int i = 0; i < draws; ++i) {
        const double r = random.Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
        // Since r < 1, r * 20 truncates to a bucket from 0 to 19.
        ++buckets[static_cast<size_t>(r * buckets.size())];
    }
    EXPECT_LT(low, 1e-3);
    EXPECT_GT(high, 1 - 1e-3);
    // 200000 draws over 20 buckets expect 10000 each. The tolerance is ±500, about five standard
    // deviations.
    const double expected = double(draws) / buckets.size();
    for (int count : buckets) EXPECT_NEAR(count, expected, expected * 0.05);
}

TEST(MtRandom, SameSeedSameSequenceAndRandomizeLeavesIt) {
    auto sequence = [](MtRandom& r) {
        std::vector<double> v(16);
        for (double& x : v) x = r.Rnd();
        return v;
    };
    MtRandom a(7), b(7), c(8), defaulted;
    const auto seq7 = sequence(a);
    EXPECT_EQ(seq7, sequence(b));
    EXPECT_NE(seq7, sequence(c));

    MtRandom seededOne(1);
    const auto seq1 = sequence(seededOne);
    // A default-constructed MtRandom draws the same sequence as one seeded with 1.
    EXPECT_EQ(sequence(defaulted), seq1);

    // Randomize seeds from the clock: a new sequence each time, unrelated to the constructor's seed.
    MtRandom r1(1), r2(1);
    r1.Randomize();
    // The pause lets the two clock readings differ, so the two sequences differ.
    QThread::usleep(50);
    r2.Randomize();
    const auto first = sequence(r1);
    EXPECT_NE(first, seq1);
    EXPECT_NE(first, sequence(r2));
}

// --- ProcessLauncher

TEST(ProcessLauncher, StartsAnExecutableAndRefusesEverythingElse) {
    TempDir dir;
    const QString marker = dir.filePath("started");
    // The path is single-quoted in the script, so a space in the temporary folder's path does not
    // split it.
    const QString script = dir.write("run.sh", "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    const QString notExecutable = dir.write("plain.sh", "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString fifo = dir.makeFifo("fifo");
    // The FIFO gets the owner's execute bit, so refusing it cannot rest on permissions alone.
    QFile::setPermissions(fifo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ProcessLauncher launcher;
    for (const QString& path : {dir.filePath("missing"), dir.path(), notExecutable, fifo}) {
        EXPECT_FALSE(launcher.start(path)) << path.toStdString();
    }
    // No refused start ran anything: the marker would exist otherwise.
    EXPECT_FALSE(QFile::exists(marker));

    ASSERT_TRUE(launcher.start(script));
    // start may return before the script runs, so the marker is polled every 10 ms for up to 10
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!QFile::exists(marker) && std::chrono::steady_clock::now() < deadline) QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(marker));
}

}  // namespace
}  // namespace qelvo
