// The start on the desktop: a fatal message from Qt while no display opens becomes one line and exit
// status 1; a start that succeeds loses none of Qt's messages.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <string>
#include <vector>

#include "program/DisplayStart.h"

namespace qelvo {
namespace {

// These categories carry the names Qt's platform code logs under, so the messages reach the
// handler as Qt's own would; pluginLog is used only in the death test.
Q_LOGGING_CATEGORY(platformLog, "qt.qpa.xcb")
Q_LOGGING_CATEGORY(pluginLog, "qt.qpa.plugin")

TEST(DisplayStart, TheLineSaysWhyNoDisplayOpened) {
    struct Case {
        bool displaySet;
        QString qtSaid;
        QString line;
    };
    // With no display variable set, the line names the unset variables and ignores Qt's text. With
    // one set, it quotes the first line of Qt's text that has words in it, skipping a leading
    // newline. Text that is only blanks gives the bare line.
    const Case cases[] = {
        {false, "could not connect to display ",
         "qelvo: cannot open a display; start it in a graphical desktop session (neither DISPLAY nor "
         "WAYLAND_DISPLAY is set)\n"},
        {true, "could not connect to display :99",
         "qelvo: cannot open a display; Qt says: could not connect to display :99\n"},
        // Qt's fatal text: its first line is the reason, the rest advice.
        {true,
         "\nThis application failed to start because no Qt platform plugin could be "
         "initialized.\n\nAvailable platform plugins are: offscreen, xcb.",
         "qelvo: cannot open a display; Qt says: This application failed to start because no Qt platform "
         "plugin could be initialized.\n"},
        {true, "  \n", "qelvo: cannot open a display\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtSaid.toStdString());
        EXPECT_EQ(noDisplayLine("qelvo", c.displaySet, c.qtSaid), c.line);
    }
}

// The handler is a plain function pointer with no context, so what it receives goes into this
// global; the test clears it before use.
std::vector<std::string> given;

// Each entry reads "type category text". A missing category leaves an empty field, and qWarning
// without a category arrives as "default".
void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    given.push_back(std::to_string(int(type)) + " " + (context.category ? context.category : "") + " " +
                    text.toStdString());
}

TEST(DisplayStart, AStartThatSucceedsGivesOutWhatItHeldInOrder) {
    given.clear();
    // Installing returns the handler in place. At the end, putting `before` back must return
    // record, which shows DisplayStart restored the handler it replaced.
    const QtMessageHandler before = qInstallMessageHandler(record);
    {
        DisplayStart start("qelvo");
        qCWarning(platformLog, "first");
        qWarning("second");
        EXPECT_TRUE(given.empty()) << "held while the application starts";
        start.started();
        EXPECT_EQ(given, (std::vector<std::string>{std::to_string(int(QtWarningMsg)) + " qt.qpa.xcb first",
                                                   std::to_string(int(QtWarningMsg)) + " default second"}));
        qWarning("after");
        EXPECT_EQ(given.size(), 3u) << "passed straight through once started";
    }
    // Ended without started(): what it held still goes out.
    {
        DisplayStart start("qelvo");
        qWarning("unfinished");
    }
    EXPECT_EQ(given.back(), std::to_string(int(QtWarningMsg)) + " default unfinished");
    EXPECT_EQ(qInstallMessageHandler(before), record) << "the handler before it is back";
}

// The environment's display variables, set for a test and put back after it.
class DisplayVariables {
  public:
    // A null saved value is restored as unset, and anything else is put back as it was, even after
    // a test changes both variables.
    DisplayVariables() {
        for (const char* name : kNames) saved_.push_back(qgetenv(name));
    }
    ~DisplayVariables() {
        for (std::size_t i = 0; i < saved_.size(); ++i)
            saved_[i].isNull() ? qunsetenv(kNames[i]) : qputenv(kNames[i], saved_[i]);
    }
    // An empty argument unsets the variable, so set({}, {}) leaves neither display variable.
    void set(const QByteArray& display, const QByteArray& wayland) {
        display.isEmpty() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", display);
        wayland.isEmpty() ? qunsetenv("WAYLAND_DISPLAY") : qputenv("WAYLAND_DISPLAY", wayland);
    }

  private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<QByteArray> saved_;
};

TEST(DisplayStartDeathTest, AFatalMessageWhileStartingIsOneLineAndStatusOne) {
    // The threadsafe style runs each death statement in a freshly started copy of the test program
    // instead of forking the process as it stands.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DisplayVariables env;
    env.set(":4711", {});
    // The reason quoted is the first warning, from the plugin category, not the later connect
    // warning or the fatal text. The anchored pattern allows exactly one line on stderr.
    EXPECT_EXIT(
        {
            DisplayStart start("qelvo-test");
            qCWarning(pluginLog, "Could not load the Qt platform plugin \"xcb\"");
            qCWarning(platformLog, "could not connect to display :4711");
            qFatal("This application failed to start");
        },
        ::testing::ExitedWithCode(kNoDisplayExit),
        "^qelvo-test: cannot open a display; Qt says: Could not load the Qt platform plugin \"xcb\"\n$");
    // A Wayland display counts as one; with no warning about the platform, the fatal text is the reason.
    env.set({}, "wayland-0");
    // A warning in the default category is not taken as the reason, so the fatal text is quoted
    // instead.
    EXPECT_EXIT(
        {
            DisplayStart start("qelvo");
            qWarning("something else");
            qFatal("This application failed to start");
        },
        ::testing::ExitedWithCode(kNoDisplayExit),
        "^qelvo: cannot open a display; Qt says: This application failed to start\n$");
    // With neither variable set, the line names them whatever Qt said.
    env.set({}, {});
    EXPECT_EXIT(
        {
            DisplayStart start("qelvo");
            qFatal("This application failed to start");
        },
        ::testing::ExitedWithCode(kNoDisplayExit),
        "^qelvo: cannot open a display; start it in a graphical desktop session \\(neither DISPLAY nor "
        "WAYLAND_DISPLAY is set\\)\n$");
}

}  // namespace
}  // namespace qelvo
