// Without a font that draws Chinese the player is told once, on stderr and in a message box, which
// package to install; with one, nothing is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "program/FontCheck.h"
#include "support/ScriptedDialogs.h"

namespace qelvo {
namespace {

// What the check wrote to a stream of its own.
struct CapturedStream {
    CapturedStream() : file(open_memstream(&buffer, &size)) {}
    ~CapturedStream() {
        if (file) std::fclose(file);
        std::free(buffer);
    }
    QString text() {
        std::fflush(file);
        return QString::fromLocal8Bit(buffer, qsizetype(size));
    }
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file;
};

TEST(FontCheck, OnlyAListWithoutAChineseFontIsTold) {
    struct Case {
        const char* name;
        QStringList chineseFamilies;
        bool told;
    };
    const Case cases[] = {
        {"no font covers Chinese", {}, true},
        {"only nameless faces", {QString(), QStringLiteral("  ")}, true},
        {"one Chinese font", {QStringLiteral("Noto Sans CJK SC")}, false},
        {"a nameless face beside a Chinese font", {QString(), QStringLiteral("WenQuanYi Micro Hei")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedDialogs dialogs;
        CapturedStream err;
        ASSERT_NE(err.file, nullptr);

        EXPECT_EQ(CheckChineseFont(c.chineseFamilies, dialogs, err.file), !c.told);

        if (!c.told) {
            EXPECT_TRUE(dialogs.calls().empty());
            EXPECT_TRUE(err.text().isEmpty());
            continue;
        }
        // One box and one line, each naming the package; English, as Chinese cannot be drawn here.
        ASSERT_EQ(dialogs.calls().size(), 1u);
        const testing::DialogCall& box = dialogs.calls()[0];
        EXPECT_EQ(box.style, vbOKOnly + vbExclamation + kEnglishButtons) << "its button reads in English too";
        EXPECT_TRUE(box.text.contains(QStringLiteral("sudo apt install fonts-noto-cjk")))
            << box.text.toStdString();
        const QString line = err.text();
        EXPECT_EQ(line.count(u'\n'), 1) << line.toStdString();
        EXPECT_TRUE(line.endsWith(u'\n'));
        EXPECT_TRUE(line.contains(QStringLiteral("fonts-noto-cjk"))) << line.toStdString();
        for (const QString& text : {box.text, line})
            EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; }))
                << text.toStdString();
    }
}

}  // namespace
}  // namespace qelvo
