#pragma once

#include <QString>

// Helpers shared by the test programs.
namespace testsupport {

// The program folder that the build writes (fukisoku, Data/, MDA/).
QString builtProgramFolder();

// Writes `bytes` to `path`, creating folders as needed.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace testsupport
