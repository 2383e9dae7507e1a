// Runs on a screen of 1280 x 900 pixels at a scale factor of 2 (see tests/shell/CMakeLists.txt):
// 640 x 450 for the windows, smaller than most of them were drawn for. The screen has no window
// manager of its own; a stand-in frames every window once it is shown, with a title bar taller
// than the style draws one, unless a test says otherwise.
#include "entry_dialogs/frmAddDocument.h"
#include "platform/help/help.h"
#include "platform/help/help_viewer.h"
#include "platform/reports/report_window.h"
#include "printing/print_fixture.h"
#include "support/reported_frames.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QTreeWidget>

using namespace PrintTesting;

namespace {

const QMargins kFrame(6, 40, 6, 6);
// The frame of a usual window manager at twice the size: a title bar of 20 pixels and borders
// of one, the bottom one a little wider, in the windows' pixels. Smaller than what the program
// allows for a frame before it is known.
const QMargins kWindowManagerFrame(1, 10, 1, 3);

QRect availableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QRect frameOf(const QWidget& window, const QMargins& frame = kFrame) {
    return window.geometry().marginsAdded(frame);
}

// The window, its frame included, lies on the screen's available area.
bool onTheScreen(const QWidget& window, const QMargins& frame = kFrame) {
    return availableArea().contains(frameOf(window, frame));
}

// The window's frame has the middle of the screen's available area, give or take a pixel.
bool centred(const QWidget& window, const QMargins& frame) {
    const QPoint off = frameOf(window, frame).center() - availableArea().center();
    return qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1;
}

QString placeOf(const QWidget& window, const QMargins& margins = kFrame) {
    const QRect frame = frameOf(window, margins);
    return QStringLiteral("%1 at %2,%3 %4x%5 on %6x%7")
        .arg(window.objectName())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(availableArea().width())
        .arg(availableArea().height());
}

template <typename Window> Window* shownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Shows a dialog that a command opened modally and checks its place.
void verifyShownOnTheScreen(QDialog& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(onTheScreen(dialog), qPrintable(placeOf(dialog)));
}

} // namespace

class TestWindowsOnScreen : public QObject {
    Q_OBJECT

private slots:
    void init() { mFrames = std::make_unique<ReportedFrames>(kFrame); }
    void cleanup() { mFrames.reset(); }

    void theScreenIsSmallerThanTheWindows() {
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        QCOMPARE(availableArea().size(), QSize(640, 450));
    }

    // The main window fits the screen, and its bands fit the window: the menus, the toolbar
    // and the status bar are all in sight.
    void theMainWindow() {
        PrintFixture fixture;
        frmDatabaseExplorer& window = *fixture.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(onTheScreen(window), qPrintable(placeOf(window)));
        const QRect inside = window.rect();
        const QWidget* menus = window.menuBar();
        for (const QWidget* band : std::initializer_list<const QWidget*>{
                 menus, window.Toolbar1, window.StatusBar1, window.ListView1}) {
            const QRect place(band->mapTo(&window, QPoint(0, 0)), band->size());
            QVERIFY2(inside.contains(place), qPrintable(band->objectName()));
        }
    }

