// The Java runtime is looked for where the `java` launcher would find one, in order.
#include "stage/platform/jni/JvmLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using stage::JvmLibrary;

class JvmLibraryTest : public ::testing::Test {
protected:
    // A Java home with a libjvm, and a bin/java as Debian's alternatives make one: a link
    // in a folder of its own that leads to the home's launcher.
    std::string makeHome(const std::string& name) {
        folder.write(name + "/lib/server/libjvm.so", "");
        folder.write(name + "/bin/java", "");
        fs::permissions(folder / (name + "/bin/java"), fs::perms::owner_all);
        return folder / name;
    }
    std::string linkJavaTo(const std::string& home, const std::string& binFolder) {
        fs::create_directories(folder / binFolder);
        fs::create_symlink(home + "/bin/java", folder / (binFolder + "/java"));
        return folder / binFolder;
    }
    static std::string libraryOf(const std::string& home) { return home + "/lib/server/libjvm.so"; }

    TempFolder folder;
};

TEST_F(JvmLibraryTest, TakesJavaHomeThenTheDefaultThenTheJavaOnPath) {
    const std::string own = makeHome("own-jdk");
    const std::string system = makeHome("default-java");
    const std::string onPath = makeHome("jdk-on-path");
    const std::string bin = linkJavaTo(onPath, "usr/bin");
    const std::string empty = folder / "empty";
    fs::create_directories(empty);
    struct Case {
        std::string javaHome, defaultJava, path, found;
    };
    const Case cases[] = {
        {own, system, bin, libraryOf(own)},
        {empty, system, bin, libraryOf(system)},
        {"", folder / "no-default", bin, libraryOf(onPath)},
        {"", "", empty + "::" + bin, libraryOf(onPath)},
        {empty, "", empty, ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JvmLibrary::find({c.javaHome, c.defaultJava, c.path}).string(), c.found)
            << "JAVA_HOME=" << c.javaHome << " default=" << c.defaultJava << " PATH=" << c.path;
}

// A `java` that leads to no runtime (a wrapper script, a broken link) is no runtime.
TEST_F(JvmLibraryTest, AJavaOnPathWithoutALibjvmBesideItFindsNothing) {
    folder.write("wrapper/bin/java", "#!/bin/sh\n");
    fs::permissions(folder / "wrapper/bin/java", fs::perms::owner_all);
    fs::create_directories(folder / "broken");
    fs::create_symlink(folder / "nowhere/java", folder / "broken/java");
    EXPECT_EQ(JvmLibrary::find({"", "", folder / "wrapper/bin"}), fs::path());
    EXPECT_EQ(JvmLibrary::find({"", "", folder / "broken"}), fs::path());
}

}  // namespace
