#pragma once
// A view test run again in a child process of the test program, on offscreen screens of other
// densities side by side: this process has the one screen it was started with, and a screen's density
// is fixed when the application starts. Or run again alone: a test that runs the program to its end,
// whose quit is the whole process's, or one that needs Qt started otherwise.
#include <QProcessEnvironment>
#include <QString>
#include <vector>

namespace qelvo::testing {

// Whether this process is such a child, of either kind below.
bool inScreensChild();

struct ChildRun {
    bool ran = false;  // the child ran the test to its end and it passed
    QString output;    // what it wrote, for the failure message
};

// Runs the current test again in a child, on screens of 800 x 600 logical pixels placed left to right
// with these device pixel ratios, the first the primary.
ChildRun rerunOnScreens(const std::vector<double>& ratios);

// Runs the current test again in a child with this environment (QT_SCALE_FACTOR=2 for a denser
// screen, say).
ChildRun rerunInChild(QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

}  // namespace qelvo::testing
