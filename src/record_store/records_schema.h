#pragma once

// The table records and its index as the installer writes them into a new data file. A repair
// of a data file whose own definitions can no longer be read rebuilds it with these.
namespace RecordsSchema {

// Name columns are NULL below a row's level, never empty text; widths are checked by named
// constraints so that an over-long value is reported as too long for its field.
inline constexpr char kTable[] = R"sql(CREATE TABLE records (
    Counter INTEGER PRIMARY KEY AUTOINCREMENT,
    Folder_Owner TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Folder_Owner CHECK (length(Folder_Owner) <= 40),
    File_Cabinet TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_File_Cabinet CHECK (length(File_Cabinet) <= 40),
    Hanging_Folder TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Hanging_Folder CHECK (length(Hanging_Folder) <= 40),
    File_Folder TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_File_Folder CHECK (length(File_Folder) <= 40),
    Document TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Document CHECK (length(Document) <= 40),
    Active_Document TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Active_Document CHECK (length(Active_Document) <= 3),
    Document_Date DATE,
    Comments TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Comments CHECK (length(Comments) <= 255),
    Record_Marked BOOLEAN NOT NULL DEFAULT 0,
    Document_Link TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Document_Link CHECK (length(Document_Link) <= 255),
    Document_Link_Size INTEGER,
    Document_Link_Directory TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Document_Link_Directory CHECK (length(Document_Link_Directory) <= 255),
    Document_Link_HadDocumentLink BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_Type TEXT COLLATE UNICODE_NOCASE CONSTRAINT width_Document_Link_Type CHECK (length(Document_Link_Type) <= 255),
    Document_Link_CreationDate DATETIME,
    Document_Link_LastModified DATETIME,
    Document_Link_LastAccessDate DATETIME,
    Document_Link_IsReadOnly BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsNormal BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsHidden BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsArchived BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsTemporary BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsCompressed BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsSystem BOOLEAN NOT NULL DEFAULT 0,
    Document_Link_IsDirectory BOOLEAN NOT NULL DEFAULT 0
))sql";

// Every tree and list query asks for the children of one parent: one index over the path makes
// each of them a range scan.
inline constexpr char kPathIndex[] =
    R"sql(CREATE INDEX records_path ON records (Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, Document))sql";

} // namespace RecordsSchema
