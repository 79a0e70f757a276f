/*
 * Calls each binder once and checks its answer: true from those that return bool, non-null from
 * those that return a pointer. The checks don't stop at a failure, so one run names every binder
 * that failed. The caller has to load the glue first, since nothing here does. What the tables
 * then hold is left to the caller to compare.
 */
#pragma once
// Every binder of the imaging glue binds its whole table (the glue must be loaded).
#include <gtest/gtest.h>

#include "private/imaging/TYVGlue.h"

inline void ExpectEveryBinderBinds() {
    EXPECT_TRUE(TYV_NT_MT::BindTYVContainerProcs());
    EXPECT_NE(TYV_NT_MT::BindTYVErrorProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindTYVStringProcs(), nullptr);
    EXPECT_TRUE(TYV_NT_MT::BindTYVMemoryProcs());
    EXPECT_TRUE(TYV_NT_MT::BindTYVSharedBuffProcs());
    // A second way into the shared buffer table. The binder above looks names up again after a
    // counter change, while this one remembers a success, so each path gets its own check.
    EXPECT_TRUE(TYV_NT_MT::GetTYVSharedBuffProcs());
    EXPECT_TRUE(TYV_NT_MT::BindNIVProcs());
    EXPECT_NE(TYV_NT_MT::BindZEBChangedAreaProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBColorProfileProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBColorSpaceProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBCompositorProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBGraphicBaseProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBGraphicGroupProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBGraphicProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBGraphicIteratorProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBGraphicMetadataProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBGraphixRasterPortProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBImageProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBImageListProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBOPIProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBPaintProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBPathProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBRasterPortProcs(), nullptr);
    EXPECT_NE(TYV_NT_MT::BindZEBRenderOptionsProcs(), nullptr);
    // From here on the answer is only yes or no. To look at the entries, go through the table's
    // accessor, such as ZEBNewPaintProcTable().
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewChangedAreaProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewColorProfileProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewColorSpaceProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewCompositorProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewDictionaryProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewGraphicProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewGraphicGroupProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewGraphicIteratorProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewGraphixRasterPortProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewImageProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewImageListProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewPaintProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewPathProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewRasterPortProcs());
    EXPECT_TRUE(TYV_NT_MT::BindZEBNewRenderOptionsProcs());
}
