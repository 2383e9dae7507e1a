/*
 * Tests the help system: HelpFile turns help-file HTML into a title, topics, context numbers and a
 * keyword index, and the viewer service opens HelpViewer windows in answer to winHelp commands.
 * The shipped helper gives paths into the help source folder set at build time, and viewerOf finds
 * an open viewer by scanning every widget of the application. The viewer tests copy a shipped file
 * into a temporary folder and call winHelp with a shown owner widget. They then inspect the
 * viewer's widgets and end with HELP_QUIT, so no window is left open for the next test.
 */
#include "platform/help/help.h"
#include "platform/help/help_file.h"
#include "platform/help/help_viewer.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

// The build-time macro and the slash are adjacent string literals, so they join into one literal
// before QStringLiteral sees them.
QString shipped(const char* name) {
    return QStringLiteral(TESSALEAF_HELP_SOURCE "/") + QString::fromLatin1(name);
}

// Returns the first visible HelpViewer for that exact path, or null. Because hidden viewers count
// as absent, the QTRY_VERIFY checks after HELP_QUIT can wait for this to return null.
HelpViewer* viewerOf(const QString& path) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* viewer = qobject_cast<HelpViewer*>(widget);
        if (viewer && viewer->path() == path && viewer->isVisible())
            return viewer;
    }
    return nullptr;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    // One inline file covers the parsing rules: the title's entity is decoded, and " 37 " with
    // spaces still reads as context 37. A topic's html is its inner markup, nested div included,
    // and an unlisted context (2) gives null.
    void parsesTopicsAndContexts() {
        const HelpFile file = HelpFile::parse(QStringLiteral(
            "<html><head><title>T &amp; U</title></head><body>"
            "<table class=\"contexts\"><tr><td>1</td><td>a</td></tr>\n"
            "<tr><td> 37 </td><td>b</td></tr></table>"
            "<div class=\"topic\" id=\"a\" title=\"First\" data-keywords=\"Zeta; alpha\">"
            "<h1>First</h1><div>inner</div></div><!-- /topic -->"
            "<div class=\"topic\" id=\"b\" title=\"Second\" data-keywords=\"alpha\"><p>2</p>"
            "</div><!-- /topic --></body></html>"));
        QCOMPARE(file.title, QStringLiteral("T & U"));
        QCOMPARE(file.topics.size(), 2);
        QCOMPARE(file.topics.at(0).html, QStringLiteral("<h1>First</h1><div>inner</div>"));
        QCOMPARE(file.topicForContext(1)->title, QStringLiteral("First"));
        QCOMPARE(file.topicForContext(37)->id, QStringLiteral("b"));
        QVERIFY(!file.topicForContext(2));
        // A case-sensitive sort would put "Zeta" first, because 'Z' is code 90 and 'a' is 97.
        // Expecting "alpha" first shows the index sorts without regard to case. "alpha" is one
        // entry listing a then b, so keywords shared by topics merge in topic order.
        const auto index = file.keywordIndex();
        QCOMPARE(index.size(), 2);
        QCOMPARE(index.at(0).first, QStringLiteral("alpha"));
        QCOMPARE(index.at(0).second, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(index.at(1).first, QStringLiteral("Zeta"));
    }

    // Checks the files that ship with the program: context 1 of the main file is main-window, and
    // every topic has a title and keywords. Each listed context is present, and some topics
    // contain text that other dialogs rely on.
    void shippedHelpFilesHaveTheirFirstTopics() {
        const HelpFile application = HelpFile::load(shipped("quirewell.hlp"));
        QVERIFY(application.topicForContext(1));
        QCOMPARE(application.topicForContext(1)->id, QStringLiteral("main-window"));
        for (const HelpTopic& topic : application.topics) {
            QVERIFY(!topic.title.isEmpty());
            QVERIFY(!topic.keywords.isEmpty());
        }
        // The main window, the five entry dialogs, the search and the print window.
        for (const int context : {1, 37, 38, 39, 40, 41, 56, 73})
            QVERIFY2(application.topicForContext(context), qPrintable(QString::number(context)));
        QVERIFY(application.topicForContext(56)->html.contains(QStringLiteral("Find What?")));
        QVERIFY(application.topicForContext(73)->html.contains(QStringLiteral("Avery")));
        const HelpFile licence = HelpFile::load(shipped("hlpOrderingLicensingqwl3.hlp"));
        QVERIFY(licence.topicForContext(6));
        QVERIFY(licence.topicForContext(6)->html.contains(QStringLiteral("No warranty")));
        const HelpFile migration = HelpFile::load(shipped("Migrateqwl.hlp"));
        QVERIFY(!migration.isEmpty());
        // A path that does not exist loads as an empty HelpFile rather than as an error.
        QVERIFY(HelpFile::load(shipped("missing.hlp")).isEmpty());
    }

    // Every link of a help file leads to one of its topics.
    void linksLeadToTopics_data() {
        // Each row names one shipped file, so linksLeadToTopics runs once per file and a failure
        // reports which file it was.
        QTest::addColumn<QString>("name");
        for (const char* name : {"quirewell.hlp", "Migrateqwl.hlp", "hlpOrderingLicensingqwl3.hlp"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void linksLeadToTopics() {
        QFETCH(QString, name);
        const HelpFile file = HelpFile::load(shipped(name.toLatin1().constData()));
        // Only in-file anchors of the form href="#id" match, and capture 1 is the topic id. The
        // pattern is static, so it is compiled once for all rows.
        static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
        for (const HelpTopic& topic : file.topics) {
            auto links = link.globalMatch(topic.html);
            while (links.hasNext()) {
                const QString target = links.next().captured(1);
                // The failure message names the linking topic and the missing target, e.g.
                // "main-window -> tree".
                QVERIFY2(file.topic(target),
                         qPrintable(topic.id + QStringLiteral(" -> ") + target));
            }
        }
    }

    // Help > Search finds every menu command of the main window among the keywords.
    void theIndexNamesTheMenuCommands() {
        const HelpFile application = HelpFile::load(shipped("quirewell.hlp"));
        QStringList keywords;
        // Keywords are lowered, so "Backup Database" matches "backup database". A command must
        // equal a whole keyword; a substring does not count.
        for (const auto& [keyword, ids] : application.keywordIndex())
            keywords << keyword.toLower();
        for (const char* command : {"new",
                                    "open",
                                    "delete",
                                    "rename",
                                    "modify",
                                    "export all my folders",
                                    "print preview",
                                    "exit",
                                    "cut",
                                    "copy",
                                    "paste",
                                    "toolbar",
                                    "status bar",
                                    "find files",
                                    "backup database",
                                    "compact database",
                                    "repair database",
                                    "migrate",
                                    "preferences",
                                    "add more data",
                                    "preserve look and feel",
                                    "contents",
                                    "search",
                                    "how to use help",
                                    "license agreement",
                                    "rate this software",
                                    "email support",
                                    "about"})
            QVERIFY2(keywords.contains(QLatin1String(command)), command);
    }

    void viewerCommands() {
        // The copies live in a temporary folder that is deleted when the test ends, and the
        // viewers are found by these copied paths.
        QTemporaryDir folder;
        const QString licence = folder.path() + QStringLiteral("/hlpOrderingLicensingqwl3.hlp");
        const QString application = folder.path() + QStringLiteral("/quirewell.hlp");
        QVERIFY(QFile::copy(shipped("hlpOrderingLicensingqwl3.hlp"), licence));
        QVERIFY(QFile::copy(shipped("quirewell.hlp"), application));
        HelpService& viewers = HelpViewerService();
        QWidget owner;
        owner.show();

        // HELP_CONTEXT 6 on the licence file opens a viewer at the license-agreement topic.
        QVERIFY(viewers.winHelp(&owner, licence, HELP_CONTEXT, 6));
        HelpViewer* viewer = viewerOf(licence);
        QVERIFY(viewer);
        QCOMPARE(viewer->currentTopic(), QStringLiteral("license-agreement"));
        QVERIFY(viewer->txtTopic->toPlainText().contains(QStringLiteral("License Agreement")));

        // HELP_FINDER opens a second viewer for the other file, on the contents tab (index 0) and
        // showing its first topic.
        QVERIFY(viewers.winHelp(&owner, application, HELP_FINDER, 0));
        HelpViewer* contents = viewerOf(application);
        QVERIFY(contents);
        QCOMPARE(contents->tabNavigation->currentIndex(), 0);
        QCOMPARE(contents->currentTopic(), QStringLiteral("main-window"));

        // HELP_PARTIALKEY with a string switches the same viewer to the index tab (1) and puts the
        // string in the keyword field. It also filters the list, so "tr" leaves only "tree".
        QVERIFY(viewers.winHelp(&owner, application, HELP_PARTIALKEY, QStringLiteral("tr")));
        QCOMPARE(contents->tabNavigation->currentIndex(), 1);
        QCOMPARE(contents->txtKeyword->text(), QStringLiteral("tr"));
        QCOMPARE(contents->lstKeywords->count(), 1);
        QCOMPARE(contents->lstKeywords->item(0)->text(), QStringLiteral("tree"));
        // The same call reuses the open viewer. With "back", "backup" comes first, and Return
        // opens that keyword's topic.
        QVERIFY(viewers.winHelp(&owner, application, HELP_PARTIALKEY, QStringLiteral("back")));
        QCOMPARE(contents->lstKeywords->item(0)->text(), QStringLiteral("backup"));
        QTest::keyClick(contents->txtKeyword, Qt::Key_Return);
        QCOMPARE(contents->currentTopic(), QStringLiteral("maintenance"));
        // Passing 0 instead of a string clears the keyword field.
        QVERIFY(viewers.winHelp(&owner, application, HELP_PARTIALKEY, 0));
        QCOMPARE(contents->txtKeyword->text(), QString());

        QVERIFY(viewers.winHelp(&owner, application, HELP_HELPONHELP, 0));
        QVERIFY(contents->txtTopic->toPlainText().contains(QStringLiteral("How to use Help")));

        // A context the file does not have shows the contents.
        QVERIFY(viewers.winHelp(&owner, application, HELP_CONTEXT, 999));
        QCOMPARE(contents->tabNavigation->currentIndex(), 0);

        // HELP_QUIT with an empty path closes the viewers of both files. QTRY_VERIFY keeps the
        // event loop running and retries until they are gone or the timeout ends.
        QVERIFY(viewers.winHelp(&owner, QString(), HELP_QUIT, 0));
        QTRY_VERIFY(!viewerOf(licence) && !viewerOf(application));
    }

    // The contents show every title whole.
    void contentsShowWholeTitles() {
        QTemporaryDir folder;
        const QString application = folder.path() + QStringLiteral("/quirewell.hlp");
        QVERIFY(QFile::copy(shipped("quirewell.hlp"), application));
        QWidget owner;
        owner.show();
        QVERIFY(HelpViewerService().winHelp(&owner, application, HELP_FINDER, 0));
        HelpViewer* contents = viewerOf(application);
        QVERIFY(contents);
        QVERIFY(QTest::qWaitForWindowExposed(contents));
        QListWidget* titles = contents->lstContents;
        // sizeHintForColumn(0) is the width of the widest title, so it must fit in the visible
        // viewport for no title to be cut off. The wait for exposure comes first so the viewport
        // has its real size.
        QVERIFY2(titles->sizeHintForColumn(0) <= titles->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(titles->sizeHintForColumn(0))
                                .arg(titles->viewport()->width())));
        QVERIFY(HelpViewerService().winHelp(&owner, QString(), HELP_QUIT, 0));
        QTRY_VERIFY(!viewerOf(application));
    }

    // The keyboard alone reads the index and closes the window.
    void theKeyboardFindsAndCloses() {
        QTemporaryDir folder;
        const QString application = folder.path() + QStringLiteral("/quirewell.hlp");
        QVERIFY(QFile::copy(shipped("quirewell.hlp"), application));
        QWidget owner;
        owner.show();
        QVERIFY(HelpViewerService().winHelp(&owner, application, HELP_FINDER, 0));
        HelpViewer* viewer = viewerOf(application);
        QVERIFY(viewer);
        // Waiting until the window is active makes the focus checks below reflect real keyboard
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        // Reading a topic, the user turns to the index.
        QTest::mouseClick(viewer->txtTopic->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), viewer->txtTopic);
        QTabBar* tabs = viewer->tabNavigation->tabBar();
        // Clicking the index tab must move focus from the topic text to the keyword field, or the
        // typed keys would go elsewhere.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(viewer->tabNavigation->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), viewer->txtKeyword);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("back"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(viewer->currentTopic(), QStringLiteral("maintenance"));
        // Escape, sent to the focused keyword field, must close the whole viewer.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!viewerOf(application));
    }

    // The document dialog's topic gives its keys as the dialog has them: in the comments
    // Enter starts a new line and Ctrl+Enter saves.
    void theDocumentTopicGivesTheCommentKeys() {
        QTemporaryDir folder;
        const QString application = folder.path() + QStringLiteral("/quirewell.hlp");
        QVERIFY(QFile::copy(shipped("quirewell.hlp"), application));
        QWidget owner;
        owner.show();
        QVERIFY(HelpViewerService().winHelp(&owner, application, HELP_CONTEXT, 41));
        HelpViewer* viewer = viewerOf(application);
        QVERIFY(viewer);
        QCOMPARE(viewer->currentTopic(), QStringLiteral("add-document"));
        // simplified() collapses the line breaks and repeated spaces of the rendered text, so
        // wrapped sentences still match as one line.
        const QString text = viewer->txtTopic->toPlainText().simplified();
        QVERIFY2(text.contains(QStringLiteral(
                     "In the comments, Enter starts a new line and Ctrl+Enter saves")),
                 qPrintable(text));
        // Rules out the wording with the two keys swapped.
        QVERIFY2(!text.contains(QStringLiteral("Ctrl+Enter starts")), qPrintable(text));
        QVERIFY(HelpViewerService().winHelp(&owner, QString(), HELP_QUIT, 0));
        QTRY_VERIFY(!viewerOf(application));
    }

    void aMissingFileShowsNothing() {
        QTemporaryDir folder;
        const QString missing = folder.path() + QStringLiteral("/quirewell.hlp");
        // A missing file makes winHelp return false and opens no viewer, even with no owner.
        QVERIFY(!HelpViewerService().winHelp(nullptr, missing, HELP_CONTEXT, 1));
        QVERIFY(!viewerOf(missing));
        // Until the program installs the viewer, WinHelp shows nothing at all.
        QVERIFY(!WinHelp(nullptr, shipped("quirewell.hlp"), HELP_CONTEXT, 1));
    }

    void applicationHelpFile() {
        // No help file is set by default. The test puts back the empty path at the end, so later
        // code sees the default again.
        QCOMPARE(ApplicationHelpFile(), QString());
        setApplicationHelpFile(QStringLiteral("/opt/tessaleaf/quirewell.hlp"));
        QCOMPARE(ApplicationHelpFile(), QStringLiteral("/opt/tessaleaf/quirewell.hlp"));
        setApplicationHelpFile(QString());
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need and runs each private slot in
// turn. The moc include is needed because this source file defines a Q_OBJECT class.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
