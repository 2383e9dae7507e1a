#include "platform/ui/zero_free_text.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Takes any text, less its zero characters; the cursor keeps its place among the others.
class ZeroFreeValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        const QChar zero(0);
        pos -= static_cast<int>(
            input.first(qBound(0, pos, static_cast<int>(input.size()))).count(zero));
        input.remove(zero);
        return Acceptable;
    }
};

} // namespace

QString WithoutZeroCharacters(QString text) {
    return text.remove(QChar(0));
}

void DropZeroCharacters(QLineEdit* box) {
    box->setValidator(new ZeroFreeValidator(box));
}
