#include "program/DisplayStart.h"

#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <mutex>
#include <vector>

namespace qelvo {

namespace {

// A message held back, with copies of its context's texts.
struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

// One start at a time: Qt has one message handler.
struct Holding {
    std::mutex mutex;
    bool on = false;
    QString program;
    bool displaySet = false;
    QtMessageHandler previous = nullptr;
    std::vector<Held> held;
};

Holding& holding() {
    static Holding h;
    return h;
}

const char* orNull(const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); }

// Gives a held message to the handler that was there before.
void giveOut(QtMessageHandler to, const Held& m) {
    const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function), orNull(m.category));
    if (to) {
        to(m.type, context, m.text);
    } else {  // no handler to go back to: as Qt's own would print it
        std::fputs(qFormatLogMessage(m.type, context, m.text).append(u'\n').toLocal8Bit().constData(),
                   stderr);
    }
}

// Qt's reason for a failed start: its first warning about the platform, else the fatal message.
QString reasonOf(const std::vector<Held>& held, const QString& fatal) {
    for (const Held& m : held)
        if ((m.type == QtWarningMsg || m.type == QtCriticalMsg) && m.category.startsWith("qt.qpa"))
            return m.text;
    return fatal;
}

void holdOrPass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Holding& h = holding();
    std::unique_lock lock(h.mutex);
    if (!h.on) {  // another thread's message as the start ended
        const QtMessageHandler to = h.previous;
        lock.unlock();
        return giveOut(to, {type, context.file, context.function, context.category, context.line, text});
    }
    if (type == QtFatalMsg) {
        // Nothing of the half-built application is run down: the line, and the end.
        const QString line = noDisplayLine(h.program, h.displaySet, reasonOf(h.held, text));
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        _exit(kNoDisplayExit);
    }
    h.held.push_back({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

QString noDisplayLine(const QString& program, bool displaySet, const QString& qtSaid) {
    if (!displaySet)
        return QStringLiteral(
                   "%1: cannot open a display; start it in a graphical desktop session (neither DISPLAY "
                   "nor WAYLAND_DISPLAY is set)\n")
            .arg(program);
    // Qt's first line is its reason; what follows is advice about reinstalling.
    const QString reason = qtSaid.trimmed().section(u'\n', 0, 0).trimmed();
    if (reason.isEmpty()) return QStringLiteral("%1: cannot open a display\n").arg(program);
    return QStringLiteral("%1: cannot open a display; Qt says: %2\n").arg(program, reason);
}

DisplayStart::DisplayStart(const QString& program) {
    Holding& h = holding();
    const std::lock_guard lock(h.mutex);
    h.program = program;
    h.displaySet = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    h.held.clear();
    h.on = true;
    h.previous = qInstallMessageHandler(holdOrPass);
}

DisplayStart::~DisplayStart() { started(); }

void DisplayStart::started() {
    Holding& h = holding();
    const std::lock_guard lock(h.mutex);
    if (!h.on) return;
    h.on = false;
    qInstallMessageHandler(h.previous);
    // Given out under the lock, so a message of another thread cannot come before them.
    for (const Held& m : h.held) giveOut(h.previous, m);
    h.held.clear();
}

}  // namespace qelvo
