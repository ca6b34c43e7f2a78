#pragma once

#include <QString>
#include <string>

// The program's texts are UTF-8.
inline QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
