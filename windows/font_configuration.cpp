/*
 * Starts the reading on a thread at construction, marks it finished, and joins it on wait() or
 * destruction.
 */
#include "windows/font_configuration.h"

FontConfigurationLoader::FontConfigurationLoader(std::function<void()> read)
    : reader([this, read = std::move(read)] {
        read();
        finished = true;
    })
{
}

FontConfigurationLoader::~FontConfigurationLoader()
{
    wait();
}

void FontConfigurationLoader::wait()
{
    if (reader.joinable())
        reader.join();
}
