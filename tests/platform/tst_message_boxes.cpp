#include "platform/ui/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <functional>

namespace {

// Where a character of the box's text lies in its label: the middle of its line, at its left
// edge, as the label lays the text out.
QPoint placeOfCharacter(QLabel* label, int position) {
    const QTextDocument* document = label->findChild<QTextDocument*>();
    const QTextBlock block = document->findBlock(position);
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    const QPointF inLabel =
        layout->position() +
        QPointF(line.cursorToX(position - block.position()), line.y() + line.height() / 2);
    return label->contentsRect().topLeft() + inLabel.toPoint() + QPoint(1, 0);
}

// Shows the real box of a request; once it is on the screen, hands it to the user's steps, which
// end by closing it. Returns the box's answer.
int showBox(const MessageBoxRequest& request, const std::function<void(QMessageBox*)>& steps) {
    QTimer reader;
    reader.setInterval(10);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        reader.stop();
        steps(box);
    });
    reader.start();
    return screenMessageService()->show(request);
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+C on a box as it opened, with nothing selected in it, copies the box's whole text, a
    // line break between its lines; with a part of the text selected by the mouse, only that
    // part.
    void theCopyKeyCopiesTheBoxOrTheSelection_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("copied");
        const QStringList none;
        const QStringList name{QStringLiteral("zivazuzazo--Ver 3.1.3.mdb")};
        QTest::newRow("nothing selected")
            << none << -1 << -1
            << "The backup database filename is: zivazuzazo--Ver 3.1.3.mdb\n\nIt is located in: "
               "/srv/filing";
        QTest::newRow("a selection") << none << 33 << 58 << "zivazuzazo--Ver 3.1.3.mdb";
        QTest::newRow("nothing selected, a name kept whole")
            << name << -1 << -1
            << "The backup database filename is: zivazuzazo--Ver 3.1.3.mdb\n\nIt is located in: "
               "/srv/filing";
        QTest::newRow("a selection, a name kept whole")
            << name << 33 << 58 << "zivazuzazo--Ver 3.1.3.mdb";
    }

    void theCopyKeyCopiesTheBoxOrTheSelection() {
        QFETCH(QStringList, names);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, copied);
        QApplication::clipboard()->setText(QStringLiteral("earlier"));
        bool read = false;
        QString keyWentTo;
        MessageBoxRequest request;
        request.prompt = QStringLiteral("The backup database filename is: zivazuzazo--Ver "
                                        "3.1.3.mdb\r\n\r\nIt is located in: /srv/filing");
        request.buttons = vbOKOnly + vbInformation;
        request.title = QStringLiteral("Backup");
        request.wholeNames = names;
        const int answer = showBox(request, [&](QMessageBox* box) {
            box->activateWindow();
            read = QTest::qWaitForWindowActive(box);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            if (from >= 0) {
                // The user drags the mouse over the part of the text.
                QTest::mousePress(label, Qt::LeftButton, {}, placeOfCharacter(label, from));
                QTest::mouseMove(label, placeOfCharacter(label, to));
                QTest::mouseRelease(label, Qt::LeftButton, {}, placeOfCharacter(label, to));
                if (QApplication::focusWidget())
                    target = QApplication::focusWidget();
            }
            keyWentTo = target->objectName();
            QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
            box->buttons().constFirst()->click();
        });
        QCOMPARE(answer, int(vbOK));
        QVERIFY(read);
        // The label that shows the text takes the focus with the drag, and with it the key.
        if (from >= 0)
            QCOMPARE(keyWentTo, QStringLiteral("qt_msgbox_label"));
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    // A box is wide enough for its whole title beside the frame's picture and buttons, though
    // its text is shorter, as far as the box can be wide on its screen; its buttons lie whole
    // inside it, however long the title.
    void aBoxShowsItsWholeTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("buttons");
        QTest::newRow("the compaction's result")
            << "Tessaleaf 3 - QZ - Compacting the database."
            << "Database successfully compacted." << int(vbOKOnly + vbInformation);
        QTest::newRow("the repair's question")
            << "Tessaleaf 3 - QZ - Repairing the database."
            << "You selected to repair the database.\r\nContinue?" << int(vbYesNo + vbQuestion);
        QTest::newRow("the second start's box")
            << "Tessaleaf 3 - QZ: Attempt to run multiple instance of the program."
            << "This is a single user program and only one instance can run at a time."
            << int(vbOKOnly);
        const QString longTitle =
            QStringLiteral("Tessaleaf 3 - QZ - The database could not be opened because "
                           "another program holds it; close that program and try the command "
                           "once again later, please.");
        QVERIFY(longTitle.size() == 150);
        QTest::newRow("a title of 150 characters, three buttons")
            << longTitle << "Save the changes?" << int(vbYesNoCancel + vbQuestion);
        QTest::newRow("a title longer than the screen")
            << QString(400, QLatin1Char('W')) << "Done." << int(vbOKOnly);
    }

    void aBoxShowsItsWholeTitle() {
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        QFETCH(int, buttons);
        int width = 0;
        int screenWidth = 0;
        QStringList outside;
        MessageBoxRequest request;
        request.prompt = prompt;
        request.buttons = buttons;
        request.title = title;
        showBox(request, [&](QMessageBox* box) {
            width = box->width();
            screenWidth = box->screen()->availableGeometry().width();
            for (QAbstractButton* button : box->buttons()) {
                const QRect place(button->mapTo(box, QPoint(0, 0)), button->size());
                if (!button->isVisible() || !box->rect().contains(place))
                    outside.append(QStringLiteral("%1 at %2-%3 in a box %4 wide")
                                       .arg(button->text())
                                       .arg(place.left())
                                       .arg(place.right())
                                       .arg(width));
            }
            box->buttons().constFirst()->click();
        });
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        const QFontMetrics metrics(font);
        // The title, and room for at least a picture and two buttons of the frame's.
        const int needed = metrics.horizontalAdvance(title) + 3 * metrics.height();
        QVERIFY2(width >= std::min(needed, screenWidth / 2),
                 qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
        QVERIFY(width <= screenWidth);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_message_boxes.moc"
