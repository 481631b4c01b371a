// The points file: its parser, the reader at the first round start and the points dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Runtime.h"
#include "scoring/PointsDialog.h"
#include "scoring/PointsFile.h"
#include "scoring/PointsLoader.h"
#include "support/GameFixture.h"
#include "support/HeadlessHost.h"
#include "support/QtPrinters.h"

namespace qelvo {
namespace {

using Op = testing::HeadlessHost::Op;
using Points = std::array<int, 13>;  // tenths per rank: 125 is 12.5 points

// --- Files built byte by byte

// A field: a marker character that carries nothing, then four binary digits. The marker is a '9' so
// that a reader taking the whole field, or its first four characters, gets other values.
QByteArray field(int value) {
    // The marker comes first and carries nothing; only the four characters after it hold the
    // value, most significant bit first.
    QByteArray f("9");
    // Bits 3 down to 0 give field(13) = "91101" and field(14) = "91110". Only the low four bits
    // are kept, so field(16) would be "90000".
    for (int bit = 3; bit >= 0; --bit) f += (value >> bit) & 1 ? '1' : '0';
    return f;
}

// Whole points for ranks 1 to 13 in order. Rank 11 is 0 and ranks 1 and 13 get a half from kTenth.
const Points kWhole = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 13};
// Tenths digits in rank order: only ranks 1 and 13 carry a 5.
const Points kTenth = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
// Each rank's whole points times ten plus its tenth. Rank 1 is 11*10+5 = 115, rank 13 is 13*10+5 =
// 135 and rank 11 is 0.
const Points kFixturePoints = {115, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 120, 135};
// The same points as the table is expected to show them: whole numbers without a decimal and
// halves with one, e.g. 11.5 and 13.5.
const QStringList kFixtureCaptions = {"11.5", "2", "3",  "4", "5",  "6",   "7",
                                      "8",    "9", "10", "0", "12", "13.5"};

// The shortest chain: SkipCount 0 in fields 0, 2, ..., 50, the 26 values in fields 1, 3, ..., 51,
// and two spare fields that would break the chain if they were ever read.
std::vector<QByteArray> fixtureFields(const Points& whole = kWhole, const Points& tenth = kTenth) {
    // The result is 54 five-character fields: 26 pairs plus the two spares, which make exactly
    // nine lines of six fields.
    std::vector<QByteArray> fields;
    // Every value is preceded by a SkipCount field of 0, so a chain that skips nothing lands on
    // the next value.
    for (int k = 0; k < 26; ++k) {
        fields.push_back(field(0));
        // Pairs 0 to 12 carry whole points and pairs 13 to 25 carry tenths, so rank r's whole
        // value sits in field 2r-1 and its tenth in field 2r+25.
        fields.push_back(field(k < 13 ? whole[k] : tenth[k - 13]));
    }
    // Five characters like every other field, so the line lengths stay at 30.
    fields.push_back("99999");
    fields.push_back("99999");
    return fields;
}

// Groups the fields six to a line; with five-character fields each full line is 30 characters.
std::vector<QByteArray> lines(const std::vector<QByteArray>& fields) {
    std::vector<QByteArray> out;
    for (size_t i = 0; i < fields.size(); i += 6) {
        QByteArray line;
        // The second bound keeps a final short group, so a count that is not a multiple of six
        // still yields a last line.
        for (size_t j = i; j < i + 6 && j < fields.size(); ++j) line += fields[j];
        out.push_back(line);
    }
    return out;
}

// Puts a break between lines and after the last one only when finalBreak is set, so the default
// output has no trailing break.
QByteArray joined(const std::vector<QByteArray>& lines, const QByteArray& lineBreak = "\r\n",
                  bool finalBreak = false) {
    QByteArray out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (finalBreak || i + 1 < lines.size()) out += lineBreak;
    }
    return out;
}

// Nine lines of 30 characters with eight CR LF breaks: 9*30 + 8*2 = 286 bytes, the size the parser
// case asserts.
QByteArray fixtureFile() { return joined(lines(fixtureFields())); }

