/*
 * Emulates a handful of registry calls on JSON files, one per predefined root, each a tree of
 * objects: a key's subkeys under "keys" and its values under "values", and each value an object
 * with a type name and data. Every call reloads the root's file, and writes rebuild the changed
 * path with changedKey and then replace the file through QSaveFile. An open handle is a number
 * from newHandle, mapped in a process-wide table to its root and key path, so a handle names a
 * path and not a loaded copy. RegCloseKey drops the mapping. Key and value names match without
 * regard to case and keep the spelling they were first written with.
 */
#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kKeys = QStringLiteral("keys");
const QString kValues = QStringLiteral("values");
const QString kType = QStringLiteral("type");
const QString kData = QStringLiteral("data");

// What a handle stands for: a predefined root and the key names below it, as typed by the caller.
struct OpenKey {
    HKEY root = 0;
    QStringList path;
};

QHash<HKEY, OpenKey>& openKeys() {
    static QHash<HKEY, OpenKey> keys;
    return keys;
}

HKEY newHandle(const OpenKey& key) {
    // Numbers come from a counter that starts at 0x1000 and is never decremented, so a closed
    // handle's number is not handed out again.
    static HKEY next = 0x1000;
    const HKEY handle = next++;
    openKeys().insert(handle, key);
    return handle;
}

QString& folderOverride() {
    static QString folder;
    return folder;
}

bool isPredefined(HKEY root) {
    // The four roots are consecutive, from 0x80000000 to 0x80000003; any other value must be found
    // in the open-key table.
    return root >= HKEY_CLASSES_ROOT && root <= HKEY_USERS;
}

// Resolves a handle to its root and path: a predefined root is itself, with an empty path.
bool resolve(HKEY key, OpenKey& out) {
    if (isPredefined(key)) {
        out = OpenKey{key, {}};
        return true;
    }
    const auto it = openKeys().constFind(key);
    if (it == openKeys().constEnd())
        return false;
    out = *it;
    return true;
}

