/*
 * Writes a whole file in one call, returning empty or the writer's problem text.
 */
#include "core/safe_write.h"

QString writeFileSafely(const QString &path, QByteArrayView bytes, const SafeWriteOptions &options)
{
    SafeFileWriter writer(path, options);
    if (writer.open() && writer.write(bytes) && writer.commit())
        return QString();
    return writer.problem();
}
