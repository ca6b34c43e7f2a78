#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

// The program's texts are UTF-8.
inline QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of the window's tables (toolbar, menus, key names) in the
// program's language.
inline QString WindowText(const char* text) {
    return QCoreApplication::translate("CTarvelloWindow", text);
}
