#include "platform/help/help.h"

namespace {

class NoHelp : public HelpService {
public:
    bool winHelp(QWidget*, const QString&, unsigned, const QVariant&) override { return false; }
};

HelpService*& installed() {
    static NoHelp none;
    static HelpService* service = &none;
    return service;
}

QString& helpFile() {
    static QString file;
    return file;
}

} // namespace

void setHelpService(HelpService* service) {
    installed() = service;
}

HelpService& helpService() {
    return *installed();
}

bool WinHelp(QWidget* owner, const QString& file, unsigned command, const QVariant& data) {
    return installed()->winHelp(owner, file, command, data);
}

QString ApplicationHelpFile() {
    return helpFile();
}

void setApplicationHelpFile(const QString& file) {
    helpFile() = file;
}
