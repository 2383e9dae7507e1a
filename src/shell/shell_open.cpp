/*
 * Decides what a request to open a file with its associated program led to. ShellOpenDocument asks
 * the desktop to open the path and treats a result code above 32 as success. For any lower code it
 * takes the text from ShellOpenMessage. For the two association failures it then also offers the
 * Open With chooser.
 */
#include "shell/shell_open.h"

#include "platform/desktop/desktop.h"

// Codes not listed here, among them 0, give the default text.
QString ShellOpenMessage(int code) {
    switch (code) {
    case SE_ERR_FNF:
        return QStringLiteral("File not found.");
    case SE_ERR_PNF:
        return QStringLiteral("Path not found");
    case SE_ERR_ACCESSDENIED:
        return QStringLiteral("Access denied.");
    case SE_ERR_OOM:
        return QStringLiteral("Out of memory.");
    case ERROR_BAD_FORMAT:
        return QStringLiteral("Invalid EXE file or error in EXE image.");
    case SE_ERR_SHARE:
        return QStringLiteral("A sharing violation occurred.");
    case SE_ERR_ASSOCINCOMPLETE:
        return QStringLiteral("Incomplete or invalid file association.");
    case SE_ERR_DDETIMEOUT:
        return QStringLiteral("DDE Time out.");
    case SE_ERR_DDEFAIL:
        return QStringLiteral("DDE transaction failed.");
    case SE_ERR_DDEBUSY:
        return QStringLiteral("DDE busy.");
    case SE_ERR_NOASSOC:
        return QStringLiteral("No association for file extension.");
    case SE_ERR_DLLNOTFOUND:
        return QStringLiteral("DLL not found.");
    default:
        return QStringLiteral("Unknown error.");
    }
}

bool ShellOpenDocument(const QString& path, QString& message, QWidget* owner) {
    int code = 0;
    try {
        code = Desktop().openDocument(path);
    } catch (...) {
        // A thrown open becomes code 0, so it is reported as a failure with "Unknown error."
        // rather than escaping to the caller.
        code = 0;
    }
    // Codes above 32 mean success, and message is left as the caller passed it.
    if (code > 32)
        return true;
    message = ShellOpenMessage(code);
    // Only an incomplete or missing association goes on to Open With; every other failure returns
    // false with message already set.
    if (code != SE_ERR_ASSOCINCOMPLETE && code != SE_ERR_NOASSOC)
        return false;
    // Open With: started for the file, not waited for; its failure is not reported.
    try {
        Desktop().openWith(owner, path);
    } catch (...) {
    }
    return true;
}
