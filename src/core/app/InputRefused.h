// Input that the program's own rules refuse: a grid that is no pool result, a bracket that cannot be
// fenced, a slot that does not exist. The database refused nothing, so this is not a db::Error; the
// windows show it under a title of its own, not as a database error.
#pragma once

#include <QString>
#include <stdexcept>

class InputRefused : public std::runtime_error {
public:
    explicit InputRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
