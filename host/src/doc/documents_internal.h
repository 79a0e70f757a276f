#pragma once
// Private: the list of open documents and the making of document databases.
#include <string>

class IDocument;

namespace qvh::detail {

class Database;

// A document database (root UID 1, workspace UID 2) that is not yet open.
Database* CreateDocumentDatabase(const std::string& name, bool keepsUndo);
IDocument* DocumentOf(Database* database);
// Adds a database to the open documents (the list then owns it).
void AddOpenDocument(Database* database);

} // namespace qvh::detail
