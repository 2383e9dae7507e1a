#include "platform/ui/msgbox.h"

#include "platform/app/app.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class WidgetMessages : public MessageService {
public:
    int show(const MessageBoxRequest& request) override {
        QMessageBox box(iconOf(request.icon()), request.title, request.prompt,
                        QMessageBox::NoButton,
                        request.owner ? request.owner : QApplication::activeWindow());
        QList<QPair<QMessageBox::StandardButton, int>> buttons = buttonsOf(request.buttonSet());
        QList<QAbstractButton*> added;
        for (const auto& [standard, result] : buttons)
            added.append(box.addButton(standard));
        const int defaultIndex = request.defaultButton() / 256;
        if (defaultIndex < added.size())
            box.setDefaultButton(qobject_cast<QPushButton*>(added.at(defaultIndex)));
        box.exec();
        for (int i = 0; i < added.size(); ++i) {
            if (box.clickedButton() == added.at(i))
                return buttons.at(i).second;
        }
        // Closed without a button: the cancel-like answer of the set, as the desktop does.
        if (request.buttonSet() == vbYesNo)
            return vbNo;
        return buttons.size() > 1 ? vbCancel : vbOK;
    }

private:
    static QMessageBox::Icon iconOf(int icon) {
        switch (icon) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
        }
    }

    static QList<QPair<QMessageBox::StandardButton, int>> buttonsOf(int set) {
        switch (set) {
        case vbOKCancel:
            return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        case vbAbortRetryIgnore:
            return {{QMessageBox::Abort, vbAbort},
                    {QMessageBox::Retry, vbRetry},
                    {QMessageBox::Ignore, vbIgnore}};
        case vbYesNoCancel:
            return {{QMessageBox::Yes, vbYes},
                    {QMessageBox::No, vbNo},
                    {QMessageBox::Cancel, vbCancel}};
        case vbYesNo:
            return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        case vbRetryCancel:
            return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        default:
            return {{QMessageBox::Ok, vbOK}};
        }
    }
};

MessageService*& installed() {
    static WidgetMessages widgets;
    static MessageService* service = &widgets;
    return service;
}

} // namespace

void setMessageService(MessageService* service) {
    installed() = service;
}

MessageService* messageService() {
    return installed();
}

int MsgBox(const QString& prompt, int buttons, const QString& title, QWidget* owner) {
    MessageBoxRequest request{prompt, buttons, title.isEmpty() ? App::Title() : title, owner};
    return installed()->show(request);
}
