/*
 * Two checks on the resources as files, with no layout loaded. One asks TextureCache for pictures
 * by bare name and compares some of their sizes; the other walks the resources folder and sums
 * file sizes by extension. Both run through a table and record failures without stopping, so one
 * run names each bad entry.
 */
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stage/render/TextureCache.h"
#include "tests/content/ContentFixture.h"

namespace {

class FileContentTest : public ContentFixture {};

TEST_F(FileContentTest, EveryPictureFileTheAppNamesIsFoundAndDecodes) {
    struct PictureCase {
        std::string name;
        std::optional<stage::Size> size;  // where the screen relies on it
    };
    // The loading picture and the start menu's background each cover the whole screen.
    const std::vector<PictureCase> cases{
        {"loading.jpg", stage::Size(1280, 720)},
        {"s_bg.jpg", stage::Size(1280, 720)},
        {"dialog_bg.png", {}},
        {"dialog_button01.png", {}},
        {"dialog_button01_on.png", {}},
        {"dialog_button02.png", {}},
        {"dialog_button02_on.png", {}},
    };
    for (const PictureCase& picture : cases) {
        stage::Texture* texture = stage::TextureCache::getInstance().getTexture(picture.name);
        // The pointer is used below, so a missing picture is recorded and skipped.
        if (!texture) {
            ADD_FAILURE() << picture.name << " is not found or does not decode";
            continue;
        }
        // Without a size, decoding is enough: dialog_bg.png may have any dimensions.
        if (picture.size) {
            const stage::Size size = texture->getContentSize();
            EXPECT_TRUE(size == *picture.size) << picture.name << " is " << size.width << " × " << size.height;
        }
    }
}

TEST_F(FileContentTest, ResourcesStayWithinTheirSizeBudgets) {
    struct BudgetCase {
        const char* what;
        std::set<std::string> extensions;
        std::uintmax_t limit;
    };
    const std::vector<BudgetCase> cases{
        {"samples", {".mp3"}, 8'000'000},
        {"pictures", {".png", ".jpg"}, 6'000'000},
    };
    for (const BudgetCase& budget : cases) {
        std::uintmax_t total = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(resourcesFolder()))
            if (entry.is_regular_file() && budget.extensions.count(entry.path().extension().string()))
                total += entry.file_size();
        // A total of 0 would pass the limit below, so a wrong folder or extension has to fail
        // here.
        EXPECT_GT(total, 0u) << "no " << budget.what;
        EXPECT_LE(total, budget.limit) << budget.what << " take " << total << " bytes";
    }
}

}  // namespace
