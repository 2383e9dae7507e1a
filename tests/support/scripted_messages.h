#pragma once

#include "platform/ui/msgbox.h"

#include <QList>

// Records every message box instead of showing it, and answers from a script. A box that
// asks a question nobody scripted fails the test; plain OK boxes need no script.
class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // The answer for the next box that is not a plain OK box.
    void answer(int result);

    int count() const { return static_cast<int>(mBoxes.size()); }
    const MessageBoxRequest& at(int index) const { return mBoxes.at(index); }
    const MessageBoxRequest& last() const { return mBoxes.last(); }
    void clear() { mBoxes.clear(); }
    int unansweredScript() const { return static_cast<int>(mAnswers.size()); }

    int show(const MessageBoxRequest& request) override;

private:
    MessageService* mPrevious;
    QList<MessageBoxRequest> mBoxes;
    QList<int> mAnswers;
};
