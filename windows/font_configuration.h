#pragma once

#include <atomic>
#include <functional>
#include <thread>

// What the loader reads by default: fontconfig's configuration and caches
// (nothing on Windows, whose fonts are the system's).
void readFontConfiguration();

// Reads the system's font configuration (fontconfig's XML files and font
// caches) on a thread of its own. That reading is the largest single step
// before the first window shows, and nothing needs it until the first
// window is built, so it can run while Qt connects to the display. Made at
// the start of main() and handed to the WindowSwitcher, which waits for it
// before the first window; the destructor waits too.
class FontConfigurationLoader
{
public:
    // `read` runs on the thread (tests give a reading of their own).
    explicit FontConfigurationLoader(std::function<void()> read = readFontConfiguration);
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader &) = delete;
    FontConfigurationLoader &operator=(const FontConfigurationLoader &) = delete;

    // Returns once the configuration is read. Qt reads it itself when it is
    // not (the first to finish wins), so waiting only saves reading it twice.
    void wait();

    // True once the reading has finished.
    bool isRead() const { return finished; }

private:
    std::atomic<bool> finished{false};
    std::thread reader;
};
