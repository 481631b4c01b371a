#pragma once
// The system's fonts read on a thread of their own while the program starts up.
//
// Reading fontconfig's files and caches, then Qt's list of the fonts, is the largest cost before the
// first window can be sized (its menu bar is measured in a font). Started before QApplication, the
// reading overlaps loading Qt's platform plugin and connecting to the display; once the application
// exists, Qt's font list fills beside building the game and its first window.
//
//   FontWarmUp fonts;             // before QApplication
//   QApplication app(...);
//   fonts.applicationStarted();
//   ...                           // nothing that measures or draws text
//   fonts.waitForConfiguration(); // before the first text is measured: Qt then finds fontconfig
//                                 // loaded (it would load a second copy beside ours)
//   ...
//   fonts.finish();               // before QApplication goes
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

    void applicationStarted();
    void waitForConfiguration();
    // Waits for the thread; without applicationStarted() it ends after reading fontconfig.
    void finish();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool configured_ = false, started_ = false, finishing_ = false;
    std::thread thread_;
};

}  // namespace qelvo
