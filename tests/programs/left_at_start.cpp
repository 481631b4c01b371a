// The whole program, as main() runs it, left by the start dialog's close box as soon as it shows. Then,
// with the program ended and none of its threads at work, where this process's allocator keeps a large
// buffer: the threshold the program set holds for the rest of the process. A test starts it as a child
// process and reads what it writes.
#include <malloc.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/Desktop.h"

namespace {

void leaveOnceShown() {
    auto* player = new QTimer(qApp);
    player->setInterval(20);
    QObject::connect(player, &QTimer::timeout, [] {
        if (QWidget* window = QApplication::activeModalWidget()) window->close();
    });
    player->start();
}

// Somewhere the compiler cannot see through, so that no buffer below is left out.
void* volatile held = nullptr;

// Fills the heap's free parts with blocks of 64 KiB, kept, until the heap has to grow: no free part of
// it is then large enough for a larger buffer, which must come from the system.
void fillHeap() {
    const std::size_t heap = mallinfo2().arena;
    for (int i = 0; i < 100000 && mallinfo2().arena == heap; ++i) held = std::malloc(64 * 1024);
}

// Where a buffer of `bytes` taken now is kept: in pages of its own, which its free gives back to the
// system ("apart"), or in the heap. glibc counts the first apart (mallinfo2's hblkhd).
const char* placeOf(std::size_t bytes) {
    const std::size_t before = mallinfo2().hblkhd;
    held = std::malloc(bytes);
    const std::size_t during = mallinfo2().hblkhd;
    std::free(held);
    return during >= before + bytes ? "apart" : "in the heap";
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(leaveOnceShown)

int main(int argc, char** argv) {
    const int status = qelvo::runProgram(argc, argv, QStringLiteral("org.qelvo.Qelvo"));
    std::printf("status %d\n", status);
    // A buffer of 1 MiB or more is apart, even one of a size just freed, which would have raised
    // glibc's own threshold to its size; one a little smaller is not.
    constexpr std::size_t kMiB = 1024 * 1024;
    fillHeap();
    std::printf("1 MiB: %s\n", placeOf(kMiB));
    std::printf("1 MiB again: %s\n", placeOf(kMiB));
    std::printf("just under 1 MiB: %s\n", placeOf(kMiB - 64));
    return 0;
}
