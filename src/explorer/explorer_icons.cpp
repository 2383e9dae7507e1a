#include "explorer/explorer_icons.h"

#include <QApplication>
#include <QStyle>

namespace {

QHash<QString, QIcon> standardIcons() {
    QStyle* style = QApplication::style();
    return {
        {QStringLiteral("Database"), style->standardIcon(QStyle::SP_DriveHDIcon)},
        {QStringLiteral("FolderOwner"), style->standardIcon(QStyle::SP_DirHomeIcon)},
        {QStringLiteral("FileCabinet"), style->standardIcon(QStyle::SP_DirIcon)},
        {QStringLiteral("HangingFolder"), style->standardIcon(QStyle::SP_DirClosedIcon)},
        {QStringLiteral("FileFolder"), style->standardIcon(QStyle::SP_DirOpenIcon)},
        {QStringLiteral("Document"), style->standardIcon(QStyle::SP_FileIcon)},
        {QStringLiteral("Cut"), style->standardIcon(QStyle::SP_DialogDiscardButton)},
        {QStringLiteral("Copy"), style->standardIcon(QStyle::SP_FileDialogContentsView)},
        {QStringLiteral("Paste"), style->standardIcon(QStyle::SP_DialogApplyButton)},
        {QStringLiteral("Delete"), style->standardIcon(QStyle::SP_TrashIcon)},
        {QStringLiteral("Find"), style->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {QStringLiteral("Print"), style->standardIcon(QStyle::SP_FileDialogInfoView)},
        {QStringLiteral("Help"), style->standardIcon(QStyle::SP_DialogHelpButton)},
    };
}

} // namespace

namespace ExplorerIcons {

QHash<QString, QIcon> small() {
    return standardIcons();
}

QHash<QString, QIcon> large() {
    return standardIcons();
}

} // namespace ExplorerIcons
