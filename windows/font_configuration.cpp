#include "windows/font_configuration.h"

#include <fontconfig/fontconfig.h>

FontConfigurationLoader::FontConfigurationLoader()
    : reader([] { FcInit(); })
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
