#pragma once

#include <QString>
#include <QStringList>

// Buttons, icons and default-button flags of a message box, combined by addition.
enum VbMsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button the user pressed.
enum VbMsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

class QWidget;

struct MessageBoxRequest {
    QString prompt; // raw text, line breaks as given
    int buttons = vbOKOnly;
    QString title;
    QWidget* owner = nullptr; // the window the box stays over; none: the active window
    // Names in the prompt that the user looks for on disk: a line that holds one is never broken,
    // and the names keep their characters, so that one copied out of the box finds its file.
    QStringList wholeNames;

    int buttonSet() const { return buttons & 0x0F; }
    int icon() const { return buttons & 0x70; }
    int defaultButton() const { return buttons & 0x300; }
};

// Where message boxes go. The program installs the real one; tests install a recorder.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int show(const MessageBoxRequest& request) = 0;
};

void setMessageService(MessageService* service);
MessageService* messageService();
// The program's own service, which shows each box as a message box on the screen.
MessageService* screenMessageService();

// Shows a modal message box and returns the button pressed. An empty title shows the
// application title. Without an owner the box stays over the active window.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString(),
           QWidget* owner = nullptr);

// MsgBox for a prompt that holds names the user looks for on disk (see wholeNames).
int MsgBoxWithNames(const QString& prompt, const QStringList& names, int buttons = vbOKOnly,
                    const QString& title = QString(), QWidget* owner = nullptr);
