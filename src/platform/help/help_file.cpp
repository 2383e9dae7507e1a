/*
 * Reads help text into a HelpFile with regular expressions: a title, a contexts table that maps
 * numbers to topic ids, and topic divs that carry their id, title and keywords as attributes.
 * Topics are looked up by id in file order and contexts by number. keywordIndex merges keywords
 * across topics without regard to case. load gives an empty HelpFile when the file cannot be
 * opened.
 */
#include "platform/help/help_file.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The value must be in double quotes, and the first match is taken. Example: attribute("<div
// id=\"a\">", "id") gives "a".
QString attribute(const QString& tag, const QString& name) {
    const QRegularExpression pattern(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(name));
    const QRegularExpressionMatch match = pattern.match(tag);
    return match.hasMatch() ? match.captured(1) : QString();
}

// &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
QString unescape(QString text) {
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

} // namespace

// A linear search in which the first topic with the id wins. The pointer stays valid only while
// topics is unchanged.
const HelpTopic* HelpFile::topic(const QString& id) const {
    for (const HelpTopic& candidate : topics) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

// A number with no entry, or one that names an unknown id, gives null.
const HelpTopic* HelpFile::topicForContext(int context) const {
    const auto it = contexts.constFind(context);
    return it == contexts.constEnd() ? nullptr : topic(*it);
}

// Keys are lowercased, the first spelling seen is kept for display, and each topic id is listed
// once per keyword. Example: "Table" in topic a and "table" in topic b give ("Table", [a, b]),
// ordered by the lowercased key.
QList<QPair<QString, QStringList>> HelpFile::keywordIndex() const {
    QMap<QString, QPair<QString, QStringList>> byKey;
    for (const HelpTopic& entry : topics) {
        for (const QString& keyword : entry.keywords) {
            auto& slot = byKey[keyword.toLower()];
            if (slot.first.isEmpty())
                slot.first = keyword;
            if (!slot.second.contains(entry.id))
                slot.second.append(entry.id);
        }
    }
    return byKey.values();
}

HelpFile HelpFile::parse(const QString& text) {
    HelpFile file;
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    file.title = unescape(title.match(text).captured(1).trimmed());

    static const QRegularExpression table(
        QStringLiteral("<table class=\"contexts\"[^>]*>(.*?)</table>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(
        QStringLiteral("<tr>\\s*<td>\\s*(\\d+)\\s*</td>\\s*<td>\\s*([^<\\s]+)\\s*</td>\\s*</tr>"));
    // Only the first contexts table is read, and each row needs exactly two cells: a number, then
    // an id with no spaces. With no table the captured text is empty and no rows match. A repeated
    // number keeps the last id, since QMap::insert replaces.
    auto rows = row.globalMatch(table.match(text).captured(1));
    while (rows.hasNext()) {
        const QRegularExpressionMatch match = rows.next();
        file.contexts.insert(match.captured(1).toInt(), match.captured(2));
    }

    // A topic ends only at the first "</div><!-- /topic -->" after it, so plain inner divs stay
    // part of its html.
    static const QRegularExpression topic(
        QStringLiteral("(<div class=\"topic\"[^>]*>)(.*?)</div><!-- /topic -->"),
        QRegularExpression::DotMatchesEverythingOption);
    auto topics = topic.globalMatch(text);
    while (topics.hasNext()) {
        const QRegularExpressionMatch match = topics.next();
        const QString tag = match.captured(1);
        HelpTopic entry;
        entry.id = attribute(tag, QStringLiteral("id"));
        entry.title = unescape(attribute(tag, QStringLiteral("title")));
        // Keywords are split on ';' after unescaping, then trimmed, and empty ones are dropped.
        // Example: "a; b;;" gives a and b.
        for (const QString& keyword :
             unescape(attribute(tag, QStringLiteral("data-keywords"))).split(QLatin1Char(';'))) {
            if (!keyword.trimmed().isEmpty())
                entry.keywords.append(keyword.trimmed());
        }
        entry.html = match.captured(2).trimmed();
        // Topics without an id are dropped, and their html is kept exactly as written.
        if (!entry.id.isEmpty())
            file.topics.append(entry);
    }
    return file;
}

HelpFile HelpFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return HelpFile();
    // The file's bytes are read as UTF-8.
    return parse(QString::fromUtf8(file.readAll()));
}
