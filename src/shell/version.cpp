/*
 * Builds the version texts shown to the user and the support mail subject. Each form without
 * arguments reads the running program's major, minor and revision and hands them to the form that
 * takes them.
 */
#include "shell/version.h"

#include "platform/app/app.h"

QString VersionText() {
    return VersionText(App::Major(), App::Minor(), App::Revision());
}

QString VersionText(int major, int minor, int revision) {
    QString text = QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') +
                   QString::number(minor);
    // Revision 0 is dropped: 3, 0, 0 gives "Version 3.0", while 3, 0, 5 gives "Version 3.0.5".
    if (revision != 0)
        text += QLatin1Char('.') + QString::number(revision);
    return text;
}

QString SupportMailSubject() {
    return SupportMailSubject(App::Major(), App::Minor(), App::Revision());
}

QString SupportMailSubject(int major, int minor, int revision) {
    return App::Title() + QStringLiteral(" - Version ") + QString::number(major) +
           QLatin1Char('.') + QString::number(minor) + QLatin1Char('.') +
           QString::number(revision) + QStringLiteral(": ");
}
