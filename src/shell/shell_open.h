#pragma once

#include <QString>

class QWidget;

// Opens a file with the program the desktop associates with its type. True when
// the file was handed to its program, or when the Open With chooser was offered because the
// type has no complete association (message then holds that failure's text). False
// otherwise, with the reason in message. Never shows a message box of its own.
bool ShellOpenDocument(const QString& path, QString& message, QWidget* owner = nullptr);

// The message of a failed open's result code (a code up to 32).
QString ShellOpenMessage(int code);
