#pragma once
// What libqvhost exports: the library is built with hidden visibility, and
// every public header of the host (host/include) brackets its declarations
// with QVHOST_PUBLIC_BEGIN / QVHOST_PUBLIC_END, so the library exports what
// its public headers declare and nothing else. Declared with default
// visibility, the public classes keep one type identity on both sides of the
// boundary (dynamic_cast and exceptions across it work).
#define QVHOST_PUBLIC_BEGIN _Pragma("GCC visibility push(default)")
#define QVHOST_PUBLIC_END _Pragma("GCC visibility pop")

// A few internals of the host are for the host's own tests (the X11 test
// client, the recording procedures' test hook): their headers stay in
// host/src, reached only through the qvhost_internal target, and bracket
// those declarations the same way so that the tests link against the one
// library the rest of the process uses.
