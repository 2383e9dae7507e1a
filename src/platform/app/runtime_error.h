#pragma once

#include <QString>
#include <exception>

// A run-time error as the program's procedures see it: a number they can test and a
// description they show. Platform layers throw it; procedures that trap errors catch it.
struct RuntimeError : std::exception {
    RuntimeError(int number, QString description)
        : number(number)
        , description(std::move(description)) {}
    const char* what() const noexcept override { return "RuntimeError"; }

    int number;
    QString description;
};
