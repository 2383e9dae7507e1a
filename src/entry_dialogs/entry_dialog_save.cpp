// The steps of Save that the entry dialogs share: the checks of the name boxes, the selection
// of a box to correct, the "More Data?" question and the close.
#include "entry_dialogs/entry_dialog.h"

#include "platform/ui/msgbox.h"
#include "record_store/encoding.h"
#include "shell/settings.h"
#include "shell/window_helpers.h"

#include <QLineEdit>

namespace {

constexpr int kNameLength = 40;
const QString kUserError = QStringLiteral("User Error!");

} // namespace

bool EntryDialog::nameBoxesPass() {
    for (QLineEdit* box : std::as_const(mNameBoxes)) {
        box->setText(TrimText(box->text()));
        if (box->text().isEmpty()) {
            selectForCorrection(box);
            MsgBox(QStringLiteral("Incorrect Entry!.  Please enter a value."), vbCritical,
                   kUserError);
            return false;
        }
        if (EncodeSpecialChars(box->text()).size() > kNameLength) {
            selectForCorrection(box);
            MsgBox(QStringLiteral("You have exceeded the allowable length! ") +
                       QStringLiteral(" This may be due to the internal conversion of special "
                                      "characters.") +
                       QStringLiteral("\r\n") +
                       QStringLiteral(
                           "Please minimize the number of special characters for you entry."),
                   vbCritical, kUserError);
            return false;
        }
    }
    return true;
}

void EntryDialog::selectForCorrection(QLineEdit* box) {
    box->setSelection(0, kNameLength);
    // A locked parent box cannot take the focus; it stays where it is.
    box->setFocus();
}

bool EntryDialog::wantsAnother() {
    const QString more =
        GetRegString(HKEY_LOCAL_MACHINE, ProgramKey(), QStringLiteral("AddMoreData"));
    if (more.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return MsgBox(QStringLiteral("Do you want to enter another ") + mEntryKind + QLatin1Char('?'),
                  vbYesNo, QStringLiteral("More Data?")) == vbYes;
}