// Replaces one field by its index before grouping. With a five-character text the line layout
// stays unchanged and only that value moves.
QByteArray withField(int index, const QByteArray& text) {
    auto fields = fixtureFields();
    fields[index] = text;
    return joined(lines(fields));
}

// The fixture's nine lines with their breaks, then lines of filler up to `size` bytes.
QByteArray fixturePaddedTo(qsizetype size) {
    // Nine lines, each ending in CR LF: 9*32 = 288 bytes before any filler.
    QByteArray out = joined(lines(fixtureFields()), "\r\n", true);
    // Each filler line is 30 zeros and CR LF, so 32 bytes.
    const QByteArray filler = QByteArray(30, '0') + "\r\n";
    while (out.size() + filler.size() <= size) out += filler;
    // The rest is bare zeros: 15 for 174767 and 16 for 174768. So the two sizes differ only in the
    // last, unbroken line.
    return out + QByteArray(size - out.size(), '0');
}

// Little-endian UTF-16 with its byte-order mark: each byte is followed by a zero byte, so the
// 286-byte fixture becomes 2 + 572 = 574 bytes.
QByteArray utf16(const QByteArray& latin1) {
    QByteArray out("\xff\xfe");
    // The comma operator appends the character and then its zero high byte as one statement of the
    // loop body.
    for (char c : latin1) out += c, out += '\0';
    return out;
}

// --- The parser

TEST(PointsFile, BinaryDigitsToLongWeighsEveryCharacter) {
    struct Case {
        QByteArray text;
        qint64 value;
    };
    // The cases show that every character is weighed by its position: "9999" gives 9*(8+4+2+1) =
    // 135, "0009" gives 9, "x1" gives 1, an empty text 0, and a fifth character weighs 16, so
    // "11111" is 31.
    const Case cases[] = {{"1101", 13}, {"0009", 9}, {"9999", 135}, {"", 0}, {"x1", 1}, {"11111", 31}};
    // On failure the text is streamed into the message so the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(BinaryDigitsToLong(c.text), c.value) << c.text.constData();
}

