/*
 * Tests IsNodeNameFree, IsNodeRecordFree and ReadDocumentLink against a data file filled from
 * kSampleTree plus a few added paths. Each call takes a NodeRecord that Entry builds from a
 * slash-separated path, and the checks report through a bool that the tests preset to the opposite
 * of the expected answer. Names match regardless of case, including accented and Greek letters,
 * and they are stored encoded, so a name with an apostrophe still matches. A failed read shows one
 * box and leaves the flag false. ReadDocumentLink copies the link columns of the matching row into
 * the record.
 */
#include "platform/app/app.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/existence_checks.h"
#include "sample_catalogue.h"
#include "support/program_folder.h"
#include "support/scripted_messages.h"

#include <QFile>
#include <QTest>

class TestExistenceChecks : public QObject {
    Q_OBJECT

private slots:
    void nameFree_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("free");
        // A name is taken when it matches the entry's own name or a sibling's, in any case.
        QTest::newRow("own name") << "Mona/Desk/Bills"
                                  << "Bills" << false;
        QTest::newRow("own name in other case") << "Mona/Desk/Bills"
                                                << "bILLS" << false;
        QTest::newRow("sibling's name") << "Mona/Desk/Bills"
                                        << "Taxes" << false;
        QTest::newRow("new name") << "Mona/Desk/Bills"
                                  << "Invoices" << true;
        // Names under another owner or another cabinet do not count, so the same name is free
        // there.
        QTest::newRow("cabinet of another owner") << "Pia/X"
                                                  << "Desk" << true;
        QTest::newRow("hanging folder of another cabinet") << "Mona/Shelf/X"
                                                           << "Taxes" << true;
        // At owner level every other owner counts, whether it has many rows or just one.
        QTest::newRow("owner with many rows") << "X"
                                              << "mona" << false;
        QTest::newRow("owner with one row") << "X"
                                            << "Pia" << false;
        QTest::newRow("document") << "Mona/Desk/Bills/Water/X"
                                  << "Feb" << false;
        QTest::newRow("document of another file folder") << "Mona/Desk/Bills/Power/X"
                                                         << "Feb" << true;
        // "O'Brien [old]" is stored in encoded form, so the check has to compare encoded names to
        // find it.
        QTest::newRow("apostrophe stored encoded") << "Mona/Desk/Bills/Water"
                                                   << "O'Brien [old]" << false;
        // The stored name is in capitals with an accented first letter, so case folding must reach
        // beyond ASCII.
        QTest::newRow("accented name in other case") << "Mona/Desk/Bills/Water"
                                                     << "\u00E9mile" << false;
        // The query is the lower-case form of the stored capitals, with a final sigma against a
        // capital one, so the match relies on full Unicode case folding.
        QTest::newRow("Greek owner in other case")
            << "X"
            << "\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2" << false;
    }

    void nameFree() {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(bool, free);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        folder.addTree({QStringLiteral("Mona/Desk/Bills/O'Brien [old]"),
                        QStringLiteral("Mona/Desk/Bills/\u00C9MILE"),
                        QStringLiteral("\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3")});
        // Starting from the opposite answer makes a call that never writes the flag fail the
        // comparison.
        bool isFree = !free;
        IsNodeNameFree(Entry(entry), name, isFree);
        QCOMPARE(isFree, free);
    }

    // IsNodeRecordFree checks the whole path, so the same last name under another file folder or
    // another owner is free.
    void recordFree_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("free");
        QTest::newRow("existing file folder") << "Mona/Desk/Bills/Water" << false;
        QTest::newRow("existing in other case") << "MONA/desk/BILLS/water" << false;
        QTest::newRow("existing document") << "Mona/Desk/Bills/Water/Feb" << false;
        QTest::newRow("document of another file folder") << "Mona/Desk/Bills/Power/Feb" << true;
        QTest::newRow("cabinet of another owner") << "Pia/Desk" << true;
        QTest::newRow("owner") << "Otto" << false;
        QTest::newRow("accented file folder in other case")
            << "Mona/Desk/Bills/\u00E9mile" << false;
    }

    void recordFree() {
        QFETCH(QString, entry);
        QFETCH(bool, free);
        ProgramFolder folder;
        folder.addTree(kSampleTree);
        folder.addTree({QStringLiteral("Mona/Desk/Bills/\u00C9MILE")});
        bool isFree = !free;
        IsNodeRecordFree(Entry(entry), isFree);
        QCOMPARE(isFree, free);
    }

    void otherLevelsReadNothing() {
        ProgramFolder folder;
        // With the data file gone, both checks still answer taken, so at root level the answer
        // does not come from a read.
        QVERIFY(QFile::remove(folder.dataFile()));
        NodeRecord root = Entry(QStringLiteral("Mona"));
        root.NodeLevel = NodeLevels::Root;
        bool isFree = true;
        IsNodeNameFree(root, QStringLiteral("Nina"), isFree);
        QVERIFY(!isFree);
        isFree = true;
        IsNodeRecordFree(root, isFree);
        QVERIFY(!isFree);
    }

    void failedReads() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        // IsNodeNameFree wraps a failed read in ReaderFailureMessage, while IsNodeRecordFree below
        // shows the bare description; both use the application title and a critical icon.
        const QString description =
            QStringLiteral("Could not find file '") + folder.dataFile() + QStringLiteral("'.");
        ScriptedMessages boxes;
        bool isFree = true;
        IsNodeNameFree(Entry(QStringLiteral("Mona/Desk")), QStringLiteral("Shelf"), isFree);
        QVERIFY(!isFree);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, ReaderFailureMessage(description));
        QCOMPARE(boxes.at(0).title, App::Title());
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(boxes.at(0).buttonSet(), int(vbOKOnly));

        isFree = true;
        IsNodeRecordFree(Entry(QStringLiteral("Mona/Desk")), isFree);
        QVERIFY(!isFree);
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.at(1).prompt, description);
        QCOMPARE(boxes.at(1).title, App::Title());
        QCOMPARE(boxes.at(1).icon(), int(vbCritical));
        // Neither failed read created the missing data file.
        QVERIFY(!QFile::exists(folder.dataFile()));
    }

    void tableWithoutTheRecordsTable() {
        ProgramFolder folder;
        // Without the records table the query fails, and this is reported through the reader
        // message as a missing file is.
        folder.sql(QStringLiteral("DROP TABLE records"));
        ScriptedMessages boxes;
        bool isFree = true;
        IsNodeNameFree(Entry(QStringLiteral("Mona")), QStringLiteral("Mona"), isFree);
        QVERIFY(!isFree);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.at(0).prompt.startsWith(
            QStringLiteral("The Program encountered an error while accessing the database.\r\n")));
    }

    void readLinkCopiesTheLinkColumns() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Mona/Desk/Bills/Water/Jan")});
        const QString link = QStringLiteral("/home/mona/scans/bill #1's copy.pdf");
        // The link and its directory are stored encoded, as names are, and the row's
        // LastAccessDate is NULL.
        folder.sql(
            QStringLiteral(
                "UPDATE records SET Document_Link = ?, Document_Link_HadDocumentLink = 1, "
                "Document_Link_Size = 4096, Document_Link_Type = ?, Document_Link_Directory = ?, "
                "Document_Link_CreationDate = ?, Document_Link_LastModified = ?, "
                "Document_Link_LastAccessDate = NULL, Document_Link_IsReadOnly = 1, "
                "Document_Link_IsArchived = 1 WHERE Document = 'Jan'"),
            {EncodeSpecialChars(link), QStringLiteral("PDF"),
             EncodeSpecialChars(QStringLiteral("/home/mona/scans [2004]")),
             QDateTime(QDate(2004, 3, 5), QTime(9, 30)),
             QDateTime(QDate(2004, 3, 6), QTime(10, 0))});
        // The path is in other case and the level is set to file folder, which shows that the row
        // is found by path whatever level the record carries.
        NodeRecord record = Entry(QStringLiteral("mona/desk/bills/water/JAN"));
        record.NodeLevel = NodeLevels::FileFolder;
        const QDateTime earlier(QDate(2001, 1, 1), QTime(0, 0));
        record.Document_Link_LastAccessDate = earlier;
        record.Document_Link_IsHidden = true;
        const NodeRecord before = record;
        ReadDocumentLink(record);
        // Document_Link comes back padded with blanks to 255 characters, so the trimmed value is
        // what matches the link.
        QCOMPARE(record.Document_Link.size(), 255);
        QCOMPARE(record.Document_Link.trimmed(), link);
        QVERIFY(record.Document_Link_HadDocumentLink);
        QCOMPARE(record.Document_Link_Size, 4096);
        QCOMPARE(record.Document_Link_Type, QStringLiteral("PDF"));
        QCOMPARE(record.Document_Link_Directory, QStringLiteral("/home/mona/scans [2004]"));
        QCOMPARE(record.Document_Link_CreationDate, QDateTime(QDate(2004, 3, 5), QTime(9, 30)));
        QCOMPARE(record.Document_Link_LastModified, QDateTime(QDate(2004, 3, 6), QTime(10, 0)));
        // The NULL LastAccessDate leaves the record's earlier value in place, while IsHidden is
        // overwritten with false from the row.
        QCOMPARE(record.Document_Link_LastAccessDate, earlier);
        QVERIFY(record.Document_Link_IsReadOnly);
        QVERIFY(record.Document_Link_IsArchived);
        QVERIFY(!record.Document_Link_IsHidden);
        // Fields outside the link columns keep their values.
        QCOMPARE(record.Document, before.Document);
        QCOMPARE(record.NodeLevel, before.NodeLevel);
        QCOMPARE(record.Comments, before.Comments);
    }

    void readLinkOfADocumentWithoutLink() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Mona/Desk/Bills/Water/Jan")});
        NodeRecord record = Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        record.Document_Link = QStringLiteral("stale").leftJustified(255);
        record.Document_Link_HadDocumentLink = true;
        record.Document_Link_Type = QStringLiteral("TXT");
        record.Document_Link_Size = 12;
        record.Document_Link_Directory = QStringLiteral("/tmp");
        record.Document_Link_IsSystem = true;
        const QDateTime created(QDate(2003, 1, 1), QTime(8, 0));
        record.Document_Link_CreationDate = created;
        // For a row without a link, the link becomes 255 blanks and HadDocumentLink, Type, Size
        // and Directory are reset, while IsSystem and CreationDate keep the record's values.
        ReadDocumentLink(record);
        QCOMPARE(record.Document_Link, QString(255, QLatin1Char(' ')));
        QVERIFY(!record.Document_Link_HadDocumentLink);
        QCOMPARE(record.Document_Link_Type, QString());
        QCOMPARE(record.Document_Link_Size, 0);
        QCOMPARE(record.Document_Link_Directory, QString());
        QVERIFY(record.Document_Link_IsSystem);
        QCOMPARE(record.Document_Link_CreationDate, created);
    }

    void readLinkOfAMissingDocumentChangesNothing() {
        ProgramFolder folder;
        folder.addTree({QStringLiteral("Mona/Desk/Bills/Water/Jan")});
        NodeRecord record = Entry(QStringLiteral("Mona/Desk/Bills/Water/Gone"));
        record.Document_Link = QStringLiteral("kept");
        record.Document_Link_HadDocumentLink = true;
        // No row has this path, so every link field stays as it was.
        ReadDocumentLink(record);
        QCOMPARE(record.Document_Link, QStringLiteral("kept"));
        QVERIFY(record.Document_Link_HadDocumentLink);
    }

    void readLinkWithTheDataFileMissing() {
        ProgramFolder folder;
        QVERIFY(QFile::remove(folder.dataFile()));
        ScriptedMessages boxes;
        NodeRecord record = Entry(QStringLiteral("Mona/Desk/Bills/Water/Jan"));
        record.Document_Link = QStringLiteral("kept");
        // The record stays unchanged; the box uses the reader message under the "Error!." title,
        // not the application title that the existence checks use.
        ReadDocumentLink(record);
        QCOMPARE(record.Document_Link, QStringLiteral("kept"));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Error!."));
        QCOMPARE(boxes.at(0).icon(), int(vbCritical));
        QCOMPARE(boxes.at(0).prompt,
                 ReaderFailureMessage(QStringLiteral("Could not find file '") + folder.dataFile() +
                                      QStringLiteral("'.")));
    }
};

QTEST_MAIN(TestExistenceChecks)
#include "tst_existence_checks.moc"
