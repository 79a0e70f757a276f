#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Opening, saving and closing documents, and the list of open documents.
//
// The host keeps the list of open documents here, in opening order; the
// application object's document list (272) answers from it. An open document
// is owned by the list: the pointers below carry no reference.
#include <string>
#include <vector>

class IDocument;

namespace qvh {

struct DocumentOptions {
    // Record changes for undo (documents do; tests turn it off to see a
    // database that keeps no undo).
    bool keepsUndo = true;
    // Print the load report (what the document opened without) on stderr
    // when it opens.
    bool printsLoadReport = true;
};

// Reads the document file `path` and opens it (added to the open list). On
// any fault: nil, nothing opened, and `error` (if given) holds the one
// sentence that names the file and the place (see files/document_file.h).
IDocument* OpenDocument(const std::string& path, std::string* error = nullptr, DocumentOptions options = {});
// What opening the document could not use, one line each in the form of
// the reader's errors ("<file>:<line>:<column>: <pointer>: <sentence>"):
// each image file that is missing or cannot be used, once, with why. The
// lines are also printed on stderr when the document opens.
std::vector<std::string> DocumentLoadReport(IDocument* document);
// Writes the document to `path` (atomically; see files/document_file.h). On
// success the document's file becomes `path` and it counts as unmodified.
bool SaveDocument(IDocument* document, const std::string& path, std::string* error = nullptr);
// Closes the document: its undo history (with every inval cookie and pending
// second-phase action) is dropped, attached inval handlers are destroyed and
// its objects released. Unknown documents are reported and ignored.
void CloseDocument(IDocument* document);
// Closes every open document, newest first (the host does it at shutdown).
void CloseAllDocuments();
std::vector<IDocument*> OpenDocuments();

} // namespace qvh
QVHOST_PUBLIC_END
