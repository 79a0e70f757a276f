#pragma once
// The imaging procedure tables of the plug-in and their binders.
//
// Every table is a process-wide global, bound by name through the host's
// lookup procedure. The base library's container, error, string and memory
// tables are bound at load; every other table is bound by its binder at each
// use and again whenever the library's unregister count has changed, except
// the colour-engine and shared-buffer tables, which bind once.
//
// Callers test a binder's result before calling through a table. The binders
// of the object tables answer the bound table or nil; those of the container,
// memory, shared-buffer, colour-engine and factory tables answer true or false
// and their callers then call through the table's accessor below.
//
// Calling a procedure: procs->Proc<TYVContainerAddRefProc>(TYVContainerProcs::IndexOf("AddRef"))(object).
#include "private/imaging/TYVProcTable.h"

namespace TYV_NT_MT {

// Base library.
using TYVContainerProcs = TYVProcTable<TYVTableIndex("TYVContainerInterface")>;
using TYVErrorProcs = TYVProcTable<TYVTableIndex("TYVErrorInterface")>;
using TYVStringProcs = TYVProcTable<TYVTableIndex("TYVStringInterface")>;
using TYVMemoryProcs = TYVProcTable<TYVTableIndex("TYVMemoryInterface")>;
using TYVSharedBuffProcs = TYVProcTable<TYVTableIndex("TYVSharedBuffInterface")>;
// Colour engine.
using NIVProcs = TYVProcTable<TYVTableIndex("NIVInterface2")>;
// Graphics manager objects.
using ZEBChangedAreaProcs = TYVProcTable<TYVTableIndex("ZEBChangedAreaInterface")>;
using ZEBColorProfileProcs = TYVProcTable<TYVTableIndex("ZEBColorProfileInterface")>;
using ZEBColorSpaceProcs = TYVProcTable<TYVTableIndex("ZEBColorSpaceInterface")>;
using ZEBCompositorProcs = TYVProcTable<TYVTableIndex("ZEBCompositorInterface")>;
using ZEBGraphicBaseProcs = TYVProcTable<TYVTableIndex("ZEBGraphicBaseInterface")>;
using ZEBGraphicGroupProcs = TYVProcTable<TYVTableIndex("ZEBGraphicGroupInterface")>;
using ZEBGraphicProcs = TYVProcTable<TYVTableIndex("ZEBGraphicInterface")>;
using ZEBGraphicIteratorProcs = TYVProcTable<TYVTableIndex("ZEBGraphicIteratorInterface")>;
using ZEBGraphicMetadataProcs = TYVProcTable<TYVTableIndex("ZEBGraphicMetadataInterface")>;
using ZEBGraphixRasterPortProcs = TYVProcTable<TYVTableIndex("ZEBGraphixRasterPortInterface")>;
using ZEBImageProcs = TYVProcTable<TYVTableIndex("ZEBImageInterface")>;
using ZEBImageListProcs = TYVProcTable<TYVTableIndex("ZEBImageListInterface")>;
using ZEBOPIProcs = TYVProcTable<TYVTableIndex("ZEBOPIInterface")>;
using ZEBPaintProcs = TYVProcTable<TYVTableIndex("ZEBPaintInterface")>;
using ZEBPathProcs = TYVProcTable<TYVTableIndex("ZEBPathInterface")>;
using ZEBRasterPortProcs = TYVProcTable<TYVTableIndex("ZEBRasterPortInterface")>;
using ZEBRenderOptionsProcs = TYVProcTable<TYVTableIndex("ZEBRenderOptionsInterface")>;
// Graphics manager factories (used through the creation wrappers).
using ZEBNewChangedAreaProcs = TYVProcTable<TYVTableIndex("ZEBNewChangedAreaInterface")>;
using ZEBNewColorProfileProcs = TYVProcTable<TYVTableIndex("ZEBNewColorProfileInterface")>;
using ZEBNewColorSpaceProcs = TYVProcTable<TYVTableIndex("ZEBNewColorSpaceInterface")>;
using ZEBNewCompositorProcs = TYVProcTable<TYVTableIndex("ZEBNewCompositorInterface")>;
using ZEBNewDictionaryProcs = TYVProcTable<TYVTableIndex("ZEBNewDictionaryInterface")>;
using ZEBNewGraphicProcs = TYVProcTable<TYVTableIndex("ZEBNewGraphicInterface")>;
using ZEBNewGraphicGroupProcs = TYVProcTable<TYVTableIndex("ZEBNewGraphicGroupInterface")>;
using ZEBNewGraphicIteratorProcs = TYVProcTable<TYVTableIndex("ZEBNewGraphicIteratorInterface")>;
using ZEBNewGraphixRasterPortProcs = TYVProcTable<TYVTableIndex("ZEBNewGraphixRasterPortInterface")>;
using ZEBNewImageProcs = TYVProcTable<TYVTableIndex("ZEBNewImageInterface")>;
using ZEBNewImageListProcs = TYVProcTable<TYVTableIndex("ZEBNewImageListInterface")>;
using ZEBNewPaintProcs = TYVProcTable<TYVTableIndex("ZEBNewPaintInterface")>;
using ZEBNewPathProcs = TYVProcTable<TYVTableIndex("ZEBNewPathInterface")>;
using ZEBNewRasterPortProcs = TYVProcTable<TYVTableIndex("ZEBNewRasterPortInterface")>;
using ZEBNewRenderOptionsProcs = TYVProcTable<TYVTableIndex("ZEBNewRenderOptionsInterface")>;

// Every table, by the stem of its binder's name.
#define TYV_GLUE_ALL_TABLES(X)                                                                                    \
    X(TYVContainer) X(TYVError) X(TYVString) X(TYVMemory) X(TYVSharedBuff) X(NIV) X(ZEBChangedArea)              \
    X(ZEBColorProfile) X(ZEBColorSpace) X(ZEBCompositor) X(ZEBGraphicBase) X(ZEBGraphicGroup) X(ZEBGraphic)         \
    X(ZEBGraphicIterator) X(ZEBGraphicMetadata) X(ZEBGraphixRasterPort) X(ZEBImage) X(ZEBImageList) X(ZEBOPI)      \
    X(ZEBPaint) X(ZEBPath) X(ZEBRasterPort) X(ZEBRenderOptions) X(ZEBNewChangedArea) X(ZEBNewColorProfile)         \
    X(ZEBNewColorSpace) X(ZEBNewCompositor) X(ZEBNewDictionary) X(ZEBNewGraphic) X(ZEBNewGraphicGroup)             \
    X(ZEBNewGraphicIterator) X(ZEBNewGraphixRasterPort) X(ZEBNewImage) X(ZEBNewImageList) X(ZEBNewPaint)           \
    X(ZEBNewPath) X(ZEBNewRasterPort) X(ZEBNewRenderOptions)

// The tables themselves, for calling through them (TYVContainerProcTable() and so on).
#define TYV_GLUE_DECLARE_TABLE_ACCESSOR(stem) const stem##Procs& stem##ProcTable();
TYV_GLUE_ALL_TABLES(TYV_GLUE_DECLARE_TABLE_ACCESSOR)
#undef TYV_GLUE_DECLARE_TABLE_ACCESSOR

// Base library (bound at load; the shared-buffer table once per process).
bool BindTYVContainerProcs();
const TYVErrorProcs* BindTYVErrorProcs();
const TYVStringProcs* BindTYVStringProcs();
bool BindTYVMemoryProcs();
bool BindTYVSharedBuffProcs();
// The shared-buffer table bound at most once successfully per process: the
// first success is kept for good; until then every call tries again.
bool GetTYVSharedBuffProcs();

// Colour engine: once bound, answered without looking at the count again.
bool BindNIVProcs();
// The colour-engine table once BindNIVProcs has bound it, else nil.
const NIVProcs* NIVProcsBound();

// Graphics manager objects.
const ZEBChangedAreaProcs* BindZEBChangedAreaProcs();
const ZEBColorProfileProcs* BindZEBColorProfileProcs();
const ZEBColorSpaceProcs* BindZEBColorSpaceProcs();
const ZEBCompositorProcs* BindZEBCompositorProcs();
const ZEBGraphicBaseProcs* BindZEBGraphicBaseProcs();
const ZEBGraphicGroupProcs* BindZEBGraphicGroupProcs();
const ZEBGraphicProcs* BindZEBGraphicProcs();
const ZEBGraphicIteratorProcs* BindZEBGraphicIteratorProcs();
const ZEBGraphicMetadataProcs* BindZEBGraphicMetadataProcs();
const ZEBGraphixRasterPortProcs* BindZEBGraphixRasterPortProcs();
const ZEBImageProcs* BindZEBImageProcs();
const ZEBImageListProcs* BindZEBImageListProcs();
const ZEBOPIProcs* BindZEBOPIProcs();
const ZEBPaintProcs* BindZEBPaintProcs();
const ZEBPathProcs* BindZEBPathProcs();
const ZEBRasterPortProcs* BindZEBRasterPortProcs();
const ZEBRenderOptionsProcs* BindZEBRenderOptionsProcs();

// Graphics manager factories.
bool BindZEBNewChangedAreaProcs();
bool BindZEBNewColorProfileProcs();
bool BindZEBNewColorSpaceProcs();
bool BindZEBNewCompositorProcs();
bool BindZEBNewDictionaryProcs();
bool BindZEBNewGraphicProcs();
bool BindZEBNewGraphicGroupProcs();
bool BindZEBNewGraphicIteratorProcs();
bool BindZEBNewGraphixRasterPortProcs();
bool BindZEBNewImageProcs();
bool BindZEBNewImageListProcs();
bool BindZEBNewPaintProcs();
bool BindZEBNewPathProcs();
bool BindZEBNewRasterPortProcs();
bool BindZEBNewRenderOptionsProcs();

} // namespace TYV_NT_MT
