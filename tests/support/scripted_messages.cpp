/*
 * Hands out queued answers in order, one to each box that asks a question, and records every box.
 */
#include "support/scripted_messages.h"

#include <QTest>

ScriptedMessages::ScriptedMessages()
    : mPrevious(messageService()) {
    setMessageService(this);
}

ScriptedMessages::~ScriptedMessages() {
    setMessageService(mPrevious);
}

void ScriptedMessages::answer(int result) {
    mAnswers.append(result);
}

int ScriptedMessages::show(const MessageBoxRequest& request) {
    mBoxes.append(request);
    // OK-only boxes neither use nor need a script entry.
    if (request.buttonSet() == vbOKOnly)
        return vbOK;
    if (mAnswers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected question: ") + request.prompt), __FILE__,
                     __LINE__);
        // Cancel is returned after the failure is recorded.
        return vbCancel;
    }
    return mAnswers.takeFirst();
}
