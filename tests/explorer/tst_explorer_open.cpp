/*
 * Tests the Open command of the explorer window. A fixture adds a file folder holding two linked
 * documents, Jan and Mar, starts and shows the window, and clicks the folder so the list shows
 * both. Each test then clicks rows, triggers an Open action and checks four things: the desktop
 * calls recorded by the fake, the single message box if any, the current node record and the
 * cursor. For rows that need the system's own error text, a RealDesktop guard swaps in the Linux
 * desktop just around the trigger and puts the fake back before the checks.
 */
#include "explorer_under_test.h"
#include "platform/app/app.h"
#include "record_store/node_record.h"

#include <QDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Title expected on every message box the Open command shows in these tests.
const QString kTitle = QStringLiteral("Tessaleaf 3 - QZ");
const QString kFolderKey = QStringLiteral("File Folder: Ann|Desk|Bills|Water");
// Prompt expected when Open is triggered while no document row counts as selected.
const QString kNoSelection = QStringLiteral("You must select a document in order to open it.");

// The real desktop for the duration of a test, where the text must come from what the system
// says about the file.
class RealDesktop {
public:
    // The fake passed in must outlive the guard, because the destructor reinstalls it as the
    // desktop services.
    explicit RealDesktop(FakeDesktop& fake)
        : mFake(fake) {
        setDesktopServices(&LinuxDesktop());
    }
    ~RealDesktop() { setDesktopServices(&mFake); }

private:
    FakeDesktop& mFake;
};

// The main window shown on a file folder with two linked documents, Jan (to `link`) and Mar.
struct OpenFixture : ExplorerUnderTest {
    // A null `link` gives Jan no Document_Link columns at all, which is the "no link" case; Mar is
    // always linked, so any call for Mar would show in the recorded calls.
    explicit OpenFixture(const QVariant& link) {
        folder.addTree({QStringLiteral("Ann/Desk/Bills/Water")});
        QVariantMap columns{{QStringLiteral("Active_Document"), QStringLiteral("YES")}};
        if (!link.isNull()) {
            columns.insert(QStringLiteral("Document_Link"), link);
            columns.insert(QStringLiteral("Document_Link_HadDocumentLink"), true);
        }
        folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Jan"), columns);
        folder.addRow(QStringLiteral("Ann/Desk/Bills/Water/Mar"),
                      {{QStringLiteral("Document_Link"), QStringLiteral("/papers/mar.pdf")},
                       {QStringLiteral("Document_Link_HadDocumentLink"), true}});
        // The window must be exposed before the folder click and the row clicks, since they are
        // sent at on-screen positions.
        start();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        click(kFolderKey);
    }

    // Clicks a row of the list as the user does: the list takes the focus and the row.
    void clickRow(const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        const QList<QTreeWidgetItem*> rows =
            window->ListView1->findItems(text, Qt::MatchExactly, 0);
        // Exactly one row may carry the text; otherwise the test fails and names the text.
        QVERIFY2(rows.size() == 1, qPrintable(text));
        const QRect place = window->ListView1->visualItemRect(rows.first());
        QTest::mouseClick(window->ListView1->viewport(), Qt::LeftButton, modifiers, place.center());
    }
};

} // namespace

class TestExplorerOpen : public QObject {
    Q_OBJECT

private slots:
    void openingTheSelectedDocument_data() {
        QTest::addColumn<QVariant>("link");
        QTest::addColumn<bool>("realDesktop");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("icon");
        // The stored path has blanks on both sides, and the expected call carries it without them,
        // so Open trims before calling the desktop.
        QTest::newRow("linked, blanks around the stored path")
            << QVariant(QStringLiteral("  /papers/jan water.pdf   ")) << false
            << QStringLiteral("openDocument:/papers/jan water.pdf") << QString() << 0;
        QTest::newRow("no link")
            << QVariant() << false << QString()
            << QStringLiteral("The paper document Jan does not have an electronic version "
                              "associated with it.")
            << int(vbCritical);
        // A missing file in an existing folder: the real desktop's answer is expected to read
        // "File not found." with a full stop.
        const QString gone = QDir::tempPath() + QStringLiteral("/tessaleaf no such file.pdf");
        QTest::newRow("linked file gone")
            << QVariant(gone) << true << QString()
            << QStringLiteral("Unable to open the electronic version ") + gone +
                   QStringLiteral(". File not found.")
            << int(vbCritical);
        // A missing folder yields "Path not found" with no closing full stop, unlike the
        // missing-file text.
        QTest::newRow("linked folder gone")
            << QVariant(QStringLiteral("/tessaleaf-no-such-folder/jan.pdf")) << true << QString()
            << QStringLiteral("Unable to open the electronic version "
                              "/tessaleaf-no-such-folder/jan.pdf. Path not found")
            << int(vbCritical);
        QTest::newRow("old drive path")
            << QVariant(QStringLiteral("C:\\Papers\\jan.pdf")) << true << QString()
            << QStringLiteral("Unable to open the electronic version C:\\Papers\\jan.pdf. Path "
                              "not found")
            << int(vbCritical);
    }

