#pragma once

#include "entry_dialogs/comments_box.h"
#include "entry_dialogs/frmAddDocument.h"
#include "entry_dialogs/frmAddFileCabinet.h"
#include "entry_dialogs/frmAddFileFolder.h"
#include "entry_dialogs/frmAddFolderOwner.h"
#include "entry_dialogs/frmAddHangingFolder.h"
#include "platform/ui/msgbox.h"
#include "record_store/node_record.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Texts and helpers shared by the entry dialogs' tests.

inline const QString kEmptyName = QStringLiteral("Incorrect Entry!.  Please enter a value.");
inline const QString kTooLong =
    QStringLiteral("You have exceeded the allowable length!  This may be due to the internal "
                   "conversion of special characters.\r\nPlease minimize the number of special "
                   "characters for you entry.");
inline const QString kBadDate = QStringLiteral("Invalid entry. Please enter a valid date.");

// The four folder-level dialogs by their level.
inline std::unique_ptr<EntryDialog> folderDialog(const QString& level) {
    if (level == NodeLevels::FolderOwner)
        return std::make_unique<frmAddFolderOwner>();
    if (level == NodeLevels::FileCabinet)
        return std::make_unique<frmAddFileCabinet>();
    if (level == NodeLevels::HangingFolder)
        return std::make_unique<frmAddHangingFolder>();
    return std::make_unique<frmAddFileFolder>();
}

// The name boxes of a dialog, owner first, down to its own box.
inline QList<QLineEdit*> nameBoxesOf(const EntryDialog& dialog) {
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : {dialog.mFolder_Owner, dialog.mFile_Cabinet, dialog.mHanging_Folder,
                           dialog.mFile_Folder, dialog.mDocument}) {
        if (box)
            boxes.append(box);
    }
    return boxes;
}

// Writes the names as an opener does (owner first) and locks every box above the own box.
inline void writeNames(EntryDialog& dialog, const QStringList& names) {
    const QList<QLineEdit*> boxes = nameBoxesOf(dialog);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        boxes.at(i)->setText(names.value(i));
        boxes.at(i)->setEnabled(i + 1 == boxes.size());
    }
}

// Writes the document dialog's other boxes as the New Document command does.
inline void writeDocumentBoxes(frmAddDocument& dialog, const QString& date, bool active,
                               const QString& comments) {
    dialog.mDocumentDate->setText(date);
    dialog.mChkActive->setChecked(active);
    dialog.mComments->setText(comments);
}

inline void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

inline void verifyBox(const MessageBoxRequest& box, const QString& prompt, const QString& title,
                      int icon, int buttons = vbOKOnly) {
    QCOMPARE(box.prompt, prompt);
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon(), icon);
    QCOMPARE(box.buttonSet(), buttons);
}
