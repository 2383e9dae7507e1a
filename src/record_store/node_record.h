#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Levels of the filing hierarchy, as held in NodeRecord::NodeLevel. The first five are also
// the column names of the records table.
namespace NodeLevels {
inline const QString FolderOwner = QStringLiteral("Folder_Owner");
inline const QString FileCabinet = QStringLiteral("File_Cabinet");
inline const QString HangingFolder = QStringLiteral("Hanging_Folder");
inline const QString FileFolder = QStringLiteral("File_Folder");
inline const QString Document = QStringLiteral("Document");
inline const QString Root = QStringLiteral("My Folders");
} // namespace NodeLevels

// One entry of the catalogue on its way between windows and procedures. Names are in their
// display (decoded) form; procedures encode them when they build a statement.
struct NodeRecord {
    QString Folder_Owner;
    QString File_Cabinet;
    QString Hanging_Folder;
    QString File_Folder;
    QString Document;
    QString Document_Link; // cut at 255 characters and padded with blanks; readers trim it
    qint32 Document_Link_Size = 0;
    QString Document_Link_Directory;
    bool Document_Link_HadDocumentLink = false;
    QString Document_Link_Type;
    QDateTime Document_Link_CreationDate;
    QDateTime Document_Link_LastModified;
    QDateTime Document_Link_LastAccessDate;
    bool Document_Link_IsReadOnly = false;
    bool Document_Link_IsNormal = false;
    bool Document_Link_IsHidden = false;
    bool Document_Link_IsArchived = false;
    bool Document_Link_IsTemporary = false;
    bool Document_Link_IsCompressed = false;
    bool Document_Link_IsSystem = false;
    bool Document_Link_IsDirectory = false;
    QString Active_Document;
    QDate Document_Date; // invalid: no date (Null)
    QString Comments;
    QString NodeLevel;
};

// Program-wide state through which windows hand entries and modes to each other.
extern NodeRecord gCurrentNode;
extern bool gModifyMode;
extern QString gNewNodeKey;
extern bool gDatabaseOpened;
extern QString gSelectedRecordsText;

// The five entry levels, from the owner down to the document.
const QStringList& EntryLevels();

// The names of a record from the owner down to its own level (empty for the root).
QStringList PathNames(const NodeRecord& node);

// True when target is a legal new parent of source for a move or a paste.
void CanMoveNodeTo(const NodeRecord& source, const NodeRecord& target, bool& canMove);

// The entry's own name; isEntry is False (and the name empty) outside the five entry levels.
void GetNodeName(const NodeRecord& node, QString& name, bool& isEntry);

// True when text (in its stored form) fits the column of the level. The five entry levels set
// maxLength to 40; any other level compares with maxLength as passed.
bool IsWithinFieldLength(const QString& text, const QString& level, qint16& maxLength);