QStringList splitPath(const QString& subKey) {
    // Empty parts are dropped, so "Software\\\\App\\" and "Software\\App" name the same key, and
    // an empty subKey names the base key itself.
    return subKey.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

enum class Load { Ok, Missing, Unreadable, Corrupt };

// Reads a root's tree afresh. A missing file is an empty tree.
Load loadRoot(HKEY root, QJsonObject& tree) {
    tree = QJsonObject();
    QFile file(Registry::rootFile(root));
    // A missing file still counts as an empty tree, so readers and writers treat it as a root with
    // no keys yet.
    if (!file.exists())
        return Load::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Load::Unreadable;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Load::Corrupt;
    tree = document.object();
    return Load::Ok;
}

bool saveRoot(HKEY root, const QJsonObject& tree) {
    // The folder may not exist yet, as on the first write.
    if (!QDir().mkpath(Registry::folder()))
        return false;
    QSaveFile file(Registry::rootFile(root));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QJsonDocument(tree).toJson(QJsonDocument::Indented);
    // A short text sits in the file's buffer until the end: a full disk shows only when it is
    // written out, and the old file must then stay in place.
    if (file.write(text) != text.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    // commit puts the new file in place of the old one; on failure the old file is kept.
    return file.commit();
}

// The name under which an object holds `name`, compared without regard to case.
QString findName(const QJsonObject& object, const QString& name) {
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // The first match wins; an empty result means no match.
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return QString();
}

// Follows a path of keys; false when one is missing.
bool findKey(const QJsonObject& tree, const QStringList& path, QJsonObject& key) {
    // An empty path yields the tree itself, so a root's own key is always found, even in an empty
    // or unreadable file.
    key = tree;
    for (const QString& part : path) {
        const QJsonObject children = key.value(kKeys).toObject();
        const QString name = findName(children, part);
        if (name.isEmpty())
            return false;
        key = children.value(name).toObject();
    }
    return true;
}

// Applies `change` to the key at path, creating the missing keys on the way.
template <typename Change>
QJsonObject changedKey(const QJsonObject& key, const QStringList& path, int depth,
                       const Change& change) {
    QJsonObject result = key;
    // Each level works on a copy, since a QJsonObject taken out of its parent is detached; the
    // changed child is put back and returned up the chain. For the path Software\App, depth 0
    // rebuilds Software inside the tree, and depth 1 rebuilds App inside Software.
    if (depth == path.size()) {
        change(result);
        return result;
    }
    QJsonObject children = result.value(kKeys).toObject();
    QString name = findName(children, path.at(depth));
    // An existing key matched without regard to case keeps its stored spelling; a new key takes
    // the caller's.
    if (name.isEmpty())
        name = path.at(depth);
    children.insert(name, changedKey(children.value(name).toObject(), path, depth + 1, change));
    result.insert(kKeys, children);
    return result;
}

QString typeName(DWORD type) {
    switch (type) {
    case REG_SZ:
        return QStringLiteral("REG_SZ");
    case REG_EXPAND_SZ:
        return QStringLiteral("REG_EXPAND_SZ");
    case REG_BINARY:
        return QStringLiteral("REG_BINARY");
    case REG_DWORD:
        return QStringLiteral("REG_DWORD");
    default:
        return QStringLiteral("REG_NONE");
    }
}

DWORD typeOf(const QString& name) {
    // The inverse of typeName: a name it does not produce, or a missing type field, reads as
    // REG_NONE.
    for (DWORD type : {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD}) {
        if (typeName(type) == name)
            return type;
    }
    return REG_NONE;
}

// Strings are kept as readable text (their bytes are UTF-8, NULs included), numbers as
// numbers, anything else as hexadecimal bytes.
QJsonObject encodeValue(DWORD type, const QByteArray& bytes) {
    QJsonObject value{{kType, typeName(type)}};
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        value.insert(kData, QString::fromUtf8(bytes));
    } else if (type == REG_DWORD && bytes.size() == 4) {
        DWORD number = 0;
        // Little-endian: the bytes 01 02 00 00 become 0x0201, 513. A DWORD of any other length
        // falls through to the hexadecimal form.
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<unsigned char>(bytes.at(i));
        // A double holds every 32-bit number exactly.
        value.insert(kData, static_cast<double>(number));
    } else {
        value.insert(kData, QString::fromLatin1(bytes.toHex()));
    }
    return value;
}

QByteArray decodeValue(const QJsonObject& value, DWORD& type) {
    type = typeOf(value.value(kType).toString());
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return value.value(kData).toString().toUtf8();
    // A REG_DWORD stored as hexadecimal text, as one that did not have four bytes is, comes back
    // through fromHex below.
    if (type == REG_DWORD && value.value(kData).isDouble()) {
        const auto number = static_cast<DWORD>(value.value(kData).toDouble());
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
        return bytes;
    }
    return QByteArray::fromHex(value.value(kData).toString().toLatin1());
}

// Loads a root for writing: an unreadable file is left alone (5); a corrupt one is kept
// beside the new file, since nothing could be read from it anyway.
LONG loadForWrite(HKEY root, QJsonObject& tree) {
    switch (loadRoot(root, tree)) {
    case Load::Ok:
    case Load::Missing:
        return ERROR_SUCCESS;
    case Load::Unreadable:
        return ERROR_ACCESS_DENIED;
    case Load::Corrupt: {
        const QString file = Registry::rootFile(root);
        // Any older .bad copy is dropped first so the rename can take its name.
        QFile::remove(file + QStringLiteral(".bad"));
        QFile::rename(file, file + QStringLiteral(".bad"));
        tree = QJsonObject();
        return ERROR_SUCCESS;
    }
    }
    return ERROR_ACCESS_DENIED;
}

} // namespace

