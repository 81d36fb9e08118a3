#pragma once

#include <thread>

// Reads the system's font configuration (fontconfig's XML files and font
// caches) on a thread of its own. That reading is the largest single step
// before the first window shows, and nothing needs it until the first
// window is built, so it can run while Qt connects to the display. Made at
// the start of main(); wait() before the first window; the destructor waits
// too.
class FontConfigurationLoader
{
public:
    FontConfigurationLoader();
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader &) = delete;
    FontConfigurationLoader &operator=(const FontConfigurationLoader &) = delete;

    // Returns once the configuration is read. Qt reads it itself when it is
    // not (the first to finish wins), so waiting only saves reading it twice.
    void wait();

private:
    std::thread reader;
};