TEST(PointsFile, FilesGivePointsOrAnErrorCode) {
    // Every case builds from this layout: nine lines, CR LF between them and none at the end.
    const QByteArray fixture = fixtureFile();
    // The length-based cases rely on this exact size, so a change to the helpers shows up here
    // first.
    ASSERT_EQ(fixture.size(), 286);
    auto firstLineLonger = lines(fixtureFields());
    firstLineLonger[0] += "11111";
    // The last line gets 34 more characters, enough to lengthen the file without adding lines, so
    // the length asks for more lines than there are.
    auto lastLineLonger = lines(fixtureFields());
    lastLineLonger.back() += QByteArray(34, '1');
    // Expected when rank 13's tenth reads as 0: 13*10 + 0 = 130.
    Points lastTenthZero = kFixturePoints;
    lastTenthZero[12] = 130;
    // Rank 3 at 1.0 point, i.e. 10 tenths, as the case with NUL and high bytes expects.
    Points rank3IsOne = kFixturePoints;
    rank3IsOne[2] = 10;
    // Whole 0 with a tenth of 5 gives 0*10 + 5 = 5 tenths for rank 1.
    Points halfPoint = kFixturePoints;
    halfPoint[0] = 5;
    // Fed to fixtureFields so that rank 1's whole value field is 0 while its tenth stays 5.
    Points halfWhole = kWhole;
    halfWhole[0] = 0;

    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
        Points points;  // when the code is kPointsOk
    };
    // Only cases with kPointsOk carry points, so the others leave the array value-initialised.
    const Case cases[] = {
        {"the fixture: nine lines ending CR LF, the last without", fixture, kPointsOk, kFixturePoints},
        {"with a final line break", joined(lines(fixtureFields()), "\r\n", true), kPointsOk, kFixturePoints},
        {"CR-only breaks", joined(lines(fixtureFields()), "\r"), kPointsOk, kFixturePoints},
        // A lone LF is a character: the whole file is one line, and 9 are needed.
        {"LF-only breaks", joined(lines(fixtureFields()), "\n"), kPointsTooFewLines, {}},
        // The BOM shifts line 1 by three characters: field 0 ends "\xbb\xbf" "90", a SkipCount of 18,
        // so the chain reads fields 19, 21, ...: the values 10, 0, 12, 13, then the 13 tenths (all in
        // range), then field 52's "99999" sends it to field 188.
        {"UTF-8 BOM in front", "\xef\xbb\xbf" + fixture, kPointsPastLastField, {}},
        // 574 bytes ask for 18 lines; the CRs of UTF-16 make only 9.
        {"UTF-16 with its BOM", utf16(fixture), kPointsTooFewLines, {}},
        {"characters after the 30th are ignored", joined(firstLineLonger), kPointsOk, kFixturePoints},
        {"the last data value on field 6n reads 0", withField(50, field(3)), kPointsOk, lastTenthZero},
        {"the last data value one past field 6n", withField(50, field(4)), kPointsPastLastField, {}},
        {"whole point 14", withField(3, field(14)), kPointsValueOutOfRange, {}},
        {"the first value is checked too", withField(1, field(14)), kPointsValueOutOfRange, {}},
        {"tenth 3", withField(2 * 18 + 1, field(3)), kPointsValueOutOfRange, {}},
        {"whole 0 and tenth 5", joined(lines(fixtureFields(halfWhole))), kPointsOk, halfPoint},
        {"NUL and high bytes count 0",
         [] {
             auto fields = fixtureFields();
             // Five high bytes replace field 0, a SkipCount. The expected result shows they count
             // 0, so the chain still goes on to field 1.
             fields[0] = "\xb9\xb9\xb9\xb9\xb9";
             // Field 5 is rank 3's whole value. The explicit length of 5 is needed because the
             // literal holds NUL bytes that would otherwise end the text early.
             fields[5] = QByteArray(
                 "\xff\x00\x00\xe9"
                 "1",
                 5);
             // Only these two fields change, so the other ranks keep the fixture's points.
             return joined(lines(fields));
         }(),
         kPointsOk, rank3IsOne},
        {"empty file", {}, kPointsPastLastField, {}},
        {"16 bytes round to no line", QByteArray(16, '0'), kPointsPastLastField, {}},
        // 2.5 lines round to 2 (the chain then runs out of fields); 3.5 round to 4.
        {"80 bytes in two lines",
         QByteArray(39, '0') + "\r\n" + QByteArray(39, '0'),
         kPointsPastLastField,
         {}},
        {"112 bytes in three lines",
         joined({QByteArray(36, '0'), QByteArray(36, '0'), QByteArray(36, '0')}),
         kPointsTooFewLines,
         {}},
        {"fewer lines than the length asks for", joined(lastLineLonger), kPointsTooFewLines, {}},
        {"174,767 bytes", fixturePaddedTo(174767), kPointsOk, kFixturePoints},
        {"174,768 bytes", fixturePaddedTo(174768), kPointsTooManyFields, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointsFileResult r = parsePointsFile(c.bytes);
        EXPECT_EQ(r.errorCode, c.code);
        // Points are compared only on success, since error cases give no points.
        if (c.code != kPointsOk) continue;
        Points got;
        // tenths() is indexed by rank from 1, while the array starts at 0.
        for (int rank = 1; rank <= 13; ++rank) got[rank - 1] = r.tenths(rank);
        EXPECT_EQ(got, c.points);
    }
}

// --- The reader and the dialog

// Everything a run needs; the folder and the settings outlive the games, so runs can follow each other.
struct Env : testing::GameFixture {
    // The host is built on the fixture's runtime, so dialogs shown by the game go through it and
    // can be counted and scripted.
    testing::HeadlessHost host{rt};
    // The game goes before the host it was shown on.
    ~Env() { game.reset(); }
};

// The control the dialog script triggers. None leaves the dialog as it is, for runs where no
// dialog is expected.
enum class Choice { None, Command1, Command3, Command2, CloseBox };