    void theEntryDialogs_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("command");
        QTest::newRow("folder owner") << QStringLiteral("db") << "mnuNewFolderOwner";
        QTest::newRow("file cabinet") << kOwner << "mnuNewFileCabinet";
        QTest::newRow("hanging folder") << kCabinet << "mnuNewHangingFolder";
        QTest::newRow("file folder") << kHanging << "mnuNewFileFolder";
        QTest::newRow("document") << kFolder << "mnuNewDocument";
    }

    void theEntryDialogs() {
        QFETCH(QString, node);
        QFETCH(QString, command);
        PrintFixture fixture;
        fixture.window->show();
        fixture.click(node);
        int shown = 0;
        fixture.modal.script = [&shown](QDialog& dialog) {
            verifyShownOnTheScreen(dialog);
            ++shown;
            dialog.close();
        };
        fixture.window->findChild<QAction*>(command)->trigger();
        QCOMPARE(shown, 1);
    }

    void theEntryDialogsShowTheirButtons_data() {
        theEntryDialogs_data();
        QTest::newRow("document modified") << kFolder << QString();
    }

    // Under a window manager whose frame is known only once a dialog is shown, each dialog
    // takes the room that its frame leaves it: the frame lies on the screen, and Save, Help and
    // Cancel are in sight as the dialog opens, without scrolling.
    void theEntryDialogsShowTheirButtons() {
        QFETCH(QString, node);
        QFETCH(QString, command);
        mFrames.reset();
        mFrames = std::make_unique<ReportedFrames>(kWindowManagerFrame);
        PrintFixture fixture;
        fixture.window->show();
        fixture.click(node);
        int shown = 0;
        fixture.modal.script = [&shown](QDialog& shownDialog) {
            auto& dialog = dynamic_cast<EntryDialog&>(shownDialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY2(onTheScreen(dialog, kWindowManagerFrame),
                     qPrintable(placeOf(dialog, kWindowManagerFrame)));
            const QWidget* inSight = dialog.findChild<QScrollArea*>()->viewport();
            for (const QPushButton* button : {dialog.cmdSave, dialog.cmdHelp, dialog.cmdCancel}) {
                const QRect place(button->mapTo(inSight, QPoint(0, 0)), button->size());
                QVERIFY2(inSight->rect().contains(place), qPrintable(button->objectName()));
            }
            ++shown;
            dialog.close();
        };
        if (command.isEmpty()) {
            // Modify: a double click on the first document of the list.
            QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
            QTreeWidget* list = fixture.window->ListView1;
            const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        } else {
            fixture.window->findChild<QAction*>(command)->trigger();
        }
        QCOMPARE(shown, 1);
    }

    // Every opening of an entry dialog lies centred on the screen with Save, Help and Cancel in
    // sight as it opens: the document dialog at its first opening, again after Cancel, and after
    // each other entry dialog, and each of those. Without a window manager, whose windows have no
    // frame; under one that frames a window as it is shown; and under one that shows a window in
    // a frame not yet of any size, which takes its size a moment later.
    void everyOpeningOfTheEntryDialogs_data() {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<bool>("framesLate");
        QTest::newRow("no window manager") << false << false;
        QTest::newRow("a window manager that frames at once") << true << false;
        QTest::newRow("a window manager that frames late") << true << true;
    }

    void everyOpeningOfTheEntryDialogs() {
        QFETCH(bool, windowManager);
        QFETCH(bool, framesLate);
        mFrames.reset();
        const QMargins frame = windowManager ? kWindowManagerFrame : QMargins();
        if (windowManager)
            mFrames = std::make_unique<ReportedFrames>(
                kWindowManagerFrame,
                framesLate ? ReportedFrames::Framing::Late : ReportedFrames::Framing::AtOnce);
        PrintFixture fixture;
        fixture.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.window.get()));
        QStringList opened;
        fixture.modal.script = [&opened, &frame](QDialog& shownDialog) {
            auto& dialog = dynamic_cast<EntryDialog&>(shownDialog);
            opened.append(dialog.objectName());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTRY_VERIFY2(onTheScreen(dialog, frame), qPrintable(placeOf(dialog, frame)));
            QTRY_VERIFY2(centred(dialog, frame), qPrintable(placeOf(dialog, frame)));
            const QWidget* inSight = dialog.findChild<QScrollArea*>()->viewport();
            for (const QPushButton* button : {dialog.cmdSave, dialog.cmdHelp, dialog.cmdCancel}) {
                const QRect place(button->mapTo(inSight, QPoint(0, 0)), button->size());
                QVERIFY2(inSight->rect().contains(place),
                         qPrintable(dialog.objectName() + QLatin1Char(' ') + button->objectName()));
            }
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        };
        const auto newDocument = [&fixture] {
            fixture.click(kFolder);
            fixture.window->mnuNewDocument->trigger();
        };
        newDocument();
        newDocument();
        for (const auto& [node, command] : {std::pair{QStringLiteral("db"), "mnuNewFolderOwner"},
                                            {kOwner, "mnuNewFileCabinet"},
                                            {kCabinet, "mnuNewHangingFolder"},
                                            {kHanging, "mnuNewFileFolder"}}) {
            fixture.click(node);
            fixture.window->findChild<QAction*>(QLatin1String(command))->trigger();
            newDocument();
        }
        // Modify: a double click on the first document of the list.
        fixture.click(kFolder);
        QTreeWidget* list = fixture.window->ListView1;
        const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        newDocument();
        QCOMPARE(opened, (QStringList{"frmAddDocument", "frmAddDocument", "frmAddFolderOwner",
                                      "frmAddDocument", "frmAddFileCabinet", "frmAddDocument",
                                      "frmAddHangingFolder", "frmAddDocument", "frmAddFileFolder",
                                      "frmAddDocument", "frmAddDocument", "frmAddDocument"}));
    }

    // With a large font the document dialog's menu bar makes it taller than the screen: it is
    // shown smaller, and what does not fit scrolls into sight.
    void aDialogTallerThanTheScreen() {
        PrintFixture fixture;
        fixture.window->show();
        fixture.click(kFolder);
        const QFont before = QApplication::font();
        QFont large = before;
        large.setPointSize(28);
        QApplication::setFont(large);
        int shown = 0;
        fixture.modal.script = [&shown](QDialog& dialog) {
            verifyShownOnTheScreen(dialog);
            auto* client = dialog.findChild<QScrollArea*>();
            QVERIFY(client);
            QVERIFY(client->verticalScrollBar()->maximum() > 0);
            // The screen is wide enough for the dialog and its scroll bar: it scrolls only up
            // and down.
            QCOMPARE(client->horizontalScrollBar()->maximum(), 0);
            auto& document = static_cast<frmAddDocument&>(dialog);
            document.cmdSave->setFocus(Qt::TabFocusReason);
            client->ensureWidgetVisible(document.cmdSave);
            const QRect save(document.cmdSave->mapTo(client->viewport(), QPoint(0, 0)),
                             document.cmdSave->size());
            QVERIFY(client->viewport()->rect().contains(save));
            ++shown;
            dialog.close();
        };
        fixture.window->mnuNewDocument->trigger();
        QApplication::setFont(before);
        QCOMPARE(shown, 1);
    }

    void theSearchWindow() {
        PrintFixture fixture;
        fixture.window->show();
        int shown = 0;
        fixture.modal.script = [&shown](QDialog& dialog) {
            verifyShownOnTheScreen(dialog);
            ++shown;
            dialog.close();
        };
        fixture.window->mnuFindFiles->trigger();
        QCOMPARE(shown, 1);
    }

    // The print window, and the preview that it opens over itself.
    void thePrintWindowAndItsPreview() {
        PrintFixture fixture;
        ScriptedMessages boxes;
        fixture.window->show();
        fixture.print(kCabinet, [&](frmPrint& window) {
            QVERIFY2(onTheScreen(window), qPrintable(placeOf(window)));
            // Made smaller than designed, it still shows every caption and the kind whole.
            for (QWidget* control : window.findChildren<QWidget*>()) {
                const auto* button = qobject_cast<QAbstractButton*>(control);
                const auto* label = qobject_cast<QLabel*>(control);
                const QString caption = button ? button->text() : label ? label->text() : QString();
                if (!control->isVisible() || caption.isEmpty())
                    continue;
                // A push button's own least width is the style's; its caption must fit.
                const int wanted =
                    qobject_cast<QPushButton*>(control)
                        ? control->fontMetrics().horizontalAdvance(
                              QString(caption).remove(QLatin1Char('&'))) +
                              2 * control->style()->pixelMetric(QStyle::PM_ButtonMargin)
                        : control->sizeHint().width();
                QVERIFY2(control->width() >= wanted, qPrintable(caption));
            }
            QStyleOptionComboBox box;
            box.initFrom(window.cmbType);
            box.frame = window.cmbType->hasFrame();
            const QRect text = window.cmbType->style()->subControlRect(
                QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, window.cmbType);
            QVERIFY(window.cmbType->fontMetrics().horizontalAdvance(
                        window.cmbType->currentText()) <= text.width());
            window.cmdPrint->click();
            ReportWindow* preview = shownWindow<ReportWindow>();
            QVERIFY(preview);
            QVERIFY(QTest::qWaitForWindowExposed(preview));
            QVERIFY2(onTheScreen(*preview), qPrintable(placeOf(*preview)));
            window.cmdCancel->click();
        });
    }

    void theHelpWindow() {
        PrintFixture fixture;
        QVERIFY(QFile::copy(QStringLiteral(TESSALEAF_HELP_SOURCE "/quirewell.hlp"),
                            fixture.folder.path() + QStringLiteral("/quirewell.hlp")));
        HelpService& before = helpService();
        setHelpService(&HelpViewerService());
        fixture.window->show();
        fixture.window->mnuContents->trigger();
        HelpViewer* help = shownWindow<HelpViewer>();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY2(onTheScreen(*help), qPrintable(placeOf(*help)));
        help->close();
        setHelpService(&before);
    }

private:
    std::unique_ptr<ReportedFrames> mFrames;
};

QTEST_MAIN(TestWindowsOnScreen)
#include "tst_windows_on_screen.moc"
