/*
 * Stands in for the help service while it lives, and puts the previous one back afterwards.
 */
#include "support/recording_help.h"

RecordingHelp::RecordingHelp()
    : mPrevious(&helpService()) {
    setHelpService(this);
}

RecordingHelp::~RecordingHelp() {
    setHelpService(mPrevious);
}

bool RecordingHelp::winHelp(QWidget* owner, const QString& file, unsigned command,
                            const QVariant& data) {
    // The raw address outlives the widget, while the QPointer turns null once the widget is
    // destroyed.
    calls.append(Call{owner, owner, file, command, data});
    if (onCall)
        onCall(calls.last());
    return true;
}
