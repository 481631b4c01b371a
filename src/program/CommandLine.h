#pragma once
// The command line, as Linux programs have it: --help and --version answer and end before any window
// opens; the game itself takes no arguments, so anything else is refused.
#include <QString>
#include <QStringList>

namespace qelvo {

struct CommandLineAnswer {
    bool run = true;  // start the game; otherwise print and end with exitCode
    int exitCode = 0;
    QString out;    // for standard output
    QString error;  // one line for standard error
};

// args: the arguments after the program's own name; program: that name as it was started.
CommandLineAnswer readCommandLine(const QStringList& args, const QString& program);

}  // namespace qelvo
