// The settings store: the behaviour both stores share, what only the file store promises, and the
// defaults a first run starts from.
#include "services/Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <functional>
#include <memory>
#include <set>

#include "support/TempDir.h"

namespace qelvo {
namespace {

using testing::TempDir;

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<Settings>(const TempDir&)> make;
};

const StoreKind kStores[] = {
    {"File", [](const TempDir& dir) { return std::make_unique<FileSettings>(dir.filePath("qelvo.ini")); }},
    {"Memory", [](const TempDir&) { return std::make_unique<MemorySettings>(); }},
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class SettingsStore : public ::testing::TestWithParam<StoreKind> {
  protected:
    TempDir dir;
    std::unique_ptr<Settings> store = GetParam().make(dir);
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

TEST_P(SettingsStore, ChineseKeysValuesAndPathsAreKeptAsWritten) {
    const QString texts[] = {"/tmp/图片 1.png", "逗你玩",        " leading and trailing ",
                             "a=b;c#d[e]",      "back\\slash\\", "line\rbreak\r\nand\nmore",
                             "Ünïcödé ÄÖ İ"};
    for (const QString& text : texts) {
        store->save("牌背图片", text);
        EXPECT_EQ(store->value("牌背图片"), text) << text.toStdString();
    }
}

TEST_P(SettingsStore, KeysThatLookLikeFileSyntaxStayKeys) {
    const QString keys[] = {"[Option]", ";not a comment", "#nor this", "a=b", "trailing\\", "two\nlines"};
    for (const QString& key : keys) store->save(key, "v:" + key);
    for (const QString& key : keys) EXPECT_EQ(store->value(key), "v:" + key) << key.toStdString();
    EXPECT_FALSE(store->contains("a"));
    EXPECT_FALSE(store->contains("not a comment"));
}

TEST_P(SettingsStore, RemovingAMissingKeyChangesNothing) {
    store->save("SPP", "1");
    store->remove("never written");
    store->remove("never written");
    EXPECT_EQ(store->value("SPP"), "1");
    EXPECT_FALSE(store->contains("never written"));
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsStore, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

// --- What only the file store promises.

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

TEST_F(FileStore, AWriteIsOnDiskWhenSaveReturns) {
    FileSettings(path).save("单局名", "李四");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("李四"));
    EXPECT_EQ(FileSettings(path).value("单局名"), "李四");
}

TEST_F(FileStore, AnUnreadableFileReadsAsEmptyAndIsReplacedOnSave) {
    const QByteArray junk[] = {
        QByteArray("\xff\xfe\x00[option]\nzm=x\n", 17),  // not UTF-8, with a NUL
        QByteArray("[option]\nzm=x\n\x00\x01\x02", 17),  // binary tail
        QByteArray("\xc3\x28[option]\nzm=\xe9\n"),       // broken UTF-8 sequences
        QByteArray("zm=x\nsm=y\n"),                      // keys outside any section
        QByteArray("[other]\nzm=x\n"),                   // another section's key
        QByteArray("[option\nzm\n=\n==\n\\"),            // half lines
    };
    for (const QByteArray& bytes : junk) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        dir.write("sub/qelvo.ini", bytes);
        FileSettings store(path);
        EXPECT_FALSE(store.contains("ZM"));
        EXPECT_EQ(store.get("ZM"), "逗你玩");
        store.save("SM", "王五");
        EXPECT_EQ(FileSettings(path).value("SM"), "王五");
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

    // Another section survives a save.
    store.save("SM", "x");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[other]\nzm=no\n"));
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

// --- The option table.

TEST(OptionTable, AFirstRunReadsTheDefaults) {
    const std::pair<QString, QString> defaults[] = {
        {"几副牌", "1"},
        {"牌背", "10"},
        {"牌背图片", ""},
        {"SSTS", "0"},
        {"老板键", "2"},
        {"提示", "System Tray"},
        {"双击出牌", "2"},
        {"双击扣牌", "1"},
        {"拖动出牌", "0"},
        {"左难度", "3"},
        {"上难度", "2"},
        {"右难度", "2"},
        {"ZM", "逗你玩"},
        {"SM", "小二黑"},
        {"YM", "好大胆"},
        {"自动调整", "2"},
        {"关闭", "False"},
        {"动画模式", "1"},
        {"单回合名", "tarnevik"},
        {"单回合点", "2"},
        {"单局名", "tarnevik"},
        {"单局点", "165"},
        {"DJL", ""},
        {"Basic Cheats", ""},
    };
    TempDir dir;
    FileSettings firstRun(dir.filePath("qelvo.ini"));
    for (const auto& [key, value] : defaults) {
        EXPECT_EQ(firstRun.get(key), value) << key.toStdString();
        EXPECT_EQ(firstRun.get(foldName(key).toUpper()), value) << key.toStdString();
    }
    // A stored value wins over the default, even an empty one.
    firstRun.save("牌背", "");
    EXPECT_EQ(firstRun.get("牌背"), "");
}

TEST(OptionTable, EveryKeyIsListedOnceAndUnknownKeysDefaultToEmpty) {
    int count = 0;
    const OptionKey* keys = optionKeys(&count);
    ASSERT_GT(count, 0);
    std::set<QString> seen;
    for (int i = 0; i < count; ++i) {
        const QString key = QString::fromUtf16(keys[i].key);
        EXPECT_TRUE(seen.insert(foldName(key)).second) << "listed twice: " << key.toStdString();
        EXPECT_EQ(optionDefault(key), QString::fromUtf16(keys[i].defaultValue)) << key.toStdString();
    }
    EXPECT_EQ(optionDefault("no such key"), "");
}

}  // namespace
}  // namespace qelvo
