#include "core/data_folders.h"

QString systemDataFolder()
{
    // Fixed: run as root, the tool must not write wherever the first entry
    // of an inherited XDG_DATA_DIRS happens to point.
    return QStringLiteral("/usr/local/share/fukisoku");
}
