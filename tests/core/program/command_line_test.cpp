// The command line: what is printed, and whether the game starts.
#include <gtest/gtest.h>

#include "program/CommandLine.h"
#include "support/QtPrinters.h"

namespace qelvo {
namespace {

// Only an empty list lets the game run. Help wins over version in either order, so "-h --version"
// and "--version --help" both print the usage. Any unknown option or plain argument, even an empty
// one or one after --help, gives exit code 2 and an error line with nothing on standard output.
TEST(CommandLine, AnswersHelpAndVersionAndRefusesAnythingElse) {
    struct Case {
        QStringList args;
        bool run;
        int exitCode;
        QString outStart;  // the start of standard output
        QString error;
    };
    const Case cases[] = {
        {{}, true, 0, "", ""},
        {{"--version"}, false, 0, "qelvo 1.9.0.253\n", ""},
        {{"-V"}, false, 0, "qelvo 1.9.0.253\n", ""},
        {{"--help"}, false, 0, "Usage: qelvo [--help | --version]\n", ""},
        {{"-h", "--version"}, false, 0, "Usage: qelvo", ""},
        {{"--version", "--help"}, false, 0, "Usage: qelvo", ""},
        {{"--verbose"}, false, 2, "", "qelvo: unknown option '--verbose'; try 'qelvo --help'\n"},
        {{"--help", "-platform"}, false, 2, "", "qelvo: unknown option '-platform'; try 'qelvo --help'\n"},
        {{"牌局.sav"}, false, 2, "", "qelvo: unexpected argument '牌局.sav'; try 'qelvo --help'\n"},
        {{""}, false, 2, "", "qelvo: unexpected argument ''; try 'qelvo --help'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandLineAnswer a = readCommandLine(c.args, "qelvo");
        EXPECT_EQ(a.run, c.run);
        EXPECT_EQ(a.exitCode, c.exitCode);
        // Output is compared only on its first outStart.size() characters, so the later lines of
        // the help text stay free; the next check makes an empty outStart mean nothing was printed
        // at all.
        EXPECT_EQ(a.out.left(c.outStart.size()), c.outStart);
        EXPECT_EQ(a.out.isEmpty(), c.outStart.isEmpty());
        EXPECT_EQ(a.error, c.error);
    }
}

TEST(CommandLine, HelpNamesTheProgramAsItWasStarted) {
    // The second argument is the name the usage line prints, so a renamed program shows its own
    // name there.
    const CommandLineAnswer a = readCommandLine({"--help"}, "qelvo-portable");
    EXPECT_TRUE(a.out.startsWith("Usage: qelvo-portable [--help | --version]\n")) << a.out.toStdString();
    EXPECT_TRUE(a.out.contains("--version  show the version and exit\n"));
}

}  // namespace
}  // namespace qelvo
