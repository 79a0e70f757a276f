#pragma once
// Implementation IDs of the layout plug-in, one constant per row of
// LayoutUIImplementations.inc.
#include "ids/id_type.h"

#define QV_IMPL(name, number, cls, optionals) constexpr ImplementationID name{number};
#include "public/ids/LayoutUIImplementations.inc"
#undef QV_IMPL
