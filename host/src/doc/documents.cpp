/*
 * Keeps the list of open documents and owns their databases from AddOpenDocument until closing.
 * Opening reads a file into a database and puts it on the list. Closing shuts the document's
 * windows first, then takes the database off the list and deletes it, which ends the life of the
 * IDocument pointer too.
 */
#include "doc/documents.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "../cmd/processor_internal.h"
#include "../files/document_file_internal.h"
#include "database_internal.h"
#include "doc/document.h"
#include "doc_objects.h"
#include "documents_internal.h"
#include "ids/host_misc_ids.h"
#include "runtime/assert.h"
#include "runtime/shutdown_notifier.h"
#include "win/document_window.h"

namespace qvh::detail {
namespace {

std::vector<Database*>& OpenList() {
    // Allocated once and never freed, so the list outlasts static destruction.
    static auto* list = new std::vector<Database*>;
    return *list;
}

bool gShutdownHooked = false;

void CloseAtShutdown() {
    // Cleared so that a document opened later registers the hook again.
    gShutdownHooked = false;
    DropOpenSequences();
    CloseAllDocuments();
}

} // namespace

void AddOpenDocument(Database* database) {
    OpenList().push_back(database);
    // Documents close with the session, before the plug-ins unload.
    if (!gShutdownHooked) {
        BaseShutdownNotifierHelper helper(kShutdownNotifierService);
        gShutdownHooked = helper.Register(&CloseAtShutdown) != 0;
    }
}

} // namespace qvh::detail

namespace qvh {

using detail::Database;

IDocument* OpenDocument(const std::string& path, std::string* error, DocumentOptions options) {
    DocumentFileError fault;
    // On failure nothing is listed, and the reason reaches the caller just when `error` is given.
    Database* db = detail::ReadDocumentDatabase(path, options, &fault);
    if (!db) {
        if (error) *error = fault.ToString();
        return nullptr;
    }
    detail::AddOpenDocument(db);
    IDocument* document = detail::DocumentOf(db);
    // Said once, where a person running the host sees it.
    if (options.printsLoadReport)
        for (const std::string& line : DocumentLoadReport(document)) std::fprintf(stderr, "%s\n", line.c_str());
    return document;
}

std::vector<std::string> DocumentLoadReport(IDocument* document) {
    auto* impl = detail::DocumentImplOf(document);
    return impl ? impl->GetLoadReport() : std::vector<std::string>{};
}

bool SaveDocument(IDocument* document, const std::string& path, std::string* error) {
    if (!document) {
        if (error) *error = "no document to save";
        return false;
    }
    // A failed write returns before the path and saved mark change, so the document still counts
    // as it did.
    if (!WriteDocumentFile(document, path, error)) return false;
    if (auto* impl = detail::DocumentImplOf(document)) {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(path, ec);
        // If no absolute path can be formed, the path is kept as given.
        impl->SetFilePath(ec ? path : absolute.lexically_normal().string());
    }
    if (IDataBase* db = document->GetDataBase()) Database::From(db)->MarkSaved();
    return true;
}

void CloseDocument(IDocument* document) {
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    auto& list = detail::OpenList();
    auto it = std::find(list.begin(), list.end(), static_cast<Database*>(db));
    if (!db || it == list.end()) {
        QV_ASSERT_FAIL("CloseDocument: the document is not open");
        return;
    }
    // Its windows show it: they close first.
    Windows::CloseWindowsOf(document);
    // Searched again because closing windows may change the list, which would leave the old
    // iterator invalid, or may already have closed this document.
    it = std::find(list.begin(), list.end(), static_cast<Database*>(db));
    if (it == list.end()) return;
    list.erase(it);
    delete Database::From(db);
}

void CloseAllDocuments() {
    auto& list = detail::OpenList();
    while (!list.empty()) {
        Database* db = list.back();
        Windows::CloseWindowsOf(detail::DocumentOf(db));
        // If closing the windows changed the end of the list, the loop starts over with the new
        // last entry instead of deleting a database that may be gone.
        if (list.empty() || list.back() != db) continue;
        list.pop_back();
        delete db;
    }
}

std::vector<IDocument*> OpenDocuments() {
    std::vector<IDocument*> documents;
    for (Database* db : detail::OpenList()) documents.push_back(detail::DocumentOf(db));
    return documents;
}

} // namespace qvh
