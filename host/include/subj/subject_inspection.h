#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Looking into the host's subjects, for tests and diagnostics (the testkit's
// SubjectSpy is built on it).
#include <vector>
#include "subj/subject.h"

namespace qvh {

struct AttachmentInfo {
    ISubject* subject = nullptr;
    IObserver* observer = nullptr;
    ZQIID protocol;
    ZQIID observerIID;
    AttachmentKind kind = kImmediateAttachment;
    IDataBase* database = nullptr;  // the database given when attaching, or nil
};

// The attachments of `subject` in attach order (empty for nil or for a
// subject that is not the host's).
std::vector<AttachmentInfo> ListAttachments(ISubject* subject);
// Every attachment of `observer`, on every live subject of the host.
std::vector<AttachmentInfo> ListAttachmentsOf(IObserver* observer);
// The number of live host subjects that have at least one attachment.
size_t CountSubjectsWithAttachments();

} // namespace qvh
QVHOST_PUBLIC_END
