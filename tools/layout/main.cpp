// Bakes a layout source (JSON) into the binary layout file the app loads (CBOR of
// the same tree).
//   LayoutBaker <source.json> <output.csb>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/layout/LayoutChecker.h"

namespace {

// Through a temporary file, so an interrupted bake never leaves half a layout.
bool writeAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary file sits beside the target, out.csb.part for out.csb, so the rename stays
    // within one folder.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // The inner block closes the stream before the rename, so the file is complete when it
        // takes its final name.
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing brings out write errors still hidden in the buffer; a file that failed to open
        // is caught here too, since the stream is already in a failed state.
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// Returns the exit code: 2 for wrong usage, 1 for a failed bake, 0 on success.
int bake(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: LayoutBaker <source.json> <output.csb>\n");
        return 2;
    }
    const std::string source = argv[1];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "LayoutBaker: cannot read %s\n", source.c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last argument turns parse exceptions off, so malformed text yields a discarded value,
    // which has to be tested before the document is used.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        std::fprintf(stderr, "LayoutBaker: %s is not well-formed JSON\n", source.c_str());
        return 1;
    }
    // Checking comes before writing, so a rejected source leaves an earlier output untouched.
    if (const std::string error = LayoutChecker::check(document); !error.empty()) {
        std::fprintf(stderr, "LayoutBaker: %s: %s\n", source.c_str(), error.c_str());
        return 1;
    }
    if (!writeAtomically(argv[2], nlohmann::json::to_cbor(document))) {
        std::fprintf(stderr, "LayoutBaker: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

}  // namespace

// Exceptions that leave bake, such as those the JSON library throws on a type mismatch, become a
// message and exit code 1.
int main(int argc, char** argv) {
    try {
        return bake(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "LayoutBaker: %s\n", e.what());
        return 1;
    }
}
