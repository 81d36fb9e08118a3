#pragma once

#include <QString>

#include <array>
#include <cstddef>

// The layouts name the elements of a control array Name_0, Name_1, …; this
// gathers them by index and gives each its element name, "Name(0)", "Name(1)", …
template <typename Control, std::size_t N>
std::array<Control *, N> controlArray(const QString &name, const std::array<Control *, N> &controls)
{
    for (std::size_t i = 0; i < N; ++i)
        controls[i]->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
    return controls;
}
