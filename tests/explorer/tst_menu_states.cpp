/*
 * Checks, row by row, which menu entries MenuStatesForLevel turns on for a tree level and for
 * whether the table has been read. Each row's flags are packed into a string of digits and
 * compared with the expected one, and every row must also have Open off and Find Files on.
 */
#include "explorer/menu_states.h"

#include <QTest>

class TestMenuStates : public QObject {
    Q_OBJECT

private slots:
    void byLevel_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("opened");
        // New: owner, cabinet, hanging, folder, document; then clipboard, delete/rename, print.
        QTest::addColumn<QString>("expected");
        QTest::newRow("file folder") << "File_Folder" << true << "00001 111";
        QTest::newRow("hanging folder") << "Hanging_Folder" << true << "00010 111";
        QTest::newRow("file cabinet") << "File_Cabinet" << true << "00100 111";
        QTest::newRow("folder owner") << "Folder_Owner" << true << "01000 111";
        QTest::newRow("root before the table was read") << "My Folders" << false << "00000 000";
        QTest::newRow("root after the table was read") << "My Folders" << true << "10000 000";
        // The level name is matched with its letter case, so a lower-case name is not recognised
        // and gets the root's flags.
        QTest::newRow("level in other letters is the root") << "file_folder" << true << "10000 000";
        QTest::newRow("empty level is the root") << "" << false << "00000 000";
    }

    void byLevel() {
        QFETCH(QString, level);
        QFETCH(bool, opened);
        QFETCH(QString, expected);
        const LevelMenuStates s = MenuStatesForLevel(level, opened);
        const auto bit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
        // Digits follow the column comment's order, so a file folder gives 00001 (only New
        // Document) and then 111.
        const QString actual = QString() + bit(s.newFolderOwner) + bit(s.newFileCabinet) +
                               bit(s.newHangingFolder) + bit(s.newFileFolder) + bit(s.newDocument) +
                               QLatin1Char(' ') + bit(s.clipboard) + bit(s.deleteAndRename) +
                               bit(s.printPreview);
        QCOMPARE(actual, expected);
        QVERIFY(!s.open);
        QVERIFY(s.findFiles);
    }
};

QTEST_MAIN(TestMenuStates)
#include "tst_menu_states.moc"
