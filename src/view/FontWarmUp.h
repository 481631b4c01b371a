#pragma once
// The system's font configuration read on a thread of its own while Qt starts up.
//
// Reading fontconfig's files and caches is the largest single cost before the first window can be
// sized (its menu bar is measured in a font), and it does not need Qt. Started before QApplication,
// it overlaps loading Qt's platform plugin and connecting to the display; wait() before the first
// text is measured, so that Qt finds the configuration loaded instead of loading a second copy.
#include <thread>

namespace qelvo {

class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();  // waits
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void wait();

  private:
    std::thread thread_;
};

}  // namespace qelvo
