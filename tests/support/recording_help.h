#pragma once

#include "platform/help/help.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

// Stands for the help viewer in tests: records every call. Installs itself for its lifetime.
class RecordingHelp : public HelpService {
public:
    struct Call {
        QPointer<QWidget> owner;
        const QWidget* ownerAddress;
        QString file;
        unsigned command;
        QVariant data;
    };

    RecordingHelp();
    ~RecordingHelp() override;

    QList<Call> calls;
    std::function<void(const Call&)> onCall;

    bool winHelp(QWidget* owner, const QString& file, unsigned command,
                 const QVariant& data) override;

private:
    HelpService* mPrevious;
};
