// The session data store and the locale.
#include <gtest/gtest.h>

#include <boost/variant/get.hpp>

#include "session/locale.h"
#include "session/session_data.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Tests two values reached through static access yet bound to the session: a keyed store whose
// values are a boost variant, and the locale. Values are written through the store or a host hook
// and read back, also after the host has ended.
class SessionDataTest : public qvh::test::HostTest {
protected:
    QuorvaneSessionDataManager& store = QuorvaneSessionDataManager::Instance();
};

TEST_F(SessionDataTest, AMissingKeyAnswersBlankAndInsertReplaces) {
    // Index 0 is the blank alternative, so a missing key gives an empty value and no error.
    EXPECT_EQ(store.GetValue(20).which(), 0);
    store.Insert(20, uint16(1));
    // A stored 0 is not blank: the get below succeeds only because the key still holds a uint16.
    store.Insert(20, uint16(0));
    EXPECT_EQ(boost::get<uint16>(store.GetValue(20)), 0);
    store.RemoveKey(20);
    // Removing a key that is already gone does nothing.
    store.RemoveKey(20);
    EXPECT_EQ(store.GetValue(20).which(), 0);
}

TEST_F(SessionDataTest, EachAlternativeKeepsItsTypeAndTheSixteenBitOneIsTheFourth) {
    store.Insert(1, int32(-5));
    store.Insert(2, 2.5);
    store.Insert(3, uint16(1));
    store.Insert(4, UID{77});
    store.Insert(5, std::string("text"));
    EXPECT_EQ(boost::get<int32>(store.GetValue(1)), -5);
    EXPECT_EQ(boost::get<double>(store.GetValue(2)), 2.5);
    EXPECT_EQ(store.GetValue(3).which(), 3);
    EXPECT_EQ(boost::get<UID>(store.GetValue(4)), UID{77});
    EXPECT_EQ(boost::get<std::string>(store.GetValue(5)), "text");
    // boost::get does not convert: the int32 under key 1 cannot be read as uint16, and neither can
    // the blank from key 99.
    EXPECT_THROW(boost::get<uint16>(store.GetValue(1)), boost::bad_get);
    EXPECT_THROW(boost::get<uint16>(store.GetValue(99)), boost::bad_get);
}

TEST_F(SessionDataTest, TheStoreAndTheLocaleEndWithTheSession) {
    store.Insert(16, uint16(1));
    qvh::SetLocale(ZQLocaleId(0xFF00));
    EXPECT_EQ(WLocaleSetting::GetLocale().GetLocaleWord(), 0xFF00);
    host().Shutdown();
    fHost.reset();
    // The store object outlives the host, so the reference stays usable; only its contents are
    // gone.
    EXPECT_EQ(store.GetValue(16).which(), 0);
    EXPECT_EQ(WLocaleSetting::GetLocale().GetLocaleWord(), 0x0100);
}

TEST_F(SessionDataTest, TheLocaleIsReadAnewOnEveryCall) {
    EXPECT_EQ(WLocaleSetting::GetLocale(), ZQLocaleId(0x0100));
    for (uint16 word : {0x0200, 0xFF01, 0x0100}) {
        qvh::SetLocale(ZQLocaleId(word));
        // Compares the high byte only: for 0xFF01 both sides become 0xFF00.
        EXPECT_EQ(WLocaleSetting::GetLocale().GetLocaleWord() & 0xFF00, word & 0xFF00);
    }
}

} // namespace