    void openingTheSelectedDocument() {
        QFETCH(QVariant, link);
        QFETCH(bool, realDesktop);
        QFETCH(QString, opened);
        QFETCH(QString, prompt);
        QFETCH(int, icon);
        // Jan is clicked and then Mar is added with Control, so both rows are selected; the checks
        // below expect only Jan to be opened.
        OpenFixture explorer(link);
        explorer.clickRow(QStringLiteral("Jan"));
        explorer.clickRow(QStringLiteral("Mar"), Qt::ControlModifier);
        QVERIFY(explorer.window->mnuOpen->isEnabled());
        // The real desktop is installed only after the clicks, and it is reset right after the
        // trigger, so the recorded calls compared below are the fake's.
        std::unique_ptr<RealDesktop> real;
        if (realDesktop)
            real = std::make_unique<RealDesktop>(explorer.desktop);
        ScriptedMessages boxes;
        explorer.window->mnuOpen->trigger();
        real.reset();

        // Only the first selected document, in list order.
        QCOMPARE(explorer.desktop.calls.filter(QStringLiteral("openDocument:")),
                 opened.isEmpty() ? QStringList() : QStringList{opened});
        // An empty expected prompt means no box at all, for example the trimmed-path row.
        QCOMPARE(boxes.count(), prompt.isEmpty() ? 0 : 1);
        if (!prompt.isEmpty()) {
            QCOMPARE(boxes.at(0).prompt, prompt);
            QCOMPARE(boxes.at(0).icon(), icon);
            QCOMPARE(boxes.at(0).buttonSet(), int(vbOKOnly));
            QCOMPARE(boxes.at(0).title, kTitle);
        }
        // The current node record points at Jan as an active document even when opening fails.
        QCOMPARE(gCurrentNode.NodeLevel, NodeLevels::Document);
        QCOMPARE(gCurrentNode.Document, QStringLiteral("Jan"));
        QCOMPARE(gCurrentNode.File_Folder, QStringLiteral("Water"));
        QCOMPARE(gCurrentNode.Active_Document, QStringLiteral("YES"));
        QCOMPARE(explorer.window->cursor().shape(), Qt::ArrowCursor);
    }

    // A desktop code of SE_ERR_NOASSOC from openDocument leads to one openWith call for the same
    // path, with no message box; this test goes through the popup menu's Open.
    void aFileWithoutAProgramOffersTheChooser() {
        OpenFixture explorer(QStringLiteral("/papers/jan.xyz"));
        explorer.desktop.openDocumentCode = SE_ERR_NOASSOC;
        explorer.clickRow(QStringLiteral("Jan"));
        ScriptedMessages boxes;
        explorer.window->mnuPopupOpen->trigger();
        QCOMPARE(explorer.desktop.calls.filter(QStringLiteral("openDocument:")),
                 QStringList{QStringLiteral("openDocument:/papers/jan.xyz")});
        QCOMPARE(explorer.desktop.calls.filter(QStringLiteral("openWith:")),
                 QStringList{QStringLiteral("openWith:/papers/jan.xyz")});
        QCOMPARE(boxes.count(), 0);
    }

    void nothingToOpen_data() {
        QTest::addColumn<bool>("treeFocused");
        QTest::addColumn<bool>("rowSelected");
        QTest::newRow("tree focused, a row selected") << true << true;
        QTest::newRow("list focused, no row selected") << false << false;
    }

    // Two situations give the same information box and no open call: a row selected but the tree
    // focused, or the list focused with no row selected.
    void nothingToOpen() {
        QFETCH(bool, treeFocused);
        QFETCH(bool, rowSelected);
        OpenFixture explorer(QStringLiteral("/papers/jan.pdf"));
        if (rowSelected)
            explorer.clickRow(QStringLiteral("Jan"));
        else
            explorer.window->ListView1->setFocus(Qt::MouseFocusReason);
        // Focus moves to the tree after the row click, because that click gives the focus to the
        // list.
        if (treeFocused)
            explorer.window->tv1->setFocus(Qt::MouseFocusReason);
        // The document in the current node record is copied before the trigger so the test can
        // show that Open leaves it unchanged.
        const NodeRecord before = gCurrentNode;
        ScriptedMessages boxes;
        explorer.window->mnuOpen->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.at(0).prompt, kNoSelection);
        QCOMPARE(boxes.at(0).icon(), int(vbInformation));
        QCOMPARE(boxes.at(0).title, kTitle);
        QCOMPARE(explorer.desktop.calls.filter(QStringLiteral("openDocument:")), QStringList());
        QCOMPARE(gCurrentNode.Document, before.Document);
        QCOMPARE(explorer.window->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestExplorerOpen)
#include "tst_explorer_open.moc"