// Clicks the matching button, or raises the form's QueryUnload with 0 to stand for the close box.
void choose(PointsDialog& d, Choice c) {
    switch (c) {
        case Choice::Command1:
            d.Command1->raiseClick();
            break;
        case Choice::Command3:
            d.Command3->raiseClick();
            break;
        case Choice::Command2:
            d.Command2->raiseClick();
            break;
        case Choice::CloseBox:
            d.raiseQueryUnload(0);
            break;
        case Choice::None:
            break;
    }
}

// The table's 13 LblLSD captions by index; they are compared with kFixtureCaptions, so index 0 is
// rank 1.
QStringList tableCaptions(const Game& g) {
    QStringList out;
    for (int i = 0; i < 13; ++i) out << g.table.LblLSD[i]->Caption;
    return out;
}

// What the table shows when no file points were applied.
const QStringList kEmptyTable(13, QString());

// The text expected for an error code: the code sits between fixed sentences, separated by CR
// characters.
QString errorBox(int code) {
    return QStringLiteral("点数配置文件读取错误！\r错误代码：") + QString::number(code) +
           QStringLiteral(
               "\r可能由于点数配置文件被修改。如需要使用点数配置文件，请联系作者。\r"
               "本次游戏仍将按照默认点数执行。");
}

// Tip expected on a visible LblTSY only when the file is applied without the dialog.
const QString kTip = QStringLiteral("检测到点数配置文件，\r并已自动应用。");

