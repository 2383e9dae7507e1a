#pragma once

#include "platform/ui/msgbox.h"

#include <QList>
#include <QStringList>
#include <QTimer>

// Shows every message box on the screen as the program does, and reads each one as the user
// sees it before pressing its OK: the text that the copy key, pressed on the box with nothing
// selected, puts on the clipboard, and the lines the box lays that text out in at its own
// width. Only plain OK boxes are expected; any other box fails the test.
class ShownMessages : public MessageService {
public:
    struct Shown {
        MessageBoxRequest request;
        QString copied;
        QStringList lines;
    };

    ShownMessages();
    ~ShownMessages() override;

    int count() const { return static_cast<int>(mBoxes.size()); }
    const Shown& at(int index) const { return mBoxes.at(index); }

    int show(const MessageBoxRequest& request) override;

private:
    void readShownBox();

    MessageService* mPrevious;
    QList<Shown> mBoxes;
    QTimer mReader;
};