LONG RegOpenKeyExA(HKEY root, const QString& subKey, DWORD /*options*/, DWORD /*samDesired*/,
                   HKEY* result) {
    OpenKey base;
    if (!result || !resolve(root, base))
        return ERROR_BADKEY;
    const QStringList path = base.path + splitPath(subKey);
    QJsonObject tree;
    QJsonObject key;
    // A file that cannot be read leaves an empty tree, so only the root itself is found then.
    loadRoot(base.root, tree);
    if (!findKey(tree, path, key))
        return ERROR_FILE_NOT_FOUND;
    *result = newHandle(OpenKey{base.root, path});
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, const QString& valueName, DWORD* type, QByteArray* data,
                      DWORD* size) {
    OpenKey open;
    if (!resolve(key, open))
        return ERROR_BADKEY;
    QJsonObject tree;
    QJsonObject node;
    loadRoot(open.root, tree);
    if (!findKey(tree, open.path, node))
        return ERROR_FILE_NOT_FOUND;
    const QJsonObject values = node.value(kValues).toObject();
    const QString name = findName(values, valueName);
    if (name.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    DWORD valueType = REG_NONE;
    const QByteArray bytes = decodeValue(values.value(name).toObject(), valueType);
    if (type)
        *type = valueType;
    const auto needed = static_cast<DWORD>(bytes.size());
    if (data) {
        // With data given, a missing size counts as no room. A 10-byte value and a *size of 8 give
        // 234 with *size set to 10, and *data untouched.
        if (!size || *size < needed) {
            if (size)
                *size = needed;
            return ERROR_MORE_DATA;
        }
        *data = bytes;
    }
    if (size)
        *size = needed;
    return ERROR_SUCCESS;
}

LONG RegCreateKeyA(HKEY root, const QString& subKey, HKEY* result) {
    OpenKey base;
    if (!result || !resolve(root, base))
        return ERROR_BADKEY;
    const QStringList path = base.path + splitPath(subKey);
    QJsonObject tree;
    const LONG loaded = loadForWrite(base.root, tree);
    if (loaded != ERROR_SUCCESS)
        return loaded;
    QJsonObject existing;
    // An existing key is just opened; the file is rewritten only when a key had to be made.
    if (!findKey(tree, path, existing)) {
        // The change does nothing: walking the path alone creates each missing key on the way.
        tree = changedKey(tree, path, 0, [](QJsonObject&) {});
        if (!saveRoot(base.root, tree))
            return ERROR_ACCESS_DENIED;
    }
    *result = newHandle(OpenKey{base.root, path});
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const QString& valueName, DWORD type, const QByteArray& data,
                    DWORD size) {
    OpenKey open;
    if (!resolve(key, open))
        return ERROR_BADKEY;
    QJsonObject tree;
    const LONG loaded = loadForWrite(open.root, tree);
    if (loaded != ERROR_SUCCESS)
        return loaded;
    // Takes the first size bytes; a size beyond data's length keeps all of it.
    const QByteArray bytes = data.left(static_cast<qsizetype>(size));
    // A key that is no longer in the file, or was never there, is created again on the way to its
    // value.
    tree = changedKey(tree, open.path, 0, [&](QJsonObject& node) {
        QJsonObject values = node.value(kValues).toObject();
        QString name = findName(values, valueName);
        // An existing value is replaced under its stored spelling, whatever the new type.
        if (name.isEmpty())
            name = valueName;
        values.insert(name, encodeValue(type, bytes));
        node.insert(kValues, values);
    });
    return saveRoot(open.root, tree) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegCloseKey(HKEY key) {
    if (isPredefined(key))
        return ERROR_SUCCESS;
    // A handle closed twice, or never opened, gives 1010.
    return openKeys().remove(key) ? ERROR_SUCCESS : ERROR_BADKEY;
}

namespace Registry {

QString folder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    // Tests may point every root's file elsewhere through setFolder; otherwise the files live in a
    // subfolder of the user's configuration location.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tessaleaf");
}

void setFolder(const QString& folder) {
    folderOverride() = folder;
}

QString rootFile(HKEY root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return folder() + QStringLiteral("/HKEY_CLASSES_ROOT.json");
    case HKEY_CURRENT_USER:
        return folder() + QStringLiteral("/HKEY_CURRENT_USER.json");
    case HKEY_LOCAL_MACHINE:
        return folder() + QStringLiteral("/HKEY_LOCAL_MACHINE.json");
    case HKEY_USERS:
        return folder() + QStringLiteral("/HKEY_USERS.json");
    default:
        // Only the four predefined roots have a file; resolve never passes any other root to this
        // function.
        return QString();
    }
}

} // namespace Registry