TEST(PointsLoader, FindsAppliesOffersOrRejectsTheFile) {
    // How points.dat exists in the program folder for a case; only File writes bytes.
    enum Kind { Missing, Directory, Fifo, BrokenLink, File };
    // Rank 1 as 0.5 for the file built from a whole value of 0 and a tenth of 5.
    QStringList halfCaptions = kFixtureCaptions;
    halfCaptions[0] = "0.5";
    Points whole = kWhole;
    whole[0] = 0;

    struct Case {
        const char* name;
        Kind kind;
        QByteArray bytes;
        std::optional<QString> sppBefore;  // nullopt: never written
        Choice choice;
        // Expected
        bool dialog;
        QStringList filePoints;  // the dialog's points without "点"
        bool applied;
        std::optional<QString> sppAfter;
        int boxCode;  // -1: no box
        bool tip;
    };
    const Case cases[] = {
        {"no file", Missing, {}, "1", Choice::None, false, {}, false, "0", -1, false},
        {"a directory", Directory, {}, "1", Choice::None, false, {}, false, "0", -1, false},
        {"a FIFO", Fifo, {}, "1", Choice::None, false, {}, false, "0", -1, false},
        {"a broken link", BrokenLink, {}, "1", Choice::None, false, {}, false, "0", -1, false},
        {"SPP 1 applies at once", File, fixtureFile(), "1", Choice::None, false, kFixtureCaptions, true, "1",
         -1, true},
        {"每次都应用于游戏", File, fixtureFile(), "0", Choice::Command1, true, kFixtureCaptions, true, "1",
         -1, false},
        {"仅这一次应用于游戏", File, fixtureFile(), std::nullopt, Choice::Command3, true, kFixtureCaptions,
         true, std::nullopt, -1, false},
        {"放弃", File, fixtureFile(), "0", Choice::Command2, true, kFixtureCaptions, false, "0", -1, false},
        {"the close box", File, fixtureFile(), "0", Choice::CloseBox, true, kFixtureCaptions, false, "0", -1,
         false},
        // SPP is read as a number: any number but 0 applies; a text that is no number fails the reading.
        {"SPP not a number fails",
         File,
         fixtureFile(),
         "abc",
         Choice::None,
         false,
         {},
         false,
         "abc",
         kPointsSettingNotANumber,
         false},
        {"SPP 2 applies at once", File, fixtureFile(), "2", Choice::None, false, kFixtureCaptions, true, "2",
         -1, true},
        {"SPP -0.5 applies at once", File, fixtureFile(), "-0.5", Choice::None, false, kFixtureCaptions, true,
         "-0.5", -1, true},
        {"SPP 0.0 asks", File, fixtureFile(), "0.0", Choice::Command2, true, kFixtureCaptions, false, "0.0",
         -1, false},
        {"half a point", File, joined(lines(fixtureFields(whole, kTenth))), "0", Choice::Command3, true,
         halfCaptions, true, "0", -1, false},
        {"a value out of range",
         File,
         withField(3, field(14)),
         "1",
         Choice::None,
         false,
         {},
         false,
         "1",
         kPointsValueOutOfRange,
         false},
        {"an empty file is there",
         File,
         {},
         "1",
         Choice::None,
         false,
         {},
         false,
         "1",
         kPointsPastLastField,
         false},
    };
    // Each case runs twice, once with Timer2 off and once with it on, to show what the reader does
    // to it.
    for (const Case& c : cases) {
        // The round start has Timer2 off; it is also run with Timer2 on to see what the reader does.
        for (const bool timer2Before : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (timer2Before ? ", Timer2 on" : ""));
            // A fresh Env per run, so no file or SPP setting carries over between cases.
            Env env;
            QString fifo;
            if (c.kind == Directory) env.dir.makeDir("points.dat");
            if (c.kind == Fifo) fifo = env.dir.makeFifo("points.dat");
            if (c.kind == BrokenLink) env.dir.makeSymlink("points.dat", "nowhere.dat");
            if (c.kind == File) env.dir.write("points.dat", c.bytes);
            // SPP is written only when the case gives a value; otherwise the setting is absent
            // before the load.
            if (c.sppBefore) env.settings.save("SPP", *c.sppBefore);
            Game& g = env.build();
            // Timer2 is set just before loading, so the final check sees what the reader did to
            // it.
            g.table.Timer2->setEnabled(timer2Before);

            bool scriptRan = false;
            // Runs when the dialog is shown modally, so its checks see the state while the dialog
            // is up.
            env.host.setModalScript("Form7", [&](Form& form) {
                scriptRan = true;
                auto& d = dynamic_cast<PointsDialog&>(form);
                EXPECT_FALSE(g.table.Timer2->Enabled()) << "the pile must wait for the dialog";
                QStringList shownPoints;
                // The points shown in the dialog are read off LblHL, one per rank.
                for (int i = 0; i < 13; ++i) shownPoints << d.LblHL[i]->Caption;
                QStringList expected;
                for (const QString& p : c.filePoints) expected << p + QStringLiteral("点");
                EXPECT_EQ(shownPoints, expected);
                // Nothing reaches the table before the player chooses.
                EXPECT_EQ(tableCaptions(g), kEmptyTable);
                choose(d, c.choice);
            });

            if (c.kind == Fifo) {
                // Opening a FIFO with no writer can block, so the loader runs under a helper that
                // fails the case instead of hanging.
                ASSERT_TRUE(testing::returnsWithoutBlocking([&] { LoadPointsTableFile(g); }, fifo));
            } else {
                LoadPointsTableFile(g);
            }

            EXPECT_EQ(scriptRan, c.dialog);
            // Shown exactly once when a dialog is expected and never otherwise, and unloaded as
            // often as shown.
            EXPECT_EQ(env.host.count("Form7", Op::ShowModal), c.dialog ? 1 : 0);
            EXPECT_EQ(env.host.count("Form7", Op::Unload), c.dialog ? 1 : 0);
            EXPECT_EQ(tableCaptions(g), c.applied ? c.filePoints : kEmptyTable);
            EXPECT_EQ(env.settings.value("SPP"), c.sppAfter);
            // A code of -1 means no message box may appear at all.
            if (c.boxCode < 0) {
                EXPECT_TRUE(env.dialogs.calls().empty());
            } else {
                ASSERT_EQ(env.dialogs.calls().size(), 1u);
                EXPECT_EQ(env.dialogs.calls()[0].text, errorBox(c.boxCode));
                // An OK button only, with the exclamation icon.
                EXPECT_EQ(env.dialogs.calls()[0].style, vbOKOnly + vbExclamation);
                EXPECT_TRUE(env.dialogs.calls()[0].title.isEmpty());
            }
            EXPECT_EQ(g.table.LblTSY->Visible && g.table.LblTSY->Caption == kTip, c.tip);
            // A missing file leaves Timer2 alone; after a file was handled, the pile may build.
            EXPECT_EQ(g.table.Timer2->Enabled(), c.kind == File || timer2Before);
        }
    }
}

