#include "platform/ui/msgbox.h"

#include "platform/app/app.h"
#include "platform/ui/message_copy.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace {

QStringList linesOf(const QString& prompt) {
    return prompt.split(QRegularExpression(QStringLiteral("\r\n|\n\r|\r|\n")));
}

// The prompt as rich text that lays out as the plain text does, one paragraph a line with its
// blanks kept, except that a line holding one of the names is never broken. The rule goes on the
// whole paragraph because Qt keeps lines whole for paragraphs only, not for a span; marks in the
// text itself (no-break spaces, word joiners) would be copied out of the box with the name.
QString richPrompt(const QString& prompt, const QStringList& wholeNames) {
    QString html;
    for (const QString& line : linesOf(prompt)) {
        if (line.isEmpty()) {
            html += QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin:0\"><br /></p>");
            continue;
        }
        const bool whole =
            std::any_of(wholeNames.cbegin(), wholeNames.cend(),
                        [&line](const QString& name) { return line.contains(name); });
        html += QStringLiteral("<p style=\"margin:0; white-space:%1\">")
                    .arg(whole ? QStringLiteral("pre") : QStringLiteral("pre-wrap")) +
                line.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return html;
}

// The widest a message box makes itself on a screen this wide: the whole screen up to 1024
// pixels, else the screen less 480 pixels, at most 1000. It fixes its width there whatever its
// contents ask for, so that a row asking for more runs past its right edge.
int widestMessageBox(int screen) {
    return screen <= 1024 ? screen : std::min(screen - 480, 1000);
}

// Makes the box wide enough for the window frame to show its whole title beside the frame's
// picture and buttons, as far as the box can be wide: the box fits itself to its text alone,
// which may be shorter than its title. A title longer than that is the frame's to cut; the
// buttons stay inside the box. Frames draw titles in the desktop's title font, often bold.
void fitTitle(QMessageBox& box) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int frameControls = 6 * metrics.height();
    const int screen = (box.screen() ? box.screen() : QGuiApplication::primaryScreen())
                           ->availableGeometry()
                           .width();
    const QMargins margins = box.layout()->contentsMargins();
    const int width = std::min({metrics.horizontalAdvance(box.windowTitle()) + frameControls,
                                screen * 3 / 4, widestMessageBox(screen)}) -
                      margins.left() - margins.right();
    if (auto* buttons = box.findChild<QDialogButtonBox*>())
        buttons->setMinimumWidth(width);
}

class WidgetMessages : public MessageService {
public:
    int show(const MessageBoxRequest& request) override {
        QMessageBox box(iconOf(request.icon()), request.title, request.prompt,
                        QMessageBox::NoButton,
                        request.owner ? request.owner : QApplication::activeWindow());
        if (!request.wholeNames.isEmpty()) {
            box.setTextFormat(Qt::RichText);
            box.setText(richPrompt(request.prompt, request.wholeNames));
        }
        // The text as the box shows it, a line break between its lines.
        CopyTextOnCopyKey(box, linesOf(request.prompt).join(QLatin1Char('\n')));
        QList<QPair<QMessageBox::StandardButton, int>> buttons = buttonsOf(request.buttonSet());
        QList<QAbstractButton*> added;
        for (const auto& [standard, result] : buttons)
            added.append(box.addButton(standard));
        const int defaultIndex = request.defaultButton() / 256;
        if (defaultIndex < added.size())
            box.setDefaultButton(qobject_cast<QPushButton*>(added.at(defaultIndex)));
        fitTitle(box);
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

WidgetMessages& widgets() {
    static WidgetMessages service;
    return service;
}

MessageService*& installed() {
    static MessageService* service = &widgets();
    return service;
}

} // namespace

void setMessageService(MessageService* service) {
    installed() = service;
}

MessageService* messageService() {
    return installed();
}

MessageService* screenMessageService() {
    return &widgets();
}

int MsgBox(const QString& prompt, int buttons, const QString& title, QWidget* owner) {
    return MsgBoxWithNames(prompt, {}, buttons, title, owner);
}

int MsgBoxWithNames(const QString& prompt, const QStringList& names, int buttons,
                    const QString& title, QWidget* owner) {
    MessageBoxRequest request{prompt, buttons, title.isEmpty() ? App::Title() : title, owner,
                              names};
    return installed()->show(request);
}
