#include "platform/ui/zero_free_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

const QChar kZero(0);

// Pastes the clipboard's text into the box by one of the ways a user has.
void paste(QLineEdit* box, const QString& way) {
    if (way == QLatin1String("Ctrl+V")) {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("Shift+Insert")) {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("context menu")) {
        QContextMenuEvent open(QContextMenuEvent::Mouse, box->rect().center(),
                               box->mapToGlobal(box->rect().center()));
        QCoreApplication::sendEvent(box, &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* item = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QLatin1String("&Paste")))
                item = action;
        }
        QVERIFY(item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    } else {
        // Dropped after the text typed, where the user lets it go.
        QMimeData text;
        text.setText(QGuiApplication::clipboard()->text());
        const QPointF at(box->width() - 4, box->rect().center().y());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, {});
        QCoreApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, {});
        QCoreApplication::sendEvent(box, &drop);
        QVERIFY(drop.isAccepted());
    }
}

} // namespace

class TestZeroFreeText : public QObject {
    Q_OBJECT

private slots:
    // A text that holds zero characters comes into the box without them, however it comes in:
    // as one step that Ctrl+Z undoes, typing before it kept, and with as many characters as the
    // box takes, the zeros not counted.
    void aPasteDropsItsZerosAndStaysOneStep_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        const QString forty = QStringLiteral("Correspondence with the county assessor");
        QVERIFY(forty.size() == 39);
        for (const char* way : {"Ctrl+V", "Shift+Insert", "context menu", "drop"}) {
            QTest::addRow("%s, after typing", way)
                << way << 40 << "Fe" << QStringLiteral("b%1 2004").arg(kZero) << "Feb 2004";
            QTest::addRow("%s, a zero at each end", way)
                << way << 40 << "Fe" << QStringLiteral("%1b 2004%1").arg(kZero) << "Feb 2004";
            QTest::addRow("%s, the box's whole length", way)
                << way << 40 << "" << forty.left(20) + kZero + forty.mid(20) + QLatin1Char('s')
                << forty + QLatin1Char('s');
            QTest::addRow("%s, the Named box's whole length", way)
                << way << 25 << "" << QStringLiteral("Smith%1 and Jones, 1999-20").arg(kZero)
                << "Smith and Jones, 1999-20";
        }
    }

    void aPasteDropsItsZerosAndStaysOneStep() {
        QFETCH(QString, way);
        QFETCH(int, limit);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QWidget window;
        auto* box = new QLineEdit(&window);
        box->setMaxLength(limit);
        DropZeroCharacters(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
        QTest::keyClicks(box, typed);
        QGuiApplication::clipboard()->setText(pasted);
        paste(box, way);
        QCOMPARE(box->text(), shown);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), typed);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box->text(), shown);
    }

    // A right click in a box that refuses context menus, or whose window shows its own, opens no
    // standard menu: the box keeps its way with context menus.
    void aBoxKeepsItsContextMenuPolicy_data() {
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("requests");
        QTest::newRow("refuses context menus") << int(Qt::PreventContextMenu) << 0;
        QTest::newRow("its window shows its own") << int(Qt::CustomContextMenu) << 1;
    }

    void aBoxKeepsItsContextMenuPolicy() {
        QFETCH(int, policy);
        QFETCH(int, requests);
        QWidget window;
        auto* box = new QLineEdit(&window);
        DropZeroCharacters(box);
        box->setContextMenuPolicy(Qt::ContextMenuPolicy(policy));
        int requested = 0;
        QObject::connect(box, &QWidget::customContextMenuRequested, [&] { ++requested; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The button as the window system sends it, to the window under the pointer.
        const QPoint at = box->mapTo(&window, box->rect().center());
        QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, at);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(requested, requests);
    }

    // Typing after a paste is a step of its own, and a paste over a selection gives the
    // selection back when it is undone.
    void aPasteIsAStepBetweenOthers() {
        QWidget window;
        auto* box = new QLineEdit(&window);
        DropZeroCharacters(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("Fe 2004"));
        box->setSelection(2, 5);
        QGuiApplication::clipboard()->setText(QStringLiteral("b%1").arg(kZero));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral(" 04"));
        QCOMPARE(box->text(), QStringLiteral("Feb 04"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("Feb"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("Fe 2004"));
        QCOMPARE(box->selectedText(), QStringLiteral(" 2004"));
    }
};

QTEST_MAIN(TestZeroFreeText)
#include "tst_zero_free_text.moc"