TEST(PointsLoader, SppCarriesTheChoiceAcrossRuns) {
    struct Run {
        const char* name;
        std::optional<QByteArray> file;  // nullopt: no points.dat
        Choice choice;
        bool dialog, applied;
        std::optional<QString> sppAfter;
    };
    const Run runs[] = {
        {"asked; this run only", fixtureFile(), Choice::Command3, true, true, std::nullopt},
        {"asked again; every run", fixtureFile(), Choice::Command1, true, true, "1"},
        {"applied without asking", fixtureFile(), Choice::None, false, true, "1"},
        {"edited into an invalid file", withField(1, field(15)), Choice::None, false, false, "1"},
        {"repaired: applied without asking", fixtureFile(), Choice::None, false, true, "1"},
        {"removed", std::nullopt, Choice::None, false, false, "0"},
        {"put back: asked again", fixtureFile(), Choice::Command2, true, false, "0"},
    };
    // One Env for all runs, so SPP and the folder carry over from run to run as they would between
    // program starts.
    Env env;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // Each run starts from no file and writes one only when the run has bytes.
        QFile::remove(env.dir.filePath("points.dat"));
        if (run.file) env.dir.write("points.dat", *run.file);
        // Call counts are cleared so each run counts only its own dialog.
        env.host.clearCalls();
        Game& g = env.build();
        env.host.setModalScript("Form7",
                                [&](Form& form) { choose(dynamic_cast<PointsDialog&>(form), run.choice); });
        LoadPointsTableFile(g);
        EXPECT_EQ(env.host.count("Form7", Op::ShowModal), run.dialog ? 1 : 0);
        EXPECT_EQ(tableCaptions(g), run.applied ? kFixtureCaptions : kEmptyTable);
        EXPECT_EQ(env.settings.value("SPP"), run.sppAfter);
    }
}

// The file's length as measured, and a read that fails the way asked; counts the reads.
class FaultyFolder : public ProgramFolder {
  public:
    FaultyFolder(QString folder, qint64 length, bool opens)
        : ProgramFolder(folder), length_(length), opens_(opens) {}
    // Reports the configured length for any path, so the loader can judge the size without reading
    // anything.
    qint64 length(const QString&) const override { return length_; }
    // Every read fails; *opened tells the loader whether opening worked, which separates
    // kPointsOpenFailed from kPointsReadFailed.
    std::optional<QByteArray> read(const QString&, qint64, bool* opened) const override {
        ++reads;
        if (opened) *opened = opens_;
        return std::nullopt;
    }
    // Mutable because read() is const; the count shows whether the loader read at all.
    mutable int reads = 0;

  private:
    qint64 length_;
    bool opens_;
};

