#pragma once
// The start on the desktop, answered like the command line: where no display can be opened, Qt ends
// the program inside its application's constructor with a fatal message (an abort, so a core) after a
// few lines of its own. Held round that constructor, a DisplayStart holds Qt's messages back; a fatal
// one is answered with one line on standard error and exit status 1, while a start that succeeds gives
// the held messages out as Qt would have, in their order.
#include <QString>

namespace qelvo {

// The exit status when no display can be opened (2 is a refused command line).
inline constexpr int kNoDisplayExit = 1;

// The line told when Qt could not open a display. displaySet: DISPLAY or WAYLAND_DISPLAY names one;
// qtSaid: the first message Qt gave about it (its reason).
QString noDisplayLine(const QString& program, bool displaySet, const QString& qtSaid);

class DisplayStart {
  public:
    // Holds Qt's messages from now on; program: the program's name as it was started.
    explicit DisplayStart(const QString& program);
    // Gives out what is still held, as started() does.
    ~DisplayStart();
    DisplayStart(const DisplayStart&) = delete;
    DisplayStart& operator=(const DisplayStart&) = delete;

    // The application has started: the held messages go out, and later ones pass straight through.
    void started();
};

}  // namespace qelvo
