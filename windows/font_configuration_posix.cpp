/*
 * Has fontconfig load its configuration and caches through FcInit.
 */
#include "windows/font_configuration.h"

#include <fontconfig/fontconfig.h>

void readFontConfiguration()
{
    FcInit();
}
