/*
 * Gives the host's implementations their numbers as compile-time ImplementationID constants, a
 * strong type over a 32-bit value. Nothing runs here: code that names an implementation includes
 * the header and uses the constant. The numbers are grouped in blocks by area, and uniqueness
 * within the ImplementationID space is kept by hand, since two constants with the same value still
 * compile. A namespace-scope constexpr is compiled into its users, so a changed number takes
 * effect only in code that is built again.
 */
#pragma once
#include "host/export.h"
// Pushes default symbol visibility; the matching pop at the end of the header must stay, or the
// setting carries on into whatever includes this one.
QVHOST_PUBLIC_BEGIN
// Implementations of the host's own bosses (host-chosen numbers).
#include "ids/id_type.h"

constexpr ImplementationID kHostSessionImpl{0xF00001};
constexpr ImplementationID kHostObjectModelImpl{0xF00002};

// Subjects and the session area (0xF02000-0xF02FFF).
constexpr ImplementationID kHostSubjectImpl{0xF02001};
constexpr ImplementationID kActiveContextImpl{0xF02002};
constexpr ImplementationID kApplicationImpl{0xF02003};
constexpr ImplementationID kDocumentListImpl{0xF02004};
constexpr ImplementationID kSessionWorkspaceImpl{0xF02005};
// The numbering goes from 0xF02005 to 0xF02008, so position in the list does not give the value.
constexpr ImplementationID kUsageLogServiceImpl{0xF02008};
constexpr ImplementationID kServiceRegistryImpl{0xF02009};
constexpr ImplementationID kHostSessionObjectsImpl{0xF0200A};

// Documents, commands and undo (0xF01000-0xF01FFF).
constexpr ImplementationID kViewUndoSupportImpl{0xF01001};
constexpr ImplementationID kSecondPhaseRegistryImpl{0xF01002};
constexpr ImplementationID kUndoSupportViewLinkImpl{0xF01003};
// The same number is kRectangleItemBoss (0xF01010) among the ClassIDs. That is no clash: the two
// are distinct types with explicit constructors, so one passed for the other does not compile.
constexpr ImplementationID kDocumentImpl{0xF01010};
constexpr ImplementationID kSpreadListImpl{0xF01011};
constexpr ImplementationID kPageListImpl{0xF01012};
constexpr ImplementationID kMasterSpreadListImpl{0xF01013};
constexpr ImplementationID kLayerListImpl{0xF01014};
constexpr ImplementationID kActiveLayerImpl{0xF01015};
constexpr ImplementationID kCurrentSpreadImpl{0xF01016};
constexpr ImplementationID kDocumentWindowListImpl{0xF01017};
constexpr ImplementationID kHyperlinkDestinationSetImpl{0xF01018};
constexpr ImplementationID kWorkspaceImpl{0xF01020};
constexpr ImplementationID kPageSetupPrefsImpl{0xF01021};
constexpr ImplementationID kSwatchListImpl{0xF01022};
constexpr ImplementationID kSavedWindowStateImpl{0xF01023};
constexpr ImplementationID kPasteboardPrefsImpl{0xF01024};
constexpr ImplementationID kSpreadImpl{0xF01030};
constexpr ImplementationID kHierarchyImpl{0xF01031};
constexpr ImplementationID kSpreadGeometryImpl{0xF01032};
constexpr ImplementationID kTransformImpl{0xF01033};
constexpr ImplementationID kMasterSpreadImpl{0xF01034};
constexpr ImplementationID kPageGeometryImpl{0xF01040};
constexpr ImplementationID kAppliedMasterImpl{0xF01041};
constexpr ImplementationID kPageLayoutPolicyImpl{0xF01042};
// 210602 (0x336AA) lies outside the 0xF01000-0xF01FFF block its neighbours use, so a range test on
// that block misses it.
constexpr ImplementationID kSpreadViewRotationImpl{210602};
constexpr ImplementationID kDocumentLayerImpl{0xF01050};
constexpr ImplementationID kSpreadLayerImpl{0xF01051};
constexpr ImplementationID kItemGeometryImpl{0xF01060};
constexpr ImplementationID kPathGeometryImpl{0xF01061};
constexpr ImplementationID kPageItemDataImpl{0xF01062};
constexpr ImplementationID kGuideDataImpl{0xF01063};
constexpr ImplementationID kPlacedImageImpl{0xF01064};
constexpr ImplementationID kMultiColumnTextFrameImpl{0xF01065};
constexpr ImplementationID kTextStoryImpl{0xF01066};
constexpr ImplementationID kFrameListImpl{0xF01067};
constexpr ImplementationID kSwatchImpl{0xF01068};
constexpr ImplementationID kHyperlinkDestinationImpl{0xF01069};
// Numbers run in hexadecimal: 0xF01069 is followed by 0xF0106A, which leaves 0xF0106B-0xF0106F
// before the next group starts at 0xF01070.
constexpr ImplementationID kHyperlinkDestinationExcludedImpl{0xF0106A};
constexpr ImplementationID kBoundsUtilsImpl{0xF01070};
constexpr ImplementationID kSpreadUtilsImpl{0xF01071};
constexpr ImplementationID kSpreadValueUtilsImpl{0xF01072};
constexpr ImplementationID kSpreadPageUtilsImpl{0xF01073};
constexpr ImplementationID kTextFrameUtilsImpl{0xF01074};
constexpr ImplementationID kShowActiveLayerCmdImpl{0xF01080};
constexpr ImplementationID kSetSpreadCmdImpl{0xF01081};
constexpr ImplementationID kSetPageCmdImpl{0xF01082};
constexpr ImplementationID kNewPageCmdImpl{0xF01083};
constexpr ImplementationID kMoveCmdImpl{0xF01084};
constexpr ImplementationID kSetFillColorCmdImpl{0xF01085};
// Data numbers do not follow from command numbers by a fixed offset: kMoveCmdImpl is 0xF01084, but
// kMoveCmdDataImpl is 0xF01098.
constexpr ImplementationID kIntDataImpl{0xF01090};
constexpr ImplementationID kBoolDataImpl{0xF01091};
constexpr ImplementationID kUIDDataImpl{0xF01092};
constexpr ImplementationID kLayoutCmdDataImpl{0xF01093};
constexpr ImplementationID kUIDListDataImpl{0xF01094};
constexpr ImplementationID kNewPageCmdDataImpl{0xF01095};
constexpr ImplementationID kApplyMasterCmdDataImpl{0xF01096};
constexpr ImplementationID kPageLayoutPolicyCmdDataImpl{0xF01097};
constexpr ImplementationID kMoveCmdDataImpl{0xF01098};
constexpr ImplementationID kFillColorCmdDataImpl{0xF01099};

// Master spread and transform commands (0xF04000-0xF040FF).
constexpr ImplementationID kNewMasterSpreadCmdImpl{0xF04001};
// In this block a command and its data take neighbouring numbers, unlike the separate 0xF01080 and
// 0xF01090 groups above.
constexpr ImplementationID kNewMasterSpreadCmdDataImpl{0xF04002};
constexpr ImplementationID kTransformPageItemsCmdImpl{0xF04003};
constexpr ImplementationID kTransformCmdDataImpl{0xF04004};
constexpr ImplementationID kBoundsConstraintCmdDataImpl{0xF04005};
constexpr ImplementationID kTransformCmdCheckerImpl{0xF04006};
QVHOST_PUBLIC_END
