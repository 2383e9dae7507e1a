// GIO's declarations come before any Qt header: they use names that Qt defines as macros.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/desktop/desktop_entries.h"

#include <QFile>
#include <QSet>
#include <memory>

namespace {

// Deleter for GObjectPtr: it drops the one reference the pointer owns. A null pointer, which a
// failed GIO lookup leaves, is skipped, so callers need no check before the pointer goes out of
// scope.
struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object)
            g_object_unref(object);
    }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// GIO returns null for a field an application lacks, such as a command line; that becomes a null
// QString, which callers test with isEmpty.
QString fromUtf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Copies every field out of info while the caller still holds its reference, so the result
// outlives the GAppInfo. Only an info backed by a desktop entry has a file. Only a themed icon
// gives a name, the first of its list; any other icon leaves icon empty.
DesktopApplication describe(GAppInfo* info) {
    DesktopApplication application;
    application.id = fromUtf8(g_app_info_get_id(info));
    application.name = fromUtf8(g_app_info_get_name(info));
    application.exec = fromUtf8(g_app_info_get_commandline(info));
    if (G_IS_DESKTOP_APP_INFO(info))
        application.file = fromUtf8(g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info)));
    if (GIcon* icon = g_app_info_get_icon(info); icon && G_IS_THEMED_ICON(icon)) {
        const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        if (names && names[0])
            application.icon = fromUtf8(names[0]);
    }
    return application;
}

} // namespace

namespace DesktopEntries {

QString mimeTypeOf(const QString& path) {
    const GObjectPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
    // The query asks GIO only for the content type, which it guesses from the name and the
    // content. When the file cannot be queried, for example because it is missing, the result is
    // an empty text.
    const GObjectPtr<GFileInfo> info(g_file_query_info(file.get(),
                                                       G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                       G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info)
        return QString();
    // GIO allocates the MIME string; it is copied into the QString and then freed.
    gchar* mime = g_content_type_get_mime_type(g_file_info_get_content_type(info.get()));
    const QString type = fromUtf8(mime);
    g_free(mime);
    return type;
}

bool defaultApplicationFor(const QString& mimeType, DesktopApplication& application) {
    const GObjectPtr<GAppInfo> info(
        g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE));
    if (!info)
        return false;
    application = describe(info.get());
    return true;
}

// The default comes first. The others follow in GIO's order, with any id already taken skipped.
// Example: default a.desktop, and GIO lists b.desktop and a.desktop, gives [a, b].
QList<DesktopApplication> applicationsFor(const QString& mimeType) {
    QList<DesktopApplication> result;
    QSet<QString> taken;
    DesktopApplication first;
    if (defaultApplicationFor(mimeType, first)) {
        taken.insert(first.id);
        result.append(first);
    }
    GList* all = g_app_info_get_all_for_type(mimeType.toUtf8().constData());
    for (GList* entry = all; entry; entry = entry->next) {
        const DesktopApplication application = describe(G_APP_INFO(entry->data));
        if (!taken.contains(application.id)) {
            taken.insert(application.id);
            result.append(application);
        }
    }
    // Frees the list together with one reference per entry; describe has already copied what it
    // needs.
    g_list_free_full(all, g_object_unref);
    return result;
}

bool isUsable(const DesktopApplication& application) {
    // GIO reads the line as a shell would: single quotes and backslashes quote too, although
    // the desktop entry rules know only double quotes. A file field code is safe only in an
    // argument that nothing quotes or escapes.
    const QString& exec = application.exec;
    // Walks the Exec line word by word. quote is the open quote character, quoting marks a word
    // that holds a quote or backslash, and fileCode marks a word that holds a file or URL code.
    // The pass at i == size reads a space that closes the last word. Example: viewer "%f" fails;
    // viewer %f passes.
    QChar quote;
    bool quoting = false;
    bool fileCode = false;
    for (qsizetype i = 0; i <= exec.size(); ++i) {
        const QChar c = i < exec.size() ? exec.at(i) : QChar(' ');
        if (quote.isNull() && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (quoting && fileCode)
                return false;
            quoting = fileCode = false;
        } else if (c == QLatin1Char('\\') && quote != QLatin1Char('\'')) {
            quoting = true;
            // Skips the escaped character, so an escaped quote or percent sign opens nothing.
            ++i;
        } else if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
            quote = c;
            quoting = true;
        } else if (c == quote) {
            quote = QChar();
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // Moves i past the code letter, so %% is consumed whole and never sets fileCode.
            if (QStringLiteral("fFuUdDnN").contains(exec.at(++i)))
                fileCode = true;
        }
    }
    // An empty Exec line or an unclosed quote is unusable as well.
    return !exec.trimmed().isEmpty() && quote.isNull();
}

bool launch(const DesktopApplication& application, const QString& path) {
    if (!isUsable(application) || application.file.isEmpty())
        return false;
    // The entry is loaded again from its file; GIO expands its field codes with the one file
    // given.
    const GObjectPtr<GDesktopAppInfo> info(
        g_desktop_app_info_new_from_filename(QFile::encodeName(application.file).constData()));
    if (!info)
        return false;
    const GObjectPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
    // A one-element GList on the stack. The GFile stays owned by its GObjectPtr for the whole
    // call.
    GList files{file.get(), nullptr, nullptr};
    GError* error = nullptr;
    const bool started = g_app_info_launch(G_APP_INFO(info.get()), &files, nullptr, &error);
    // Only the boolean is reported; any error detail is freed.
    if (error)
        g_error_free(error);
    return started;
}

} // namespace DesktopEntries
