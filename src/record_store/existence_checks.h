#pragma once

#include "record_store/node_record.h"

#include <QString>

// What a look-up of a path in the table found; Unreadable when the table could not be read
// (the failure has been reported then).
enum class PathLookup { Free, Taken, Unreadable };

// True when no row holds name (display form) at the record's level under the record's
// ancestors. A read failure shows the read-failure message and leaves False.
void IsNodeNameFree(const NodeRecord& node, const QString& name, bool& isFree);

// True when no row has exactly the record's own path. A read failure shows the error's
// description and leaves False.
void IsNodeRecordFree(const NodeRecord& node, bool& isFree);

// IsNodeNameFree and IsNodeRecordFree with their failure told apart from a taken name, for
// the guards that must not report a failed read as a duplicate.
PathLookup LookUpNodeName(const NodeRecord& node, const QString& name);
PathLookup LookUpNodeRecord(const NodeRecord& node);

// Copies the linked-file columns of the document's row (found by its five names) into the
// record; a document without a link gets an empty link. A missing row changes nothing.
void ReadDocumentLink(NodeRecord& document);
