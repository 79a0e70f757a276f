// The hand tool's preference through scripting: the property 'grbp' reads
// and sets each of its three values through its command, and an enumeration
// other than the three (or a stored value outside them) is script error
// 30477 and changes nothing. The command refuses a value outside -1..1.
#include <gtest/gtest.h>

#include "cmd/command.h"
#include "components/layout/preferences/grabber/GrabberPrefsScriptProvider.h"
#include "components/layout/preferences/grabber/SetGrabberPrefsCmd.h"
#include "om/object_model.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "runtime/assert.h"
#include "session/grabber_prefs.h"
#include "session/script_provider.h"
#include "session/workspace.h"
#include "../utils/layout_ui_utils_test_support.h"
#include "testkit/boss_builder.h"
#include "testkit/host_hooks.h"

namespace {

// The same ID goes into the request and into AccessProperty, and it comes back as the key of the
// returned value.
constexpr ScriptID kGrbp{ScriptCode("grbp")};

// The plug-in's implementations handed to the host, with the command and the
// provider as the resources define them.
class GrabberPrefsTest : public layout_ui_utils_test::LayoutUIUtilsTest {
protected:
    // The bosses must be defined before the provider can be created from one of them. The log is
    // cleared last, so messages from the setup do not count in tests that expect none or exactly
    // one.
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        fBosses.Define({
            qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kSetGrabberPrefsCmdBoss),
            qvh::test::DefinitionFromResources(QV_TEST_LAYOUTUI_RESOURCES, kGrabberPrefsScriptProviderBoss),
        });
        provider.reset(CreateObject2<IScriptProvider>(kGrabberPrefsScriptProviderBoss));
        ASSERT_TRUE(provider);
        qvh::AssertionLog::Clear();
    }
    // -99 is none of the values the tests expect, so a missing preference cannot pass for a stored
    // one.
    static int32 Stored() {
        InterfacePtr<IGrabberPrefs> prefs(QuerySessionPreferences<IGrabberPrefs>());
        return prefs ? prefs->Get() : -99;
    }
    ErrorCode Put(uint32 enumeration) {
        ScriptPropertyRequest put(ScriptPropertyRequest::Access::kPut, kGrbp, ScriptData::Enumeration(enumeration));
        return provider->AccessProperty(kGrbp, &put, nullptr);
    }
    InterfacePtr<IScriptProvider> provider;
};

TEST_F(GrabberPrefsTest, EachEnumerationIsSetAndReadBack) {
    // Each value differs from the one before it, so from the second on a put that reports success
    // but stores nothing is caught by the comparison.
    const struct {
        const char* name;
        uint32 enumeration;
        int32 stored;
    } values[] = {{"eFuP", ScriptCode("eFuP"), -1}, {"eNoP", ScriptCode("eNoP"), 1}, {"eFaP", ScriptCode("eFaP"), 0}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(Put(v.enumeration), kSuccess);
        EXPECT_EQ(Stored(), v.stored);
        ScriptPropertyRequest get(ScriptPropertyRequest::Access::kGet, kGrbp);
        EXPECT_EQ(provider->AccessProperty(kGrbp, &get, nullptr), kSuccess);
        // Fatal, because the single entry is indexed on the next lines.
        ASSERT_EQ(get.ReturnData().size(), 1u);
        EXPECT_EQ(get.ReturnData()[0].first, kGrbp);
        EXPECT_EQ(get.ReturnData()[0].second, ScriptData::Enumeration(v.enumeration));
    }
    EXPECT_TRUE(qvh::AssertionLog::Texts().empty());
}

TEST_F(GrabberPrefsTest, AnotherEnumerationIsRefusedAndChangesNothing) {
    // Begins from 1, so that a refused put which reset the preference to 0 or -1 would be noticed.
    ASSERT_EQ(Put(ScriptCode("eNoP")), kSuccess);
    ScriptPropertyRequest put(ScriptPropertyRequest::Access::kPut, kGrbp, ScriptData::Enumeration(ScriptCode("eXyz")));
    EXPECT_EQ(provider->AccessProperty(kGrbp, &put, nullptr), grabber::kBadGrabberPreference);
    // The error has to be in the request as well as in the return value.
    EXPECT_EQ(put.GetError(), grabber::kBadGrabberPreference);
    EXPECT_EQ(Stored(), 1);
    // A value that is no enumeration at all.
    ScriptPropertyRequest unit(ScriptPropertyRequest::Access::kPut, kGrbp, ScriptData::Unit(1, 2));
    EXPECT_EQ(provider->AccessProperty(kGrbp, &unit, nullptr), grabber::kBadGrabberPreference);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(GrabberPrefsTest, AStoredValueOutsideTheThreeReadsAsTheError) {
    InterfacePtr<IGrabberPrefs> prefs(QuerySessionPreferences<IGrabberPrefs>());
    ASSERT_TRUE(prefs);
    // Written straight into the preference, because the command would refuse 7 and the case could
    // not be set up through it.
    prefs->Set(7);
    ScriptPropertyRequest get(ScriptPropertyRequest::Access::kGet, kGrbp);
    EXPECT_EQ(provider->AccessProperty(kGrbp, &get, nullptr), grabber::kBadGrabberPreference);
    // A failed read must not leave a value beside the error.
    EXPECT_TRUE(get.ReturnData().empty());
    // Keeps the 7 from staying behind in the session's preference.
    prefs->Set(0);
}

TEST_F(GrabberPrefsTest, TheCommandRefusesAValueThePreferenceCannotHold) {
    ASSERT_EQ(Put(ScriptCode("eFuP")), kSuccess);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetGrabberPrefsCmdBoss));
    // This is the command's own copy of the interface, carrying the value to be stored. The
    // session's preference is a separate object and is read by Stored().
    InterfacePtr<IGrabberPrefs> value(command.get(), IID_IGRABBERPREFS);
    ASSERT_TRUE(command && value);
    // Just past the upper end of the range -1 to 1.
    value->Set(2);
    EXPECT_NE(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_EQ(Stored(), -1) << "the bad value was stored";
    const auto texts = qvh::AssertionLog::Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("bad value for IID_IGRABBERPREFS"), std::string::npos);
    // The failure was expected, so the global error code is cleared and does not reach whatever
    // runs next.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
}

TEST_F(GrabberPrefsTest, OtherPropertiesAreLeftToTheBase) {
    ScriptPropertyRequest get(ScriptPropertyRequest::Access::kGet, ScriptID{ScriptCode("xxxx")});
    // An unknown property is answered as not handled, which differs from the error given for a bad
    // value of 'grbp'.
    EXPECT_EQ(provider->AccessProperty(ScriptID{ScriptCode("xxxx")}, &get, nullptr), kScriptPropertyNotHandled);
}

} // namespace
