#pragma once

#include <QTextStream>

// The lesson tool's standard output and error. One stream each for the whole
// tool, so that what its commands print comes out in the order printed.
inline QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

inline QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}
