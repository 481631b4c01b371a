// The settings store: the behaviour both stores share, what only the file store promises, and the
// defaults a first run starts from.
#include "services/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "services/ProgramFolder.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

using testing::TempDir;

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<Settings>(const TempDir&)> make;
    bool onDisk;
};

const StoreKind kStores[] = {
    {"File", [](const TempDir& dir) { return std::make_unique<FileSettings>(dir.filePath("qelvo.ini")); },
     true},
    {"Memory", [](const TempDir&) { return std::make_unique<MemorySettings>(); }, false},
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class SettingsStore : public ::testing::TestWithParam<StoreKind> {
  protected:
    // What a restarted program reads: a new store on the file, not the one that wrote it.
    Settings& reread() {
        if (GetParam().onDisk) second = GetParam().make(dir);
        return second ? *second : *store;
    }

    TempDir dir;
    std::unique_ptr<Settings> store = GetParam().make(dir);
    std::unique_ptr<Settings> second;
};

TEST_P(SettingsStore, MissingKeyIsNotAnEmptyValue) {
    EXPECT_EQ(store->value("名字"), std::nullopt);
    EXPECT_FALSE(store->contains("名字"));
    EXPECT_EQ(store->get("名字", "someone"), "someone");
    EXPECT_EQ(store->get("牌背", 7), "7");

    store->save("名字", "");
    EXPECT_EQ(store->value("名字"), QString());
    EXPECT_TRUE(store->contains("名字"));
    EXPECT_EQ(store->get("名字", "someone"), "");

    store->remove("名字");
    EXPECT_EQ(store->value("名字"), std::nullopt);
    EXPECT_EQ(store->get("名字", "someone"), "someone");
}

TEST_P(SettingsStore, NamesIgnoreTheCaseOfLatinLetters) {
    store->save("Basic Cheats", "on");
    EXPECT_EQ(store->value("basic cheats"), "on");
    EXPECT_EQ(store->value("BASIC CHEATS"), "on");

    // A second spelling writes the same key, not a twin.
    store->save("BASIC cheats", "off");
    EXPECT_EQ(store->value("Basic Cheats"), "off");
    store->remove("basic CHEATS");
    EXPECT_FALSE(store->contains("Basic Cheats"));

    // Values keep their case.
    store->save("提示", "System Tray");
    EXPECT_EQ(store->value("提示"), "System Tray");
}

// Texts that a line-based file could bend: line breaks, control characters, lone surrogates (which
// UTF-8 cannot carry), a byte-order mark, blanks at the ends and the file's own syntax.
const QString kAwkwardTexts[] = {
    "/tmp/图片 1.png",
    "逗你玩",
    " leading and trailing ",
    "\t\ttabs\t",
    "a=b;c#d[e]",
    "[x=y]",
    "back\\slash\\",
    "\\u0041 is not A",
    "line\rbreak\r\nand\nmore",
    "Ünïcödé ÄÖ İ",
    QString(QChar(0)) + "NUL\x01\x1f\x7f" + QChar(0x85) + QChar(0x9f),
    QString(QChar(0xd800)) + "lone high, lone low" + QChar(0xdc00),
    QString(QChar(0xdc00)) + QChar(0xd800) + "reversed pair",
    "pair " + QString::fromUtf16(u"\U0001F0A1"),
    QString(QChar(0xfeff)) + "BOM first",
    "\u3000full-width blanks\u3000",
    "",
};

TEST_P(SettingsStore, EveryValueReadsBackAsItself) {
    for (const QString& text : kAwkwardTexts) {
        store->save("牌背图片", text);
        EXPECT_EQ(reread().value("牌背图片"), text) << text.toStdString();
    }
}

TEST_P(SettingsStore, EveryKeyReadsBackAsItselfAndKeepsTheOthersInTheirSection) {
    const QString keys[] = {"[Option]", ";not a comment", "#nor this", "a=b", "trailing\\", "two\nlines",
                            " [x",      " padded key ",   "\\ [x"};
    for (const QString& key : keys) store->save(key, "v:" + key);
    for (const QString& key : kAwkwardTexts) store->save(key, "v:" + key);
    // Saved after the others: stranded in another section if any key above became a header.
    store->save("名字", "张三");

    Settings& again = reread();
    for (const QString& key : keys) EXPECT_EQ(again.value(key), "v:" + key) << key.toStdString();
    for (const QString& key : kAwkwardTexts) EXPECT_EQ(again.value(key), "v:" + key) << key.toStdString();
    EXPECT_EQ(again.value("名字"), "张三");
    EXPECT_FALSE(again.contains("a"));
    EXPECT_FALSE(again.contains("not a comment"));
    EXPECT_FALSE(again.contains("padded key"));
}

TEST_P(SettingsStore, RemovingAMissingKeyChangesNothing) {
    store->save("SPP", "1");
    store->remove("never written");
    store->remove("never written");
    EXPECT_EQ(store->value("SPP"), "1");
    EXPECT_FALSE(store->contains("never written"));
}

TEST_P(SettingsStore, TheRevisionGrowsWithEveryChangeAndOnlyThen) {
    struct Step {
        const char* name;
        std::function<void(Settings&)> run;
        bool grows;
    };
    const Step steps[] = {
        {"a read", [](Settings& s) { s.value("SPP"); }, false},
        {"a save", [](Settings& s) { s.save("SPP", "1"); }, true},
        {"the same value again", [](Settings& s) { s.save("spp", "1"); }, true},
        {"a read after it", [](Settings& s) { s.value("SPP"); }, false},
        {"a removal", [](Settings& s) { s.remove("SPP"); }, true},
        {"removing a missing key", [](Settings& s) { s.remove("SPP"); }, false},
    };
    for (const Step& step : steps) {
        const quint64 before = store->revision();
        step.run(*store);
        if (step.grows)
            EXPECT_GT(store->revision(), before) << step.name;
        else
            EXPECT_EQ(store->revision(), before) << step.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStore, ::testing::ValuesIn(kStores), testing::CaseName());

// --- What only the file store promises.

// While it lives, no file of this process may grow past the limit: writes fail as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);  // the failed write reports EFBIG instead
        const rlimit limit{bytes, old_.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }

  private:
    rlimit old_;
    sighandler_t oldSignal_;
};

class FileStore : public ::testing::Test {
  protected:
    TempDir dir;
    QString path = dir.filePath("sub/qelvo.ini");  // the folder does not exist yet
};

TEST_F(FileStore, ASecondStoreOnTheSameFileSeesEveryWriteAtOnce) {
    FileSettings writer(path);
    FileSettings reader(path);
    EXPECT_FALSE(reader.contains("老板键"));

    writer.save("老板键", "1");
    EXPECT_EQ(reader.value("老板键"), "1");
    writer.save("老板键", "0");  // same length, likely within the same mtime tick
    EXPECT_EQ(reader.value("老板键"), "0");
    reader.save("ZM", "张三");
    EXPECT_EQ(writer.value("zm"), "张三");
    writer.remove("老板键");
    EXPECT_FALSE(reader.contains("老板键"));
    EXPECT_EQ(reader.value("ZM"), "张三");
}

TEST_F(FileStore, TheRevisionGrowsWhenAnotherStoreChangedTheFile) {
    FileSettings reader(path);
    const quint64 first = reader.revision();
    EXPECT_EQ(reader.revision(), first);
    FileSettings(path).save("ZM", "张三");
    const quint64 second = reader.revision();
    EXPECT_GT(second, first);
    EXPECT_EQ(reader.value("zm"), "张三");
    EXPECT_EQ(reader.revision(), second);
}

TEST_F(FileStore, AWriteIsOnDiskWhenSaveReturns) {
    FileSettings(path).save("单局名", "李四");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("李四"));
    EXPECT_EQ(FileSettings(path).value("单局名"), "李四");
}

