/*
 * Tests FormatDocumentDate, which turns a date or date-time variant into zero-padded
 * month/day/year text and returns empty text for Null or a value that is not a date.
 */
#include "record_store/document_dates.h"

#include <QTest>

class TestDocumentDates : public QObject {
    Q_OBJECT

private slots:
    void format_data() {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << QVariant(QDate(2004, 3, 4)) << "03/04/2004";
        QTest::newRow("end of a year") << QVariant(QDate(1999, 12, 31)) << "12/31/1999";
        // Years below 1000 are padded to four digits, and a five-digit year keeps all five.
        QTest::newRow("short year") << QVariant(QDate(987, 6, 5)) << "06/05/0987";
        QTest::newRow("five-digit year") << QVariant(QDate(12345, 1, 2)) << "01/02/12345";
        // The time of day is dropped.
        QTest::newRow("date and time")
            << QVariant(QDateTime(QDate(2010, 1, 2), QTime(23, 59))) << "01/02/2010";
        QTest::newRow("Null") << QVariant() << "";
        QTest::newRow("no date") << QVariant(QStringLiteral("someday")) << "";
    }

    void format() {
        QFETCH(QVariant, date);
        QFETCH(QString, text);
        QCOMPARE(FormatDocumentDate(date), text);
    }
};

QTEST_MAIN(TestDocumentDates)
#include "tst_document_dates.moc"
