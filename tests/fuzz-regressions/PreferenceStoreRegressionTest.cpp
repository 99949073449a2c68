#include <gtest/gtest.h>

#include <filesystem>

#include "stage/platform/LogCapture.h"
#include "stage/platform/PreferenceStore.h"
#include "tests/fuzz-regressions/FuzzFixture.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempFolder.h"

using stage::PreferenceStore;

namespace {

class PreferenceStoreRegressionTest : public StageFixture {
protected:
    static PreferenceStore& store() { return PreferenceStore::getInstance(); }

    const TempFolder& folder = tempFolder;
    std::string file = folder / "prefs.xml";
};

// Blank strings and carriage returns were dropped on the way back in, so a string the
// app set was not the one it read after a restart.
TEST_F(PreferenceStoreRegressionTest, FileWithCarriageReturnAndBlankValueReadsAsWritten) {
    const std::string bytes = readFuzzFixture("PreferenceStoreFuzz/carriage-return-and-blank.xml");
    ASSERT_FALSE(bytes.empty());
    folder.write("prefs.xml", bytes);
    store().setFilePath(file);
    EXPECT_EQ(store().getString("blank", "missing"), "  ");
    EXPECT_EQ(store().getString("lines"), "0.333\r\n333");
}

TEST_F(PreferenceStoreRegressionTest, StringsSurviveASaveAndALoad) {
    const std::string values[] = {" ", "\t", "\r", "a\r\nb", "x\ry", " \n ", "\r\n  edge\t"};
    // Appended, not `"k" + …`: g++ 12 warns falsely about that form at -O2.
    auto key = [](size_t i) { return std::string("k").append(std::to_string(i)); };
    store().setFilePath(file);
    for (size_t i = 0; i < std::size(values); ++i) store().setString(key(i), values[i]);
    ASSERT_TRUE(store().flush());
    store().setFilePath(file);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(store().getString(key(i), "missing"), values[i]) << "value " << i;
}

// Keeping blank text must not make an empty store written over two lines look corrupt.
TEST_F(PreferenceStoreRegressionTest, EmptyStoreOverLinesStillLoads) {
    folder.write("prefs.xml", "<?xml version=\"1.0\"?>\n<preferences>\n  \r\n</preferences>\n");
    stage::LogCapture log(true);
    store().setFilePath(file);
    EXPECT_TRUE(log.getLines().empty());
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