// A literal with its NUL bytes.
template <size_t N>
QByteArray bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot be read>");
}

TEST_F(FileStore, ALineThatCannotBeReadCostsThatLineOnlyAndStaysInTheFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::map<QString, std::optional<QString>> values;
    };
    const Case cases[] = {
        {"a line saved in GBK",
         "[option]\nzm=x\n\xc3\xfb\xd7\xd6=\xd5\xc5\xc8\xfd\nsm=y\n",
         {{"zm", "x"}, {"sm", "y"}, {"名字", std::nullopt}}},
        {"a NUL in a value",
         bytes("[option]\nzm=a\0b\nsm=y\n"),
         {{"zm", QString("a") + QChar(0) + "b"}, {"sm", "y"}}},
        {"binary junk between the keys",
         bytes("\xff\xfe\x00\x01\n[option]\nzm=x\n\x00\x01\x02\xc3\x28\nsm=y"),
         {{"zm", "x"}, {"sm", "y"}}},
        {"keys outside any section or in another",
         "zm=x\n[other]\nsm=y\n",
         {{"zm", std::nullopt}, {"sm", std::nullopt}}},
        {"half lines", "[option]\n[option\nzm\n=\n==\n\\", {{"zm", std::nullopt}, {"", "="}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("sub/qelvo.ini", c.bytes);
        FileSettings store(path);
        for (const auto& [key, value] : c.values) EXPECT_EQ(store.value(key), value) << key.toStdString();
        store.save("YM", "王五");
        // The save adds its line and changes nothing else.
        const QByteArray after = fileBytes(path);
        EXPECT_TRUE(after.startsWith(c.bytes.first(c.bytes.lastIndexOf('\n') + 1)))
            << after.toHex().toStdString();
        FileSettings again(path);
        EXPECT_EQ(again.value("YM"), "王五");
        for (const auto& [key, value] : c.values) EXPECT_EQ(again.value(key), value) << key.toStdString();
    }
}

TEST_F(FileStore, AFileThatCannotBeReadAtAllIsMovedAsideBeforeTheFirstSave) {
    QFile big(dir.filePath("sub/qelvo.ini"));
    dir.write("sub/qelvo.ini", "[option]\nzm=x\n");
    ASSERT_TRUE(big.resize(17 * 1024 * 1024));  // more than any settings file, sparse
    dir.write("sub/qelvo.ini.bak", "an older copy");

    FileSettings store(path);
    std::vector<std::pair<QString, QString>> kept;
    store.onKeptAside([&](const QString& p, const QString& as) { kept.emplace_back(p, as); });
    EXPECT_FALSE(store.contains("zm"));
    store.save("SM", "王五");
    store.save("YM", "赵六");
    // Told once, with both places.
    EXPECT_EQ(kept, (std::vector<std::pair<QString, QString>>{{path, path + ".bak.1"}}));
    EXPECT_EQ(QFileInfo(path + ".bak.1").size(), 17 * 1024 * 1024);
    EXPECT_EQ(fileBytes(path + ".bak"), "an older copy");
    EXPECT_EQ(FileSettings(path).value("SM"), "王五");

    // Something that is no file at all goes aside the same way.
    QFile::remove(path);
    dir.makeDir("sub/qelvo.ini");
    FileSettings(path).save("SM", "赵六");
    EXPECT_TRUE(QFileInfo(path + ".bak.2").isDir());
    EXPECT_EQ(FileSettings(path).value("SM"), "赵六");
}

// The player is told with a message box, which lets other events run: a save among them does not
// wait for the lock of the save being told.
TEST_F(FileStore, ASaveWhileThePlayerIsToldOfAnotherDoesNotWaitForIt) {
    dir.makeDir("sub/qelvo.ini");  // cannot be read: kept aside at the first save, and told
    FileSettings store(path);
    int failures = 0;
    store.onWriteFailed([&](const QString&) { ++failures; });
    store.onKeptAside([&](const QString&, const QString&) { store.save("SM", "while told"); });
    store.save("ZM", "x");
    // A save that waited for the lock would fail after its wait and be told.
    EXPECT_EQ(failures, 0);
    FileSettings after(path);
    EXPECT_EQ(after.value("ZM"), "x");
    EXPECT_EQ(after.value("SM"), "while told");
}

TEST_F(FileStore, AFailedWriteLeavesTheFileWholeAndIsReported) {
    dir.write("sub/qelvo.ini", "[option]\nzm=x\n");
    const QByteArray before = fileBytes(path);
    FileSettings store(path);
    QStringList reported;
    store.onWriteFailed([&](const QString& p) { reported << p; });

    {
        // A full disk: no file may grow past 8 bytes while the limit holds.
        FileSizeLimit limit(8);
        store.save("SM", "a value that does not fit");
        EXPECT_FALSE(ProgramFolder(dir.filePath("sub")).writeAtomic("qelvo.ini", "[option]\nzm=y\n"));
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(dir.filePath("sub")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"qelvo.ini", "qelvo.ini.lock"}));
    EXPECT_EQ(reported, QStringList{path});
    // This run keeps the value; a restart reads the file as it was.
    EXPECT_EQ(store.value("SM"), "a value that does not fit");
    EXPECT_FALSE(FileSettings(path).contains("SM"));

    // A folder that cannot be made (a file stands in its way) is reported too.
    dir.write("blocker", "x");
    FileSettings nowhere(dir.filePath("blocker/qelvo.ini"));
    nowhere.onWriteFailed([&](const QString& p) { reported << p; });
    nowhere.save("SM", "x");
    EXPECT_EQ(reported, QStringList({path, dir.filePath("blocker/qelvo.ini")}));
}

