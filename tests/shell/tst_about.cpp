/*
 * Checks the About dialog that frmAbout builds in its constructor from the configuration and the
 * registry. Each test sets up a ProgramFolder and a TemporaryRegistry and writes any registry
 * values before constructing the dialog, because the dialog reads the user details and the
 * system-information path only at construction. FakeDesktop records the program, web page and mail
 * requests that clicks would make, so the tests compare the recorded calls. Data-driven slots vary
 * the user and company values or the key that closes the dialog.
 */
#include "platform/app/app.h"
#include "shell/clickable_label.h"
#include "shell/frmAbout.h"
#include "shell/settings.h"
#include "support/fake_desktop.h"
#include "support/program_folder.h"
#include "support/temporary_registry.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void loadFillsTheWindow() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        frmAbout about;
        // The window title is "About " followed by the same text that both title labels show.
        QCOMPARE(about.windowTitle(), QStringLiteral("About Tessaleaf 3 - QZ"));
        QCOMPARE(about.lblTitle[0]->text(), QStringLiteral("Tessaleaf 3 - QZ"));
        QCOMPARE(about.lblTitle[1]->text(), QStringLiteral("Tessaleaf 3 - QZ"));
        QCOMPARE(about.lblVersion->text(), QStringLiteral("Version 3.1.3"));
        QCOMPARE(about.lblDescription->text(),
                 QStringLiteral("Tessaleaf is a document management system that helps you "
                                "organize your paper documents that are stored in file cabinets. "
                                "NO DOCUMENT SCANNING IS NEEDED. Rather than actually scanning the "
                                "documents, Tessaleaf allows you to maintain references to the "
                                "contents of your filing cabinets on your computer. It is intended "
                                "for work or at home. Executives, office administrators, business "
                                "owners, and others can use it."));
        QCOMPARE(about.lblCopyright->text(), App::LegalCopyright());
        // Each caption line ends with CRLF, even where no value follows.
        QCOMPARE(about.lblUserLabels->text(), QStringLiteral("User Name: \r\nCompany: \r\n"));
        QCOMPARE(about.LblHomePage->text(), QStringLiteral("Home page: ") +
                                                App::Config(QStringLiteral("Web/HomePageAddress")));
        QCOMPARE(about.lblSupport->text(),
                 QStringLiteral("Email: ") + App::Config(QStringLiteral("Web/SupportMailAddress")));
        QVERIFY(about.windowIcon().isNull());
        // Elements of the button array share one object name, as the first element's name shows.
        QCOMPARE(about.cmdAction[0]->objectName(), QStringLiteral("cmdAction"));
        QCOMPARE(about.cmdAction[0]->text(), QStringLiteral("&OK"));
        QCOMPARE(about.cmdAction[1]->text(), QStringLiteral("&System Info"));
        QVERIFY(about.cmdAction[0]->isDefault());
    }

    void userInformation_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("shown");
        // Without a user name, a fallback line is shown; the company line is added only when a
        // company is set, after the user line or the fallback.
        QTest::newRow("none") << QString() << QString()
                              << QStringLiteral("No user name available\r\n");
        QTest::newRow("user only")
            << QStringLiteral("Ann Lee") << QString() << QStringLiteral("Ann Lee\r\n");
        QTest::newRow("company only") << QString() << QStringLiteral("Lee & Co")
                                      << QStringLiteral("No user name available\r\nLee & Co\r\n");
        QTest::newRow("both") << QStringLiteral("Ann Lee") << QStringLiteral("Lee & Co")
                              << QStringLiteral("Ann Lee\r\nLee & Co\r\n");
    }

    void userInformation() {
        QFETCH(QString, user);
        QFETCH(QString, company);
        QFETCH(QString, shown);
        ProgramFolder folder;
        TemporaryRegistry registry;
        // Values are written only when non-empty, so the empty cells test a missing value rather
        // than an empty one.
        if (!user.isEmpty())
            SetRegString(ProgramKey(), QStringLiteral("UserName"), user);
        if (!company.isEmpty())
            SetRegString(ProgramKey(), QStringLiteral("CompanyName"), company);
        frmAbout about;
        QCOMPARE(about.lblUserInfo->text(), shown);
    }

    void systemInfoDisabledWithoutAProgram() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        frmAbout about;
        // isVisibleTo is used because the dialog is never shown; the button is there but disabled
        // when no program path is found.
        QVERIFY(about.cmdAction[1]->isVisibleTo(&about));
        QVERIFY(!about.cmdAction[1]->isEnabled());
        QCOMPARE(about.mSysInfoPath, QString());
    }

    void systemInfoFromTheFirstPlace() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        // An empty file is enough, since only its existence at this path matters.
        const QString program = folder.path() + QStringLiteral("/sysinfo");
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SetRegString(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo"),
                     QStringLiteral("PATH"), program);
        FakeDesktop desktop;
        frmAbout about;
        QVERIFY(about.cmdAction[1]->isEnabled());
        QTest::mouseClick(about.cmdAction[1], Qt::LeftButton);
        // Clicking the enabled button asks the desktop to start exactly the program found in the
        // first registry place.
        QCOMPARE(desktop.calls, QStringList{QStringLiteral("startProgram:") + program});
    }

    void aMissingFirstPlaceIsNotFollowedBySecond() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        // The first place points at a path that does not exist, while the second place below leads
        // to a real file.
        SetRegString(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo"),
                     QStringLiteral("PATH"), folder.path() + QStringLiteral("/nothing-here"));
        QFile file(folder.path() + QStringLiteral("/MSINFO32.EXE"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SetRegString(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                     QStringLiteral("MSINFO"), folder.path());
        frmAbout about;
        // The button stays disabled, so a non-empty first value that misses stops the lookup
        // before the second place is tried.
        QVERIFY(!about.cmdAction[1]->isEnabled());

        // Clearing the first value makes the next dialog consult the second place; a new dialog is
        // needed because the lookup runs at construction.
        SetRegString(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSInfo"),
                     QStringLiteral("PATH"), QString());
        frmAbout second;
        QCOMPARE(second.mSysInfoPath, folder.path() + QStringLiteral("/MSINFO32.EXE"));
        QVERIFY(second.cmdAction[1]->isEnabled());
    }

    void links() {
        ProgramFolder folder;
        TemporaryRegistry registry;
        FakeDesktop desktop;
        frmAbout about;
        about.show();
        QTest::mouseClick(about.LblHomePage, Qt::LeftButton);
        QTest::mouseClick(about.lblSupport, Qt::LeftButton);
        // The mail call carries a subject after '|', made from the title and the version and
        // ending in ": ".
        QCOMPARE(desktop.calls,
                 (QStringList{QStringLiteral("openWebPage:") +
                                  App::Config(QStringLiteral("Web/HomePageAddress")),
                              QStringLiteral("openMail:") +
                                  App::Config(QStringLiteral("Web/SupportMailAddress")) +
                                  QStringLiteral("|Tessaleaf 3 - QZ - Version 3.1.3: ")}));
        // After the clicks the dialog's own cursor is the arrow again.
        QCOMPARE(about.cursor().shape(), Qt::ArrowCursor);
    }

    void okEnterAndEscapeClose_data() {
        QTest::addColumn<int>("key");
        // Key 0 stands for a mouse click on OK rather than a key press.
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void okEnterAndEscapeClose() {
        QFETCH(int, key);
        ProgramFolder folder;
        TemporaryRegistry registry;
        frmAbout about;
        about.show();
        // Waiting until the window is exposed lets the key events reach a live, shown dialog.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        if (key == 0)
            QTest::mouseClick(about.cmdAction[0], Qt::LeftButton);
        else
            QTest::keyClick(&about, static_cast<Qt::Key>(key));
        QVERIFY(!about.isVisible());
        // All three ways close the dialog as Accepted, Escape included.
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