TEST(PointsLoader, FilesThatCannotBeReadGetTheirOwnCodeAndTheDefaultPoints) {
    struct Case {
        const char* name;
        qint64 length;
        bool opens;
        int code;
        int reads;
    };
    const Case cases[] = {
        {"cannot be opened", 286, false, kPointsOpenFailed, 1},
        {"opened, but reading fails", 286, true, kPointsReadFailed, 1},
        // Too long for the reader: decided from the length, so a huge file costs no memory.
        {"174,768 bytes", 174768, true, kPointsTooManyFields, 0},
        {"8 GB", qint64(8) << 30, true, kPointsTooManyFields, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Env env;
        env.settings.save("SPP", "1");
        FaultyFolder folder(env.dir.path(), c.length, c.opens);
        // Same services as the Env except the folder, which is swapped for the faulty one.
        Services services{env.settings, env.dialogs,  folder,  env.pictures,
                          env.random,   env.launcher, env.tray};
        Game g(env.rt, services);
        LoadPointsTableFile(g);
        // Zero reads for the long lengths: the rejection comes from length() alone.
        EXPECT_EQ(folder.reads, c.reads);
        ASSERT_EQ(env.dialogs.messages().size(), 1u);
        EXPECT_EQ(env.dialogs.messages()[0], errorBox(c.code));
        EXPECT_EQ(tableCaptions(g), kEmptyTable);
        // After an error Timer2 ends up enabled, so the pile can build with the default points.
        EXPECT_TRUE(g.table.Timer2->Enabled());
    }
}

TEST(PointsLoader, AnEightGigabyteFileIsRejectedWithoutReadingIt) {
    Env env;
    // Sparse: it takes no room on disk, but reading it whole would take 8 GB of memory.
    const QString path = env.dir.write("points.dat", fixtureFile());
    // Extends the file to qint64(8) << 30 = 8,589,934,592 bytes; the assertion needs truncate to
    // return 0.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), qint64(8) << 30), 0);
    env.settings.save("SPP", "1");
    Game& g = env.build();
    LoadPointsTableFile(g);
    ASSERT_EQ(env.dialogs.messages().size(), 1u);
    EXPECT_EQ(env.dialogs.messages()[0], errorBox(kPointsTooManyFields));
    // No points are applied, and only the single error box appears.
    EXPECT_EQ(tableCaptions(g), kEmptyTable);
}

TEST(PointsDialog, ShowsTheSuitDFacesAndTheValuesAsRead) {
    Env env;
    env.dir.write("points.dat", fixtureFile());
    Game& g = env.build();
    bool checked = false;
    env.host.setModalScript("Form7", [&](Form& form) {
        auto& d = dynamic_cast<PointsDialog&>(form);
        checked = true;
        EXPECT_EQ(d.name(), "Form7");
        EXPECT_EQ(d.Caption, QStringLiteral("自定义点数应用"));
        EXPECT_EQ(d.ScaleWidth, 9570);
        EXPECT_EQ(d.ScaleHeight, 5655);
        EXPECT_EQ(d.StartUpPosition, 2);
        EXPECT_FALSE(d.MinButton || d.MaxButton);
        EXPECT_TRUE(d.Command1->Default && !d.Command1->Cancel);
        EXPECT_TRUE(d.Command2->Cancel && !d.Command2->Default);
        EXPECT_FALSE(d.Command3->Default || d.Command3->Cancel);
        for (int rank = 1; rank <= 13; ++rank) {
            SCOPED_TRACE(rank);
            // Face indices 39 to 51 hold ranks 1 to 13, and the dialog's picture must match the
            // table's at the same index.
            Image* face = d.Face[38 + rank];
            EXPECT_TRUE(face->Picture);
            EXPECT_TRUE(samePicture(face->Picture, g.table.Face[38 + rank]->Picture));
            // Ranks stand 600 apart from 1080, so rank 13 is at 8280.
            EXPECT_EQ(face->Left, 1080 + 600 * (rank - 1));
            EXPECT_EQ(d.Label2[rank - 1]->Caption, QString::number(rank) + QStringLiteral("点"));
            // The file's points of ranks 10 to 13 stand further right, under their two-digit defaults.
            EXPECT_EQ(d.LblHL[rank - 1]->Left, (rank <= 9 ? 1200 : 1320) + 600 * (rank - 1));
        }
        // The hidden holders keep the 26 values as read: whole points, then tenths.
        QStringList held;
        // The held values match kWhole and then kTenth, field for field.
        for (int i = 0; i < 26; ++i) held << d.LblGH[i]->Caption;
        EXPECT_EQ(held, QStringList({"11", "2", "3", "4", "5", "6", "7", "8", "9", "10", "0", "12", "13",
                                     "5",  "0", "0", "0", "0", "0", "0", "0", "0", "0",  "0", "0",  "5"}));
        EXPECT_FALSE(d.Frame1->Visible);
        // Command2 closes the dialog without applying, so the load finishes without changing the
        // table.
        choose(d, Choice::Command2);
    });
    LoadPointsTableFile(g);
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace qelvo
