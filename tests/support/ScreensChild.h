#pragma once
// A view test run again in a child process of the test program, on offscreen screens of other
// densities side by side: this process has the one screen it was started with, and a screen's density
// is fixed when the application starts.
#include <QString>
#include <vector>

namespace qelvo::testing {

// Whether this process is such a child.
bool inScreensChild();

struct ChildRun {
    bool ran = false;  // the child ran the test to its end and it passed
    QString output;    // what it wrote, for the failure message
};

// Runs the current test again in a child, on screens of 800 x 600 logical pixels placed left to right
// with these device pixel ratios, the first the primary.
ChildRun rerunOnScreens(const std::vector<double>& ratios);

}  // namespace qelvo::testing
