#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Stands for the registry calls of the settings store. Keys and typed values live in one JSON
// file per root under the user's configuration folder ($XDG_CONFIG_HOME/tessaleaf/), read
// afresh on every call and written atomically. Key and value names ignore letter case, as
// the registry's do. Nothing is cached between calls.

using HKEY = std::uintptr_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

// Result codes.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2; // no such key or value
inline constexpr LONG ERROR_ACCESS_DENIED = 5;  // the root's file cannot be written
inline constexpr LONG ERROR_MORE_DATA = 234;    // the buffer is smaller than the value
inline constexpr LONG ERROR_BADKEY = 1010;      // no such open key, or an empty name

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Access masks (accepted and not checked: a user may always read and write its own store).
inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

// Opens an existing key; 2 when it does not exist.
LONG RegOpenKeyExA(HKEY root, const QString& subKey, DWORD options, DWORD samDesired, HKEY* result);
// Reads a value's type and size (data null) or its bytes too. With data given, *size is the
// capacity on entry; a value that does not fit gives 234 and the size it needs.
LONG RegQueryValueExA(HKEY key, const QString& valueName, DWORD* type, QByteArray* data,
                      DWORD* size);
// Opens a key, creating it and every key above it when missing.
LONG RegCreateKeyA(HKEY root, const QString& subKey, HKEY* result);
// Writes size bytes of data as a value of the given type.
LONG RegSetValueExA(HKEY key, const QString& valueName, DWORD type, const QByteArray& data,
                    DWORD size);
LONG RegCloseKey(HKEY key);

namespace Registry {

// The folder that holds the roots' files: $XDG_CONFIG_HOME/tessaleaf, or the folder set by
// setFolder (tests point it at a temporary folder; an empty text returns to the default).
QString folder();
void setFolder(const QString& folder);

// The file of a predefined root ("HKEY_LOCAL_MACHINE.json"); empty for any other handle.
QString rootFile(HKEY root);

} // namespace Registry
