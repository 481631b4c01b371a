/*
 * Turns the arguments after the program's name into an answer: run the game, print help or the
 * version and end, or refuse with a usage line and status 2. Arguments are read in order, known
 * options only set flags, and the first unknown one ends the reading.
 */
#include "program/CommandLine.h"

#include "shell/AboutBox.h"

namespace qelvo {

namespace {

constexpr int kUsageError = 2;  // the exit status of a refused command line, as getopt programs use

QString helpText(const QString& program) {
    return QStringLiteral(
               "Usage: %1 [--help | --version]\n"
               "Qelvo, a Chinese card game for one player against three computer players.\n"
               "Started without arguments, it opens the game's table.\n"
               "\n"
               "  -h, --help     show this help and exit\n"
               "  -V, --version  show the version and exit\n")
        .arg(program);
}

}  // namespace

CommandLineAnswer readCommandLine(const QStringList& args, const QString& program) {
    bool help = false, version = false;
    for (const QString& arg : args) {
        if (arg == u"--help" || arg == u"-h") {
            help = true;
        } else if (arg == u"--version" || arg == u"-V") {
            version = true;
        } else {
            // The first unknown argument is named, whatever else was asked for.
            const QString what = arg.startsWith(u'-') ? QStringLiteral("unknown option")
                                                      : QStringLiteral("unexpected argument");
            // Returned at once, so "--help foo" is refused with status 2 even though help was
            // asked for.
            return {false,
                    kUsageError,
                    {},
                    QStringLiteral("%1: %2 '%3'; try '%1 --help'\n").arg(program, what, arg)};
        }
    }
    // Help wins when both are given: "-V -h" prints the help, exit 0.
    if (help) return {false, 0, helpText(program), {}};
    if (version) return {false, 0, QStringLiteral("qelvo ") + programVersion() + u'\n', {}};
    return {};
}

}  // namespace qelvo
