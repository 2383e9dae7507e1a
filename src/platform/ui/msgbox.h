#pragma once

#include <QString>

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

// Shows a modal message box and returns the button pressed. An empty title shows the
// application title. Without an owner the box stays over the active window.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString(),
           QWidget* owner = nullptr);
