// Compiled into every test: a message box that no test scripted fails the test instead of
// waiting for a click that never comes.
#include "platform/ui/msgbox.h"

#include <QTest>

namespace {

class UnexpectedBoxes : public MessageService {
public:
    int show(const MessageBoxRequest& request) override {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected message box \"%1\": %2")
                                    .arg(request.title, request.prompt)),
                     __FILE__, __LINE__);
        return request.buttonSet() == vbYesNo ? vbNo : vbCancel;
    }
};

UnexpectedBoxes unexpected;
const bool installed = (setMessageService(&unexpected), true);

} // namespace
