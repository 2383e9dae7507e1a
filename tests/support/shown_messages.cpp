#include "support/shown_messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

ShownMessages::ShownMessages()
    : mPrevious(messageService()) {
    setMessageService(this);
    mReader.setInterval(10);
    QObject::connect(&mReader, &QTimer::timeout, [this] { readShownBox(); });
}

ShownMessages::~ShownMessages() {
    setMessageService(mPrevious);
}

int ShownMessages::show(const MessageBoxRequest& request) {
    mBoxes.append({request, QString(), QStringList()});
    if (request.buttonSet() != vbOKOnly) {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected question: ") + request.prompt), __FILE__,
                     __LINE__);
        return vbCancel;
    }
    // The box runs its own event loop; it is read and closed from there once it is on the screen.
    mReader.start();
    const int result = screenMessageService()->show(request);
    mReader.stop();
    return result;
}

void ShownMessages::readShownBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    mReader.stop();
    Shown& shown = mBoxes.last();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    // The label lays its text out in a document of its own, at the width the box gave it.
    auto* document = label ? label->findChild<QTextDocument*>() : nullptr;
    if (document) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i)
                shown.lines.append(block.text().mid(layout->lineAt(i).textStart(),
                                                    layout->lineAt(i).textLength()));
        }
    }
    // The user presses the copy key on the box as it opened, with nothing selected in it.
    QApplication::clipboard()->clear();
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_C, Qt::ControlModifier);
    shown.copied = QApplication::clipboard()->text();
    QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
}
