/*
 * Reads and writes string values under registry keys through the platform's registry calls, and
 * builds the program's own key path from the company name, the title and a fixed version part.
 */
#include "shell/settings.h"

#include "platform/app/app.h"

QString ProgramKey() {
    return QStringLiteral("SOFTWARE\\") + App::CompanyName() + QStringLiteral("\\") + App::Title() +
           QStringLiteral("\\3.00.000");
}

QString GetRegString(HKEY root, const QString& subKey, const QString& valueName) {
    QString result;
    HKEY key = 0;
    // If the key cannot be opened, the result is an empty string.
    if (RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return result;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query passes no buffer, so it only learns the type and size. Only REG_SZ values
    // are read; any other type gives an empty string.
    if (RegQueryValueExA(key, valueName, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        QByteArray buffer;
        DWORD capacity = size;
        if (RegQueryValueExA(key, valueName, &type, &buffer, &capacity) == ERROR_SUCCESS) {
            // The text ends at the first NUL, so a stored terminator is not kept.
            const qsizetype nul = buffer.indexOf('\0');
            // The stored form is UTF-8, the code page of Linux.
            result = QString::fromUtf8(nul < 0 ? buffer : buffer.left(nul));
        }
    }
    RegCloseKey(key);
    return result;
}

LONG SetRegString(const QString& subKey, const QString& valueName, const QString& text) {
    // An empty key or value name is refused with ERROR_BADKEY before anything is opened.
    if (subKey.isEmpty())
        return ERROR_BADKEY;
    if (valueName.isEmpty())
        return ERROR_BADKEY;
    HKEY key = 0;
    // Writes always go under HKEY_LOCAL_MACHINE, and the key is made if it is missing.
    const LONG created = RegCreateKeyA(HKEY_LOCAL_MACHINE, subKey, &key);
    if (created != ERROR_SUCCESS)
        return created;
    QByteArray data;
    // Empty text stores zero bytes. Any other text is stored as UTF-8 with a closing NUL, which
    // the size counts.
    if (!text.isEmpty())
        data = text.toUtf8() + '\0';
    const LONG written =
        RegSetValueExA(key, valueName, REG_SZ, data, static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return written;
}
