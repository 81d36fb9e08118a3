#include "windows/font_configuration.h"

// Windows keeps its fonts in the system, which Qt asks when it builds its
// font list; there is no configuration to read ahead.
void readFontConfiguration()
{
}