TEST_F(FileStore, ABatchIsReadBackAtOnceAndWrittenOnceWhenItEnds) {
    FileSettings store(path);
    FileSettings other(path);  // a second copy of the program
    store.save("ZM", "x");
    {
        const auto event = store.batch();
        store.save("SM", "1");
        store.remove("zm");
        EXPECT_EQ(store.value("sm"), "1");
        EXPECT_FALSE(store.contains("ZM"));
        EXPECT_FALSE(other.contains("SM"));
        other.save("YM", "2");  // saved while the batch runs: kept
        {
            const auto nested = store.batch();
            store.save("SM", "3");
        }
        EXPECT_FALSE(other.contains("SM"));  // a batch inside another ends with it
        EXPECT_EQ(store.value("YM"), "2");
    }
    FileSettings after(path);
    EXPECT_EQ(after.value("SM"), "3");
    EXPECT_FALSE(after.contains("ZM"));
    EXPECT_EQ(after.value("YM"), "2");

    // One write: a store that cannot write tells one failure for the whole batch.
    dir.write("blocker", "x");
    FileSettings nowhere(dir.filePath("blocker/qelvo.ini"));
    int failures = 0;
    nowhere.onWriteFailed([&](const QString&) { ++failures; });
    {
        const auto event = nowhere.batch();
        for (int i = 0; i < 14; ++i) nowhere.save("key " + QString::number(i), "v");
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(nowhere.value("key 13"), "v");
}

// A batch leaves the file as its saves one by one would, byte for byte, whatever the file's shape.
TEST_F(FileStore, ABatchWritesWhatItsSavesOneByOneWould) {
    const QByteArray texts[] = {
        "",
        "[option]\nzm=x\n",
        "; by hand\r\n[Option]\r\nZM=x\r\nzm=y\r\n\r\n[other]\r\nsm=1\r\n",
        "[option]\nzm=1\n[other]\nsm=2\n[option]\nym=3",
        "no line break at the end",
        "[option]\n\n\n",
        "\xef\xbb\xbf[option]\r\nzm=1\r\n[other]\r\na=2\r\n[OPTION]\r\nk=3\r\n\r\n; end",
    };
    using Edit = std::pair<const char*, const char*>;  // the value nullptr: removed
    const std::vector<Edit> batches[] = {
        {{"ZM", "a"}, {"new 1", "b"}, {"SM", "c"}, {"new 2", "d"}},
        {{"ZM", "a"}, {"zm", nullptr}, {"missing", nullptr}, {"SM", nullptr}, {"SM", "e"}, {"new", "f"}},
        {{"zm", nullptr}, {"new 1", "b"}, {"ZM", "c"}, {"new 1", "d"}, {"YM", "行\n二"}},
        {{"new", "a"}, {"new", nullptr}, {"other", "b"}, {"NEW", "c"}},
    };
    int n = 0;
    for (const QByteArray& text : texts)
        for (const auto& edits : batches) {
            SCOPED_TRACE(n);
            const QString one = dir.write("one" + QString::number(n) + ".ini", text);
            const QString all = dir.write("all" + QString::number(n) + ".ini", text);
            ++n;
            FileSettings byOne(one), together(all);
            auto run = [](Settings& s, const Edit& e) {
                if (e.second)
                    s.save(e.first, QString::fromUtf8(e.second));
                else
                    s.remove(e.first);
            };
            // Twice: the second batch goes through what the first one left of the store's index.
            for (const char* again : {"", " again"}) {
                auto edit = [&](Settings& s, const Edit& e) {
                    run(s, {e.first, e.second ? (QByteArray(e.second) + again).constData() : nullptr});
                };
                for (const Edit& e : edits) edit(byOne, e);
                {
                    const auto event = together.batch();
                    for (const Edit& e : edits) edit(together, e);
                }
                EXPECT_EQ(fileBytes(all), fileBytes(one));
                // What the store reads after its writes is what a fresh reading of the file gives.
                FileSettings fresh(all);
                for (const Edit& e : edits)
                    EXPECT_EQ(together.value(e.first), fresh.value(e.first)) << e.first;
                for (const char* key : {"zm", "sm", "ym", "a", "k"})
                    EXPECT_EQ(together.value(key), fresh.value(key)) << key;
            }
        }
}

// A failed write that forgets its values drops that batch's own saves and removals, and no more: the
// store reads as before the batch, with what an earlier failed write kept, at a new revision so that
// readers read it again. A batch that keeps them reads them for the run.
TEST(UnsavedValues, AFailedWriteForgetsItsOwnValuesOnly) {
    struct Kind {
        const char* name;
        // A store holding zm=x and sm=y whose writes fail.
        std::function<std::unique_ptr<Settings>(TempDir&)> failing;
    };
    const Kind kinds[] = {
        {"File",
         [](TempDir& dir) -> std::unique_ptr<Settings> {
             // A comment leaves no room under the read cap for one more long value.
             dir.write("qelvo.ini",
                       "[option]\nzm=x\nsm=y\n; " + QByteArray(16 * 1024 * 1024 - 100, 'c') + "\n");
             return std::make_unique<FileSettings>(dir.filePath("qelvo.ini"));
         }},
        {"Memory",
         [](TempDir&) -> std::unique_ptr<Settings> {
             auto store = std::make_unique<MemorySettings>();
             store->save("zm", "x");
             store->save("sm", "y");
             store->failing = true;
             return store;
         }},
    };
    const QString longValue(200, u'长');
    for (const Kind& kind : kinds)
        for (const Settings::Unsaved unsaved : {Settings::Unsaved::Kept, Settings::Unsaved::Forgotten}) {
            const bool forgets = unsaved == Settings::Unsaved::Forgotten;
            SCOPED_TRACE(std::string(kind.name) + (forgets ? ", forgotten" : ", kept"));
            TempDir dir;
            const std::unique_ptr<Settings> store = kind.failing(dir);
            int failed = 0;
            store->onWriteFailed([&](const QString&) { ++failed; });
            store->save("ym", longValue);  // fails, and is kept for the run
            ASSERT_EQ(failed, 1);
            quint64 afterSaves = 0;
            bool written = true;
            {
                auto batch = store->batch();
                store->remove("zm");
                store->save("sm", "李四");
                store->save("sm", "王五");
                store->save("new", "n");
                afterSaves = store->revision();
                written = batch.commit(unsaved);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(failed, 1);  // the committer tells
            EXPECT_EQ(store->value("zm"), forgets ? std::optional<QString>("x") : std::nullopt);
            EXPECT_EQ(store->value("sm"), forgets ? "y" : "王五");
            EXPECT_EQ(store->value("new"), forgets ? std::nullopt : std::optional<QString>("n"));
            EXPECT_EQ(store->value("ym"), longValue);
            if (forgets) {
                EXPECT_NE(store->revision(), afterSaves);
            }
        }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // its shadow memory and slow allocator make figures meaningless
#else
constexpr bool kSanitized = false;
#endif

// The processor time the calling thread has used, in milliseconds.
qint64 threadCpuMs() {
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

TEST_F(FileStore, ALargeFileIsParsedOnceAndReadInLinearTime) {
    // 30,000 keys: a store that parsed the file per read, or searched it per key, took many seconds.
    QByteArray text = "[option]\n";
    for (int i = 0; i < 30000; ++i)
        text += "key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\n";
    dir.write("sub/qelvo.ini", text);
    const qint64 cpuBefore = threadCpuMs();
    FileSettings store(path);
    // The start reads each of about 40 keys some 16 times.
    for (int round = 0; round < 16; ++round)
        for (int i = 0; i < 40; ++i) EXPECT_FALSE(store.contains("option " + QString::number(i)));
    for (int i = 0; i < 30000; i += 7)
        EXPECT_EQ(store.value("KEY" + QString::number(i)), "value " + QString::number(i));
    store.save("名字", "张三");
    store.remove("key5");
    EXPECT_EQ(FileSettings(path).value("key29999"), "value 29999");
    // The processor time of this thread, which other work on the machine does not add to: about
    // 30 ms here, a margin of ten above it. The sanitizers' own work makes it meaningless.
    if (!kSanitized) {
        EXPECT_LT(threadCpuMs() - cpuBefore, 10 * 30);
    }
}

TEST_F(FileStore, ADirectoryOrFifoInPlaceOfTheFileReadsAsEmpty) {
    const QString paths[] = {dir.makeDir("folder.ini"), dir.makeFifo("fifo.ini")};
    for (const QString& p : paths) {
        bool contains = true;
        EXPECT_TRUE(testing::returnsWithoutBlocking([&] { contains = FileSettings(p).contains("ZM"); }, p));
        EXPECT_FALSE(contains) << p.toStdString();
    }
}

TEST_F(FileStore, AHandWrittenFileIsRead) {
    dir.write(
        "sub/qelvo.ini",
        "\xef\xbb\xbf; written by hand\r\n[Other]\r\nZM=no\r\n[OPTION]\r\n  ZM=小明\r\nBasic Cheats=1\r\n");
    FileSettings store(path);
    EXPECT_EQ(store.value("zm"), "小明");
    EXPECT_EQ(store.value("basic cheats"), "1");

    // A save changes the line of its key only, spelling the key as the save does: the comment, the
    // other section, the header and the line breaks stay.
    store.save("ZM", "x");
    store.save("SM", "y");
    EXPECT_EQ(fileBytes(path),
              "\xef\xbb\xbf; written by hand\r\n[Other]\r\nZM=no\r\n[OPTION]\r\nZM=x\r\nBasic "
              "Cheats=1\r\nSM=y\r\n");
}

// The first save into a file without the section adds it at the end, set off from the text before it
// by one blank line, and the file ends with a line break.
TEST_F(FileStore, TheFirstSaveSetsItsSectionOffByABlankLine) {
    struct Case {
        const char* name;
        QByteArray before, after;
    };
    const Case cases[] = {
        {"empty", "", "[Option]\nYM=x\n"},
        {"text ending with a line break", "; by hand\n[Other]\nZM=no\n",
         "; by hand\n[Other]\nZM=no\n\n[Option]\nYM=x\n"},
        {"text without a last line break", "; by hand", "; by hand\n\n[Option]\nYM=x\n"},
        {"Windows line breaks", "; by hand\r\n", "; by hand\r\n\n[Option]\nYM=x\n"},
        {"a blank line already", "; by hand\n\n", "; by hand\n\n[Option]\nYM=x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("sub/qelvo.ini", c.before);
        FileSettings(path).save("YM", "x");
        EXPECT_EQ(fileBytes(path), c.after);
        EXPECT_EQ(FileSettings(path).value("YM"), "x");
    }
}

// The file spells the section and the keys as the program names them; a file written in lower case by
// an earlier version reads the same, and its lines take the program's spelling as they are saved.
TEST_F(FileStore, TheFileSpellsNamesAsTheProgramDoes) {
    FileSettings fresh(path);
    fresh.save("SPP", "1");
    fresh.save("DJL", "C");
    EXPECT_EQ(fileBytes(path), "[Option]\nSPP=1\nDJL=C\n");

    dir.write("sub/qelvo.ini", "[option]\nspp=1\ndjl=C\ndhhl=H\n");
    FileSettings earlier(path);
    EXPECT_EQ(earlier.value("SPP"), "1");
    EXPECT_EQ(earlier.value("DJL"), "C");
    earlier.save("SPP", "0");
    earlier.remove("DHHL");
    EXPECT_EQ(fileBytes(path), "[option]\nSPP=0\ndjl=C\n");
}

TEST(FileSettingsPath, DefaultPathIsTheFoldedApplicationInTheConfigFolder) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_EQ(FileSettings::defaultPath("Qelvo"), config + "/qelvo/qelvo.ini");
    EXPECT_EQ(FileSettings::defaultPath("QELVO"), FileSettings::defaultPath("qelvo"));
    EXPECT_EQ(FileSettings::defaultPath("升级 Game"), config + "/升级 game/升级 game.ini");
}

TEST(FoldName, OnlyLatinCapitalsAreLowered) {
    const std::pair<QString, QString> cases[] = {
        {"Basic Cheats", "basic cheats"},
        {"AZaz09[]@`", "azaz09[]@`"},
        {"牌背图片", "牌背图片"},
        {"ÄÖÜ É", "ÄÖÜ É"},
        {"İI", "İi"},
        {"ＡＢ", "ＡＢ"},
    };
    for (const auto& [name, folded] : cases) EXPECT_EQ(foldName(name), folded) << name.toStdString();
}

}  // namespace
}  // namespace qelvo
