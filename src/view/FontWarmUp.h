#pragma once
// The system's fonts read on a thread of their own while the program starts up.
//
// Reading fontconfig's files and caches, then Qt's list of the fonts, is the largest cost before the
// first window can be sized (its menu bar is measured in a font). Started before QApplication, the
// reading overlaps loading Qt's platform plugin and connecting to the display; once the application
// exists, Qt's font list fills beside building the game and its first window, and the list of
// families that write the menus' script comes with it.
//
// The thread loads no faces: Qt keeps faces per thread, and loading one takes Qt's font lock, so
// faces loaded here would be of no use to the main thread and would hold it up while it sizes the
// menu bar.
//
//   FontWarmUp fonts;                        // before QApplication
//   QApplication app(...);
//   fonts.applicationStarted(writingSystem); // the menus' script
//   ...                                      // nothing that measures or draws text
//   fonts.families();                        // before the first text is measured: Qt then finds
//                                            // fontconfig loaded (it would load a second copy)
//   ...
//   fonts.finish();                          // before QApplication goes
#include <QFontDatabase>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qelvo {

class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();  // finishes
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Called on the main thread once the application exists.
    void applicationStarted(QFontDatabase::WritingSystem script);
    // The families Qt lists for the script given above (waits for Qt's font list); none when the
    // application had not started or the thread had been told to end before it did.
    QStringList families();
    // Waits for the thread; without applicationStarted() it ends after reading fontconfig.
    void finish();

  private:
    void run();
    void list();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false, listed_ = false, finishing_ = false, ended_ = false;
    QFontDatabase::WritingSystem script_ = QFontDatabase::Any;
    QStringList families_;
    std::thread thread_;
};

}  // namespace qelvo
