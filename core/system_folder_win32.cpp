#include "core/data_folders.h"

#include <windows.h>

#include <shlobj.h>

QString systemDataFolder()
{
    // The known folder itself, not %ProgramData%, which the one who runs the
    // tool could point anywhere.
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QString::fromWCharArray(path).replace(u'\\', u'/') + QStringLiteral("/fukisoku");
    CoTaskMemFree(path);
    return folder;
}
