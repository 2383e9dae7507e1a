#include "maintenance/update_names.h"

#include "platform/app/app.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/ui/msgbox.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"

#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace {

struct RewrittenColumn {
    QString name;
    int limit;
};

const std::array<RewrittenColumn, 6> kColumns{{
    {QStringLiteral("Folder_Owner"), 40},
    {QStringLiteral("File_Cabinet"), 40},
    {QStringLiteral("Hanging_Folder"), 40},
    {QStringLiteral("File_Folder"), 40},
    {QStringLiteral("Document"), 40},
    {QStringLiteral("Comments"), 255},
}};

QString replacementName() {
    const float r = static_cast<float>(QRandomGenerator::global()->generateDouble());
    const qint64 n = qMin<qint64>(static_cast<qint64>(r * 10000000.0f), 9999999) + 1;
    return QStringLiteral("FieldReplaced ") + QString::number(n);
}

// Whether decoding and encoding leave the text as it is: it holds no code to decode (each
// begins with "&" or "ch" in any letter case) and no character to encode.
bool isPlain(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case u'&':
        case u'\'':
        case u'[':
        case u']':
        case u'#':
        case u'*':
        case u'%':
        case u'|':
            return false;
        case u'c':
        case u'C':
            if (i + 1 < text.size() &&
                (text.at(i + 1) == QLatin1Char('h') || text.at(i + 1) == QLatin1Char('H')))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// The stored value in the current encoding, shortened when it no longer fits. A value that has
// to be replaced gets the same replacement on every row, so one owner stays one owner.
QString rewrittenOnce(const QVariant& stored, int limit, QHash<QString, QString>& replacements) {
    const QString decoded = DecodeSpecialChars(stored);
    const QString encoded = EncodeSpecialChars(decoded);
    if (encoded.size() <= limit)
        return encoded;
    QString shortened = StripSpecialChars(decoded);
    if (shortened.isEmpty()) {
        const QString original = stored.toString();
        if (!replacements.contains(original))
            replacements.insert(original, replacementName());
        shortened = replacements.value(original);
    }
    return EncodeSpecialChars(shortened);
}

// How many rewritten values of one column are remembered before they are forgotten together.
constexpr qsizetype kRememberedValues = 1024;

// The rewritten form of one column's value. Names and comments repeat from row to row, and
// decoding and encoding them is most of the update's own work: the forms found are remembered
// for the column, a bounded number at a time. A plain value is its own rewritten form, however
// long: shortening only drops special characters.
QString rewritten(const QVariant& stored, int limit, QHash<QString, QString>& remembered,
                  QHash<QString, QString>& replacements) {
    const QString text = stored.toString();
    if (isPlain(text))
        return text;
    auto found = remembered.constFind(text);
    if (found == remembered.cend()) {
        if (remembered.size() >= kRememberedValues)
            remembered.clear();
        found = remembered.insert(text, rewrittenOnce(stored, limit, replacements));
    }
    return *found;
}

void report(const QString& text) {
    MsgBox(text, vbInformation, App::Title() + QStringLiteral(" - Updating"));
}

} // namespace

bool UpdateDatabaseNames(QString& status) {
    bool begun = false;
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        const std::unique_ptr<Recordset> rows =
            db->OpenRecordset(QStringLiteral("Select * from Records"), dbOpenForwardOnly);
        DBEngine().BeginTrans();
        begun = true;
        rows->MoveFirst();
        // The columns' places in the rows, found once for the whole walk.
        std::array<int, kColumns.size()> places{};
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            const QStringList& names = rows->FieldNames();
            const auto found = std::find_if(names.cbegin(), names.cend(), [&](const QString& name) {
                return name.compare(kColumns[i].name, Qt::CaseInsensitive) == 0;
            });
            if (found == names.cend())
                EngineErrors::raise(errItemNotFound);
            places[i] = static_cast<int>(found - names.cbegin());
        }
        QHash<QString, QString> replacements;
        std::array<QHash<QString, QString>, kColumns.size()> remembered;
        while (!rows->Eof()) {
            rows->Edit();
            for (std::size_t i = 0; i < kColumns.size(); ++i) {
                const QVariant stored = rows->Fields(places[i]);
                if (!stored.isNull())
                    rows->SetField(places[i], rewritten(stored, kColumns[i].limit, remembered[i],
                                                        replacements));
            }
            rows->Update();
            rows->MoveNext();
        }
        DBEngine().CommitTrans();
        return true;
    } catch (const RuntimeError& error) {
        if (begun)
            DBEngine().Rollback();
        if (error.number == errFileNotFound) {
            report(QStringLiteral("Unable to update the information due to the following:\r\n"
                                  "The data file, quirewell.mdb, was not found."));
        } else if (error.number == errNoCurrentRecord) {
            report(QStringLiteral("The data file is empty."));
            status = QStringLiteral("No Data");
        } else {
            const QString number = error.number < 0
                                       ? QString::number(error.number)
                                       : QLatin1Char(' ') + QString::number(error.number);
            report(QStringLiteral("Unable to update the information due to the following:\r\n") +
                   number + QStringLiteral(" - ") + error.description);
        }
    }
    return false;
}
